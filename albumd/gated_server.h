#pragma once
// httplib's server, but a connection holds one of its threads only while a
// request that has come whole is answered: a HeaderGate waits for the heads
// of all requests, so that clients slow to ask starve no one, and cuts those
// that take longer than the deadline.

#include <httplib.h>

#include <chrono>
#include <cstddef>

#include "albumd/header_gate.h"

namespace pixvane::albumd {

class GatedServer final : public httplib::Server {
 public:
  GatedServer(std::size_t threads, std::chrono::milliseconds headerDeadline);
  ~GatedServer() override;
  GatedServer(const GatedServer&) = delete;
  GatedServer& operator=(const GatedServer&) = delete;

  // Closes every connection and returns when no request is being answered.
  // After stop() and the return of listen_after_bind(), on any thread but
  // the server's.
  void closeConnections();

 private:
  // Where httplib hands each connection it accepts, on its listening thread;
  // httplib's own would keep a thread waiting on the connection throughout.
  bool process_and_close_socket(socket_t socket) override;
  // One request of `connection`, on a thread of the pool.
  void answer(Connection connection);

  httplib::ThreadPool workers_;
  HeaderGate gate_;
  bool closed_ = false;
};

}  // namespace pixvane::albumd
