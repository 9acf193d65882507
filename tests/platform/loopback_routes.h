#pragma once
// What tests of HTTP clients need beside LocalServer: the requests as the
// server received them, and handlers that stall until the test lets them go.

#include <httplib.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace pixvane::testsupport {

struct ReceivedRequest {
  std::string method;
  std::string target;  // as on the request line, still percent-encoded
  std::string version;
  std::vector<std::pair<std::string, std::string>> headers;  // names as sent
  std::string body;

  // How many lines carry this name, whatever the case of its letters.
  std::size_t count(std::string_view name) const {
    std::size_t found = 0;
    for (const auto& header : headers) found += sameName(header.first, name) ? 1 : 0;
    return found;
  }
  std::string value(std::string_view name) const {
    for (const auto& header : headers) {
      if (sameName(header.first, name)) return header.second;
    }
    return {};
  }

 private:
  static bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
      if (std::tolower(static_cast<unsigned char>(a[i])) !=
          std::tolower(static_cast<unsigned char>(b[i]))) {
        return false;
      }
    }
    return true;
  }
};

// Filled on the server's threads, read on the test's.
class RequestLog {
 public:
  // Records each request before its response goes out, so that a client
  // that has its answer finds the request here.
  void listenTo(httplib::Server& server) {
    server.set_post_routing_handler(
        [this](const httplib::Request& request, httplib::Response&) { add(request); });
  }
  void add(const httplib::Request& request) {
    ReceivedRequest received{request.method, request.target, request.version, {}, request.body};
    for (const auto& [name, value] : request.headers) {
      // The server's own notes about the connection, not sent by the client.
      if (name == "REMOTE_ADDR" || name == "REMOTE_PORT" || name == "LOCAL_ADDR" ||
          name == "LOCAL_PORT") {
        continue;
      }
      received.headers.emplace_back(name, value);
    }
    const std::lock_guard guard(lock_);
    requests_.push_back(std::move(received));
  }
  std::vector<ReceivedRequest> all() const {
    const std::lock_guard guard(lock_);
    return requests_;
  }
  ReceivedRequest last() const {
    const std::lock_guard guard(lock_);
    return requests_.empty() ? ReceivedRequest{} : requests_.back();
  }

 private:
  mutable std::mutex lock_;
  std::vector<ReceivedRequest> requests_;
};

// When each request for a target came, filled on the server's threads.
class ArrivalLog {
 public:
  using Clock = std::chrono::steady_clock;
  // Keeps when a request for `target` came; its count so far.
  std::size_t arrive(const std::string& target) {
    const std::lock_guard guard(lock_);
    auto& times = arrivals_[target];
    times.push_back(Clock::now());
    return times.size();
  }
  std::vector<Clock::time_point> of(const std::string& target) const {
    const std::lock_guard guard(lock_);
    const auto found = arrivals_.find(target);
    return found == arrivals_.end() ? std::vector<Clock::time_point>() : found->second;
  }

 private:
  mutable std::mutex lock_;
  std::map<std::string, std::vector<Clock::time_point>> arrivals_;
};

// Handlers wait here until the test opens it (at the latest when it goes),
// so a stalled handler never holds up the server's stop for long.
class Gate {
 public:
  ~Gate() { open(); }
  void open() {
    {
      const std::lock_guard guard(lock_);
      open_ = true;
    }
    changed_.notify_all();
  }
  void wait(std::chrono::seconds most = std::chrono::seconds(20)) {
    std::unique_lock guard(lock_);
    changed_.wait_for(guard, most, [this] { return open_; });
  }

 private:
  std::mutex lock_;
  std::condition_variable changed_;
  bool open_ = false;
};

// Picture-like bytes: every size gives a different, recognisable content.
inline std::string picture(std::size_t size) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7 + i / 256) & 0xFF);
  return bytes;
}

// Promises 100,000 bytes, sends 40,000 and drops the connection.
inline void serveBrokenBody(httplib::Server& server, const std::string& path) {
  server.Get(path, [](const httplib::Request&, httplib::Response& response) {
    response.set_content_provider(100000, "image/jpeg",
                                  [](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                    if (offset >= 40000) return false;
                                    const std::string piece = picture(40000);
                                    sink.write(piece.data(), piece.size());
                                    return true;
                                  });
  });
}

// Sends picture(bytes) in pieces of `piece` bytes, one every `every`
// milliseconds (query parameters): a trickle or a steady flow, as the test
// chooses. Stops when the client has gone.
inline void serveTrickle(httplib::Server& server, const std::string& path) {
  server.Get(path, [](const httplib::Request& request, httplib::Response& response) {
    const std::string bytes = picture(std::stoul(request.get_param_value("bytes")));
    const std::size_t piece = std::stoul(request.get_param_value("piece"));
    const std::chrono::milliseconds every(std::stoi(request.get_param_value("every")));
    response.set_content_provider(
        bytes.size(), "image/jpeg",
        [bytes, piece, every](std::size_t offset, std::size_t, httplib::DataSink& sink) {
          std::this_thread::sleep_for(every);
          const std::size_t length = std::min(piece, bytes.size() - offset);
          return sink.write(bytes.data() + offset, length);
        });
  });
}

}  // namespace pixvane::testsupport
