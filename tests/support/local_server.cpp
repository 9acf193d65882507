#include "tests/support/local_server.h"

#include <chrono>
#include <stdexcept>

namespace pixvane::testsupport {

// cpp-httplib serves with as few as eight threads; ten downloads plus the
// window's own requests must never queue behind slow answers.
LocalServer::LocalServer() {
  server_.new_task_queue = [] { return new httplib::ThreadPool(32); };
}

LocalServer::~LocalServer() { stop(); }

void LocalServer::start() {
  port_ = server_.bind_to_any_port("127.0.0.1");
  if (port_ <= 0) throw std::runtime_error("no free port on 127.0.0.1");
  thread_ = std::thread([this] { server_.listen_after_bind(); });
  while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void LocalServer::stop() {
  if (!thread_.joinable()) return;
  server_.stop();
  thread_.join();
}

std::string LocalServer::host() const { return "127.0.0.1:" + std::to_string(port_); }

std::string LocalServer::url(std::string_view path) const {
  return "http://" + host() + std::string(path);
}

}  // namespace pixvane::testsupport
