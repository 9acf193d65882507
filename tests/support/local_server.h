#pragma once
// A real HTTP server on 127.0.0.1 and a free port, for one test. Add routes
// before start(); the server stops when the object goes.

#include <httplib.h>

#include <string>
#include <string_view>
#include <thread>

namespace pixvane::testsupport {

class LocalServer {
 public:
  LocalServer();
  ~LocalServer();
  LocalServer(const LocalServer&) = delete;
  LocalServer& operator=(const LocalServer&) = delete;

  httplib::Server& routes() { return server_; }
  // Binds, starts listening on its own thread and returns once it accepts.
  void start();
  void stop();

  int port() const { return port_; }
  std::string host() const;                      // "127.0.0.1:port"
  std::string url(std::string_view path) const;  // "http://127.0.0.1:port" + path

 private:
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
};

}  // namespace pixvane::testsupport
