#pragma once
// A plain TCP connection to the server, for clients that misbehave in ways
// httplib's client cannot: one that trickles its request, or one that never
// reads its answer.

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>

namespace pixvane::albumd::testing {

class RawConnection {
 public:
  // Connects to 127.0.0.1:port. With `receiveBuffer`, the socket's receive
  // buffer is made that small first, so that most of an answer that is not
  // read stays with the server.
  explicit RawConnection(int port, int receiveBuffer = 0);
  ~RawConnection();
  RawConnection(RawConnection&& other) noexcept;
  RawConnection& operator=(RawConnection&&) = delete;
  RawConnection(const RawConnection&) = delete;

  // False when the bytes cannot all be sent.
  bool send(std::string_view bytes);
  // Waits at most `wait` for bytes and keeps one read of them; false once the
  // server has closed the connection.
  bool receive(std::chrono::milliseconds wait);
  const std::string& received() const { return received_; }

 private:
  int socket_ = -1;
  std::string received_;
};

// The bytes of this process's memory that are in RAM.
std::size_t residentBytes();

}  // namespace pixvane::albumd::testing
