#include "albumd/gated_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <string>
#include <utility>

namespace pixvane::albumd {

namespace {

using Clock = std::chrono::steady_clock;

// Runs each task at once on the listening thread: all a task does is hand
// its connection to the gate.
class AtOnce final : public httplib::TaskQueue {
 public:
  void enqueue(std::function<void()> task) override { task(); }
  void shutdown() override {}
};

// Whether `events` can be had on `socket` within `wait`.
bool ready(int socket, short events, std::chrono::milliseconds wait) {
  pollfd polled{socket, events, 0};
  const int waitMs = static_cast<int>(std::max<std::chrono::milliseconds::rep>(wait.count(), 0));
  int got = 0;
  do {
    got = ::poll(&polled, 1, waitMs);
  } while (got < 0 && errno == EINTR);
  return got > 0;
}

void addressOf(int socket, bool peer, std::string& ip, int& port) {
  sockaddr_in address{};
  socklen_t length = sizeof address;
  auto* generic = reinterpret_cast<sockaddr*>(&address);
  const int got =
      peer ? ::getpeername(socket, generic, &length) : ::getsockname(socket, generic, &length);
  char text[INET_ADDRSTRLEN] = {};
  if (got != 0 || ::inet_ntop(AF_INET, &address.sin_addr, text, sizeof text) == nullptr) return;
  ip = text;
  port = ntohs(address.sin_port);
}

// One connection while a request on it is answered. The head, whole in the
// socket, is taken at once; reads past it wait no longer than the request's
// deadline and take nothing ahead, so that between requests every byte of the
// connection waits in the socket, where the gate looks for the next head.
class ConnectionStream final : public httplib::Stream {
 public:
  ConnectionStream(const Connection& connection, std::chrono::milliseconds writeTimeout)
      : socket_(connection.socket),
        deadline_(connection.deadline),
        writeTimeout_(writeTimeout),
        head_(connection.headSize, '\0') {
    const ssize_t got = ::recv(socket_, head_.data(), head_.size(), MSG_WAITALL);
    head_.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
  }

  bool is_readable() const override {
    return ready(socket_, POLLIN,
                 std::chrono::ceil<std::chrono::milliseconds>(deadline_ - Clock::now()));
  }
  bool is_writable() const override { return ready(socket_, POLLOUT, writeTimeout_); }
  ssize_t read(char* ptr, size_t size) override {
    if (taken_ == head_.size()) return is_readable() ? ::recv(socket_, ptr, size, 0) : -1;
    const std::size_t count = std::min(size, head_.size() - taken_);
    std::memcpy(ptr, head_.data() + taken_, count);
    taken_ += count;
    return static_cast<ssize_t>(count);
  }
  ssize_t write(const char* ptr, size_t size) override {
    return is_writable() ? ::send(socket_, ptr, size, MSG_NOSIGNAL) : -1;
  }
  void get_remote_ip_and_port(std::string& ip, int& port) const override {
    addressOf(socket_, true, ip, port);
  }
  void get_local_ip_and_port(std::string& ip, int& port) const override {
    addressOf(socket_, false, ip, port);
  }
  socket_t socket() const override { return socket_; }

 private:
  const int socket_;
  const Clock::time_point deadline_;
  const std::chrono::milliseconds writeTimeout_;
  std::string head_;
  std::size_t taken_ = 0;  // of head_, by httplib
};

}  // namespace

GatedServer::GatedServer(std::size_t threads, std::chrono::milliseconds headerDeadline)
    : workers_(threads), gate_(headerDeadline, [this](Connection connection) {
        workers_.enqueue([this, connection] { answer(connection); });
      }) {
  new_task_queue = [] { return new AtOnce; };
}

GatedServer::~GatedServer() { closeConnections(); }

void GatedServer::closeConnections() {
  if (std::exchange(closed_, true)) return;
  gate_.stop();
  workers_.shutdown();
}

bool GatedServer::process_and_close_socket(socket_t socket) {
  gate_.wait(socket, 0);
  return true;
}

void GatedServer::answer(Connection connection) {
  const auto writeTimeout = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::seconds(write_timeout_sec_) + std::chrono::microseconds(write_timeout_usec_));
  ConnectionStream stream(connection, writeTimeout);
  const bool last = connection.answered + 1 >= keep_alive_max_count_;
  bool closed = false;
  if (process_request(stream, last, closed, nullptr) && !closed && !last) {
    gate_.wait(connection.socket, connection.answered + 1);
  } else {
    closeConnection(connection.socket);
  }
}

}  // namespace pixvane::albumd
