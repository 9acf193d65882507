#pragma once
// A server on 127.0.0.1 that answers each request with the raw bytes a test
// scripts, then closes the connection: answers cut off midway, parts of a
// body and odd headers, exactly as written. One connection at a time. Keeps
// every request with the time it came.

#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tests/platform/loopback_listener.h"

namespace pixvane::testsupport {

struct ScriptedRequest {
  std::string path;
  std::string head;  // the request line and header lines
  std::chrono::steady_clock::time_point at;

  // The value of a header line, empty when there is none; names as sent.
  std::string header(const std::string& name) const {
    const std::string marker = "\r\n" + name + ": ";
    const auto start = head.find(marker);
    if (start == std::string::npos) return {};
    const auto from = start + marker.size();
    return head.substr(from, head.find("\r\n", from) - from);
  }
};

// The bytes to send for a request, given the requests so far, itself last.
using Script = std::function<std::string(const std::vector<ScriptedRequest>&)>;

class ScriptedServer {
 public:
  explicit ScriptedServer(Script script) : script_(std::move(script)) {
    if (listener_.listening()) thread_ = std::thread([this] { serve(); });
  }

  ~ScriptedServer() {
    stopping_ = true;
    if (thread_.joinable()) thread_.join();
  }

  ScriptedServer(const ScriptedServer&) = delete;
  ScriptedServer& operator=(const ScriptedServer&) = delete;

  std::string url(const std::string& path) const { return listener_.url(path); }

  std::vector<ScriptedRequest> requests() const {
    const std::lock_guard guard(lock_);
    return requests_;
  }

  // An answer with these status, header lines (each ending in CR LF) and body,
  // its Content-Length announcing `announced` bytes (the body's own size when
  // negative).
  static std::string answer(int status, const std::string& headers, const std::string& body,
                            long long announced = -1) {
    const long long length = announced < 0 ? static_cast<long long>(body.size()) : announced;
    return "HTTP/1.1 " + std::to_string(status) + " Status\r\n" + headers +
           "Content-Length: " + std::to_string(length) + "\r\nConnection: close\r\n\r\n" + body;
  }

 private:
  bool waitToRead(int fd) const { return LoopbackListener::waitToRead(fd, stopping_); }

  void serve() {
    while (waitToRead(listener_.fd())) {
      const int connection = accept(listener_.fd(), nullptr, nullptr);
      if (connection < 0) continue;
      std::string head;
      char buffer[4096];
      while (head.find("\r\n\r\n") == std::string::npos && waitToRead(connection)) {
        const ssize_t got = recv(connection, buffer, sizeof buffer, 0);
        if (got <= 0) break;
        head.append(buffer, static_cast<std::size_t>(got));
      }
      if (head.find("\r\n\r\n") != std::string::npos) {
        const auto pathStart = head.find(' ') + 1;
        ScriptedRequest request{head.substr(pathStart, head.find(' ', pathStart) - pathStart), head,
                                std::chrono::steady_clock::now()};
        std::vector<ScriptedRequest> sofar;
        {
          const std::lock_guard guard(lock_);
          requests_.push_back(std::move(request));
          sofar = requests_;
        }
        const std::string bytes = script_(sofar);
        ::send(connection, bytes.data(), bytes.size(), MSG_NOSIGNAL);
      }
      close(connection);
    }
  }

  Script script_;
  LoopbackListener listener_;
  std::atomic<bool> stopping_{false};
  std::thread thread_;
  mutable std::mutex lock_;
  std::vector<ScriptedRequest> requests_;
};

}  // namespace pixvane::testsupport
