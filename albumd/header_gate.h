#pragma once
// Waits on one thread for the head of the next request (its request line and
// headers) on every open connection, and hands a connection on only once its
// head has come whole, so that a client slow to ask holds no server thread.
// A connection whose head is not whole by its deadline, whose head grows
// past kMaxHead, or whose client closes it first, is closed.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

namespace pixvane::albumd {

struct Connection {
  int socket = -1;
  std::size_t answered = 0;  // requests answered on it so far
  // For the whole of its next request; a head that has come may still be
  // followed by a body.
  std::chrono::steady_clock::time_point deadline;
  std::size_t headSize = 0;  // of the next request, once it waits whole in the socket
};

// Ends a connection both ways and closes its socket.
void closeConnection(int socket);

class HeaderGate {
 public:
  static constexpr std::size_t kMaxHead = std::size_t{64} * 1024;

  // `ready` takes each connection whose head has come, on the gate's thread.
  HeaderGate(std::chrono::milliseconds deadline, std::function<void(Connection)> ready);
  ~HeaderGate();
  HeaderGate(const HeaderGate&) = delete;
  HeaderGate& operator=(const HeaderGate&) = delete;

  // Takes `socket` over and waits for the head of its next request, at most
  // the deadline from now. Any thread.
  void wait(int socket, std::size_t answered);
  // Closes every connection waiting, and every one handed in from now on.
  // Any thread but the gate's own.
  void stop();

 private:
  enum class Head { Whole, Coming, Refused };

  void wakeUp();
  void run();
  // Starts waiting on the connections handed in; false once stopping, with
  // every connection closed.
  bool admitArrivals();
  void closeLate();
  Head look(Connection& connection, std::uint32_t events);
  // Ends the wait on `socket`: hands it to `ready_` or closes it.
  void release(int socket, Head head);
  int msUntilFirstDeadline() const;

  const std::chrono::milliseconds deadline_;
  const std::function<void(Connection)> ready_;
  const int wake_;   // an eventfd that ends the gate's wait for sockets
  const int epoll_;  // tells of what newly comes on every waiting socket
  std::mutex lock_;  // guards the two below; the gate's thread and any other
  std::vector<Connection> arrived_;
  bool stopping_ = false;
  std::unordered_map<int, Connection> waiting_;  // by socket; the gate's thread only
  std::vector<char> peeked_;                     // the gate's thread only
  std::thread thread_;
};

}  // namespace pixvane::albumd
