/*
 * Holds idle connections on one thread with epoll until a whole request head has arrived, then
 * hands each to the ready callback. wait() queues a socket under the lock and wakes the thread
 * through an eventfd. The thread moves arrivals into waiting_, peeks at sockets as bytes come, and
 * closes those that end, overflow kMaxHead or pass their deadline. Only that thread touches
 * waiting_ and peeked_; stop() closes everything and joins it.
 */
#include "albumd/header_gate.h"

#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <span>
#include <string_view>
#include <utility>

namespace pixvane::albumd {

namespace {

using Clock = std::chrono::steady_clock;

bool watch(int epoll, int socket, std::uint32_t events) {
  epoll_event event{};
  event.events = events;
  event.data.fd = socket;
  return ::epoll_ctl(epoll, EPOLL_CTL_ADD, socket, &event) == 0;
}

}  // namespace

void closeConnection(int socket) {
  ::shutdown(socket, SHUT_RDWR);
  ::close(socket);
}

HeaderGate::HeaderGate(std::chrono::milliseconds deadline, std::function<void(Connection)> ready)
    : deadline_(deadline),
      ready_(std::move(ready)),
      wake_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)),
      epoll_(::epoll_create1(EPOLL_CLOEXEC)),
      peeked_(kMaxHead) {
  // The eventfd is watched level-triggered, so a write from wait() or stop() ends any epoll_wait
  // in progress.
  watch(epoll_, wake_, EPOLLIN);
  thread_ = std::thread([this] { run(); });
}

HeaderGate::~HeaderGate() {
  stop();
  ::close(epoll_);
  ::close(wake_);
}

void HeaderGate::wait(int socket, std::size_t answered) {
  {
    const std::lock_guard lock(lock_);
    if (!stopping_) {
      arrived_.push_back(Connection{socket, answered, Clock::now() + deadline_});
      // The gate now owns the socket; -1 marks that this call must not close it, which happens
      // only after stop.
      socket = -1;
    }
  }
  if (socket >= 0) closeConnection(socket);
  wakeUp();
}

void HeaderGate::stop() {
  {
    const std::lock_guard lock(lock_);
    stopping_ = true;
  }
  wakeUp();
  if (thread_.joinable()) thread_.join();
}

void HeaderGate::wakeUp() {
  // Fails only when a count near 2^64 waits unread: the gate wakes anyway.
  const std::uint64_t one = 1;
  (void)!::write(wake_, &one, sizeof one);
}

void HeaderGate::run() {
  std::array<epoll_event, 64> events;
  // Runs before each wait, so connections queued meanwhile are watched before the thread sleeps;
  // once stopping it closes every waiting connection and ends the loop.
  while (admitArrivals()) {
    const int got = ::epoll_wait(epoll_, events.data(), static_cast<int>(events.size()),
                                 msUntilFirstDeadline());
    for (const epoll_event& event :
         std::span(events.data(), static_cast<std::size_t>(std::max(got, 0)))) {
      const int socket = event.data.fd;
      if (socket == wake_) {
        std::uint64_t wakes = 0;
        (void)!::read(wake_, &wakes, sizeof wakes);  // none to read is no harm
      } else if (const Head head = look(waiting_.at(socket), event.events); head != Head::Coming) {
        release(socket, head);
      }
    }
    closeLate();
  }
}

bool HeaderGate::admitArrivals() {
  const std::lock_guard lock(lock_);
  for (const Connection& connection : arrived_) {
    // Edge-triggered: told once for each arrival of bytes, which stay in the
    // socket since they are only looked at; of bytes there already, at once.
    if (stopping_ || !watch(epoll_, connection.socket, EPOLLIN | EPOLLRDHUP | EPOLLET)) {
      closeConnection(connection.socket);
    } else {
      waiting_.emplace(connection.socket, connection);
    }
  }
  arrived_.clear();
  if (!stopping_) return true;
  for (const auto& [socket, connection] : waiting_) closeConnection(socket);
  waiting_.clear();
  return false;
}

void HeaderGate::closeLate() {
  const Clock::time_point now = Clock::now();
  std::vector<int> late;
  for (const auto& [socket, connection] : waiting_) {
    if (now >= connection.deadline) late.push_back(socket);
  }
  // Collected first, since release erases from waiting_ and would invalidate the loop over it.
  for (const int socket : late) release(socket, Head::Refused);
}

// Looks at what has come without taking it, so that httplib reads the request
// from the socket as ever.
HeaderGate::Head HeaderGate::look(Connection& connection, std::uint32_t events) {
  const ssize_t got =
      ::recv(connection.socket, peeked_.data(), peeked_.size(), MSG_PEEK | MSG_DONTWAIT);
  // EAGAIN means nothing is there to peek yet; any other error ends the connection.
  if (got < 0) return errno == EAGAIN || errno == EWOULDBLOCK ? Head::Coming : Head::Refused;
  const std::string_view head(peeked_.data(), static_cast<std::size_t>(got));
  // httplib ends a head at the first line that is only CR LF.
  constexpr std::string_view kEnd = "\n\r\n";
  if (const std::size_t end = head.find(kEnd); end != std::string_view::npos) {
    // headSize counts through the final CR LF: for "GET / HTTP/1.1\r\n\r\n" the end is found at
    // 15, giving 18.
    connection.headSize = end + kEnd.size();
    return Head::Whole;
  }
  const bool ended = got == 0 || (events & (EPOLLRDHUP | EPOLLHUP | EPOLLERR)) != 0;
  // A head that fills the whole peek buffer without ending cannot be completed, nor can one from a
  // peer that has hung up, so both are refused.
  return ended || head.size() == kMaxHead ? Head::Refused : Head::Coming;
}

void HeaderGate::release(int socket, Head head) {
  const auto waiting = waiting_.find(socket);
  const Connection connection = waiting->second;
  waiting_.erase(waiting);
  ::epoll_ctl(epoll_, EPOLL_CTL_DEL, socket, nullptr);
  if (head == Head::Whole) {
    ready_(connection);
  } else {
    closeConnection(socket);
  }
}

int HeaderGate::msUntilFirstDeadline() const {
  if (waiting_.empty()) return -1;
  const auto first = std::min_element(
      waiting_.begin(), waiting_.end(),
      [](const auto& a, const auto& b) { return a.second.deadline < b.second.deadline; });
  const auto left =
      std::chrono::ceil<std::chrono::milliseconds>(first->second.deadline - Clock::now());
  // Rounded up so the wait does not wake a millisecond early and spin; a deadline already past
  // gives 0, returning at once.
  return static_cast<int>(std::clamp<std::chrono::milliseconds::rep>(left.count(), 0, INT_MAX));
}

}  // namespace pixvane::albumd
