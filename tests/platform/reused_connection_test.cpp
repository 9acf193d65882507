// Requests on a kept-alive connection that the server closes as they arrive.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>

#include "platform/address_split.h"
#include "platform/http.h"
#include "platform/url_download.h"
#include "tests/platform/download_to_path.h"
#include "tests/platform/loopback_listener.h"
#include "tests/support/temp_folder.h"

namespace pixvane::platform {
namespace {

// What the server does with each request after the first on a connection.
enum class LaterRequest {
  CloseUnanswered,        // reads it, then closes without a byte of answer
  ResetUnanswered,        // reads it, then resets the connection
  CloseAfterHeaderLines,  // sends the status line and a header line, then closes
};

// One connection at a time on 127.0.0.1: the first request on each is
// answered in full and the connection kept alive, later ones are treated as
// `later` says. Counts the requests it read, by path.
class ClosingServer {
 public:
  explicit ClosingServer(LaterRequest later) : later_(later) {
    if (listener_.listening()) thread_ = std::thread([this] { serve(); });
  }

  ~ClosingServer() {
    stopping_ = true;
    if (thread_.joinable()) thread_.join();
  }

  ClosingServer(const ClosingServer&) = delete;
  ClosingServer& operator=(const ClosingServer&) = delete;

  std::string url(const std::string& path) const { return listener_.url(path); }

  int requestsFor(const std::string& path) {
    const std::lock_guard lock(lock_);
    return requests_[path];
  }

  static std::string bodyFor(const std::string& path) { return "picture bytes of " + path; }

 private:
  // False when the server is stopping before `fd` has something to read.
  bool waitToRead(int fd) const { return testsupport::LoopbackListener::waitToRead(fd, stopping_); }

  void serve() {
    while (waitToRead(listener_.fd())) {
      const int connection = accept(listener_.fd(), nullptr, nullptr);
      if (connection < 0) continue;
      serveConnection(connection);
    }
  }

  // The path of the next request, empty when the client closed or the
  // server is stopping.
  std::string readRequest(int connection) {
    std::string head;
    char buffer[1024];
    while (head.find("\r\n\r\n") == std::string::npos) {
      if (!waitToRead(connection)) return {};
      const ssize_t got = recv(connection, buffer, sizeof buffer, 0);
      if (got <= 0) return {};
      head.append(buffer, static_cast<std::size_t>(got));
    }
    std::istringstream line(head);
    std::string verb, path;
    line >> verb >> path;
    const std::lock_guard lock(lock_);
    ++requests_[path];
    return path;
  }

  void send(int connection, const std::string& bytes) {
    ::send(connection, bytes.data(), bytes.size(), MSG_NOSIGNAL);
  }

  void serveConnection(int connection) {
    for (int served = 0;; ++served) {
      const std::string path = readRequest(connection);
      if (path.empty()) break;
      if (served == 0) {
        const std::string body = bodyFor(path);
        send(connection, "HTTP/1.1 200 OK\r\nContent-Type: image/jpeg\r\nContent-Length: " +
                             std::to_string(body.size()) + "\r\n\r\n" + body);
        continue;
      }
      if (later_ == LaterRequest::ResetUnanswered) {
        const linger reset{1, 0};
        setsockopt(connection, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
      } else if (later_ == LaterRequest::CloseAfterHeaderLines) {
        send(connection, "HTTP/1.1 200 OK\r\nContent-Type: image/jpeg\r\n");
      }
      break;
    }
    close(connection);
  }

  const LaterRequest later_;
  testsupport::LoopbackListener listener_{8};
  std::atomic<bool> stopping_ = false;
  std::thread thread_;
  std::mutex lock_;
  std::map<std::string, int> requests_;  // guarded by lock_
};

// A GET as the thumbnails make it (HTTP/1.0, asking to keep the connection)
// and a download of a full-size picture: the body, empty when it failed.
struct Fetch {
  const char* name;
  std::function<std::string(const std::string& url)> fetch;
};

std::string getBody(const std::string& url) {
  const auto parts = splitAddress(url);
  const auto session = openSession(kUserAgent, {});
  const auto connection =
      parts && session ? connect(*session, parts->host, parts->port, "", "") : std::nullopt;
  const auto request =
      connection ? openRequest(*connection, "GET", parts->path, "HTTP/1.0") : nullptr;
  if (!request || !request->send("Accept: */*\r\n", {})) return {};
  std::string body;
  for (Bytes piece = request->read(4096); !piece.empty(); piece = request->read(4096)) {
    body += piece;
  }
  return body;
}

std::string downloadBody(const std::string& url) {
  const testsupport::TempFolder folder;
  const std::string path = (folder.path() / "picture.jpg").string();
  if (testsupport::downloadToFile(url, path).result != DownloadResult::Saved) return {};
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

const Fetch kFetches[] = {{"get", getBody}, {"download", downloadBody}};

// More than this libcurl's own retries on one handle, which end at the sixth.
constexpr int kFetchesInARow = 14;

TEST(ReusedConnectionTest, RequestTheServerClosedUnansweredIsSentAgainOnAFreshConnection) {
  for (const LaterRequest later : {LaterRequest::CloseUnanswered, LaterRequest::ResetUnanswered}) {
    for (const Fetch& fetch : kFetches) {
      SCOPED_TRACE(std::string(fetch.name) +
                   (later == LaterRequest::CloseUnanswered ? " closed" : " reset"));
      ClosingServer server(later);
      for (int n = 0; n < kFetchesInARow; ++n) {
        const std::string path = "/" + std::string(fetch.name) + "/" + std::to_string(n);
        EXPECT_EQ(fetch.fetch(server.url(path)), ClosingServer::bodyFor(path));
        EXPECT_LE(server.requestsFor(path), 2) << path;
      }
    }
  }
}

TEST(ReusedConnectionTest, RequestWhoseAnswerHadBegunIsNotSentAgain) {
  for (const Fetch& fetch : kFetches) {
    SCOPED_TRACE(fetch.name);
    ClosingServer server(LaterRequest::CloseAfterHeaderLines);
    const std::string first = "/" + std::string(fetch.name) + "/first";
    const std::string second = "/" + std::string(fetch.name) + "/second";
    EXPECT_EQ(fetch.fetch(server.url(first)), ClosingServer::bodyFor(first));
    EXPECT_EQ(fetch.fetch(server.url(second)), "");
    EXPECT_EQ(server.requestsFor(second), 1);
  }
}

}  // namespace
}  // namespace pixvane::platform
