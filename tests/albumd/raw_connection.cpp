/*
 * Implements RawConnection on a plain POSIX TCP socket. The constructor connects at once to
 * loopback and leaves socket_ at -1 on failure, so later calls to send and receive return false.
 * receive waits with poll and makes at most one non-blocking read per call, appending to
 * received_, so callers loop until they have what they expect or the server closes. residentBytes
 * reads the process's resident page count from /proc.
 */
#include "tests/albumd/raw_connection.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <fstream>
#include <utility>

namespace pixvane::albumd::testing {

RawConnection::RawConnection(int port, int receiveBuffer)
    : socket_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
  // The small receive buffer is set before connect so that it already limits what the connection
  // accepts from the start.
  if (receiveBuffer > 0) {
    setsockopt(socket_, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
  }
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  if (::connect(socket_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    ::close(socket_);
    socket_ = -1;
  }
}

RawConnection::~RawConnection() {
  if (socket_ >= 0) ::close(socket_);
}

// The moved-from object is left at -1, so its destructor does not close the socket it handed over.
RawConnection::RawConnection(RawConnection&& other) noexcept
    : socket_(std::exchange(other.socket_, -1)), received_(std::move(other.received_)) {}

bool RawConnection::send(std::string_view bytes) {
  // send may take only part of the bytes, so the loop sends the remainder. MSG_NOSIGNAL makes a
  // closed peer return an error instead of raising SIGPIPE in the test process.
  while (socket_ >= 0 && !bytes.empty()) {
    const ssize_t sent = ::send(socket_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (sent <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(sent));
  }
  return socket_ >= 0;
}

bool RawConnection::receive(std::chrono::milliseconds wait) {
  pollfd polled{socket_, POLLIN, 0};
  // A poll error or an unconnected socket counts as closed.
  if (socket_ < 0 || ::poll(&polled, 1, static_cast<int>(wait.count())) < 0) return false;
  // No events within the wait is a timeout, not a close, so true tells the caller to keep waiting.
  if (polled.revents == 0) return true;
  char buffer[16384];
  const ssize_t got = ::recv(socket_, buffer, sizeof buffer, MSG_DONTWAIT);
  if (got > 0) received_.append(buffer, static_cast<std::size_t>(got));
  // A read of 0 bytes means the server closed the connection. EAGAIN after a wake-up with nothing
  // to read still counts as open.
  return got > 0 || (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK));
}

std::size_t residentBytes() {
  std::size_t pages = 0;
  std::size_t resident = 0;
  // The second field of statm is the resident page count. If the file cannot be read, both stay 0
  // and the result is 0.
  std::ifstream("/proc/self/statm") >> pages >> resident;
  return resident * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

}  // namespace pixvane::albumd::testing
