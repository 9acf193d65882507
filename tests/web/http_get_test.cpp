#include "web/http_get.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/http.h"
#include "tests/platform/loopback_routes.h"
#include "tests/support/local_server.h"

namespace pixvane::web {
namespace {

using testsupport::LocalServer;
using testsupport::picture;
using testsupport::RequestLog;
using testsupport::serveBrokenBody;
using testsupport::serveTrickle;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

class HttpGetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A connection kept open for reuse would hold up the server's stop.
    server.routes().set_keep_alive_max_count(1);
    log.listenTo(server.routes());
    server.routes().Get(
        R"(/abpic/(\d+)\.jpg)", [](const httplib::Request& request, httplib::Response& response) {
          response.set_content(picture(std::stoul(request.matches[1])), "image/jpeg");
        });
    server.routes().Get("/missing", [](const httplib::Request&, httplib::Response& response) {
      response.status = 404;
      response.set_content("<html>gone</html>", "text/html");
    });
    // Answers `status` (with Retry-After: `after` when given) to the first
    // `fails` requests for its address, then the picture.
    server.routes().Get(
        "/failing", [this](const httplib::Request& request, httplib::Response& response) {
          if (arrivals.arrive(request.target) > std::stoul(request.get_param_value("fails"))) {
            response.set_content(picture(1000), "image/jpeg");
            return;
          }
          response.status = std::stoi(request.get_param_value("status"));
          if (request.has_param("after")) {
            response.set_header("Retry-After", request.get_param_value("after"));
          }
          response.set_content("failed", "text/plain");
        });
    serveBrokenBody(server.routes(), "/broken");
    serveTrickle(server.routes(), "/trickle");
    server.start();
  }

  // Declared first, so that the server, whose handlers write them, stops first.
  RequestLog log;
  testsupport::ArrivalLog arrivals;
  LocalServer server;
};

TEST_F(HttpGetTest, PlainHttp10GetWithoutTheFragment) {
  EXPECT_EQ(httpGet(server.url("/abpic/6000.jpg?v=2#part")), picture(6000));
  const auto received = log.last();
  EXPECT_EQ(received.method + " " + received.target + " " + received.version,
            "GET /abpic/6000.jpg?v=2 HTTP/1.0");
  EXPECT_EQ(received.count("Accept"), 1u);
  EXPECT_EQ(received.value("Accept"), "*/*");
  EXPECT_EQ(received.value("User-Agent"), platform::kUserAgent);
  EXPECT_EQ(received.count("Referer"), 0u);
}

TEST_F(HttpGetTest, BodyAsItCameWhateverTheStatus) {
  EXPECT_EQ(httpGet(server.url("/abpic/150000.jpg")), picture(150000));
  EXPECT_EQ(httpGet(server.url("/abpic/0.jpg")), "");
  EXPECT_EQ(httpGet(server.url("/missing")), "<html>gone</html>");
  // A body that breaks off gives what came before.
  EXPECT_EQ(httpGet(server.url("/broken")), picture(40000));
}

// A thumbnail bigger than this is no thumbnail: memory stays bounded.
TEST_F(HttpGetTest, BodyLargerThanTheThumbnailBoundGivesNothing) {
  const std::size_t largest = kLargestThumbnail;
  EXPECT_EQ(httpGet(server.url("/abpic/" + std::to_string(largest) + ".jpg")).size(), largest);
  EXPECT_EQ(httpGet(server.url("/abpic/" + std::to_string(largest + 1) + ".jpg")).size(), 0u);
}

// A trickle ends within the 1 s window, a steady flow at the 2 s limit in
// all; either keeps what came before. A body within both arrives whole.
TEST_F(HttpGetTest, TrickleAndEndlessFlowEndAtTheirLimits) {
  const platform::HttpTimeouts timeouts{.receive = 1s, .total = 2s};
  const struct {
    std::string query;
    std::size_t bytes;
    bool whole;
  } cases[] = {
      {"?bytes=400&piece=10&every=100", 400, false},
      {"?bytes=200000&piece=4000&every=100", 200000, false},
      {"?bytes=20000&piece=4000&every=100", 20000, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.query);
    const platform::Bytes body = httpGet(server.url("/trickle" + c.query), timeouts);
    EXPECT_EQ(body.size() == c.bytes, c.whole) << body.size();
    EXPECT_EQ(body, picture(c.bytes).substr(0, body.size()));
  }
}

TEST_F(HttpGetTest, NothingForWhatCannotBeFetched) {
  LocalServer closed;
  closed.start();
  const std::string refused = closed.url("/abpic/10.jpg");
  closed.stop();
  const std::size_t before = log.all().size();
  const std::string addresses[] = {"",
                                   refused,
                                   "ftp://" + server.host() + "/abpic/10.jpg",
                                   "file:///etc/hostname",
                                   server.host() + "/abpic/10.jpg",
                                   "http://127.0.0.1:port/abpic/10.jpg"};
  for (const std::string& address : addresses) {
    SCOPED_TRACE(address);
    EXPECT_EQ(httpGet(address), "");
  }
  EXPECT_EQ(log.all().size(), before);
}

TEST_F(HttpGetTest, CredentialsOfTheAddressAreSent) {
  httpGet("http://user:secret@" + server.host() + "/abpic/1.jpg");
  EXPECT_EQ(log.last().value("Authorization"), "Basic dXNlcjpzZWNyZXQ=");
}

// A server that is busy or failing is asked again, after the pause it asks
// for or else the back-off of 1 s and 2 s; an answer that another attempt
// would not change is final. The body is that of the last answer.
TEST_F(HttpGetTest, TransientFailuresAreAskedAgainUpToThreeTimes) {
  const struct {
    std::string query;
    std::size_t requests;
    std::vector<std::chrono::milliseconds> leastGaps;  // between one request and the next
    std::string body;
  } cases[] = {
      {"status=429&after=1&fails=1", 2, {900ms}, picture(1000)},
      {"status=503&after=0&fails=2", 3, {}, picture(1000)},
      {"status=404&fails=1", 1, {}, "failed"},
      {"status=403&fails=1", 1, {}, "failed"},
      // Back-off of 1 s and 2 s, less their 20 % spread.
      {"status=500&fails=9", 3, {800ms, 1600ms}, "failed"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.query);
    const std::string target = "/failing?" + c.query;
    EXPECT_EQ(httpGet(server.url(target)), c.body);
    const auto times = arrivals.of(target);
    ASSERT_EQ(times.size(), c.requests);
    for (std::size_t n = 0; n < c.leastGaps.size(); ++n) {
      EXPECT_GE(times[n + 1] - times[n], c.leastGaps[n]) << n;
    }
  }
}

// The time in all bounds the waits too: the third request would come 4 s
// after the first.
TEST_F(HttpGetTest, EndlessBusyAnswersStopAtTheTimeInAll) {
  const std::string target = "/failing?status=503&after=2&fails=99";
  EXPECT_EQ(httpGet(server.url(target), {.total = 3s}), "failed");
  const auto times = arrivals.of(target);
  ASSERT_EQ(times.size(), 2u);
  EXPECT_GE(times[1] - times[0], 1900ms);
}

TEST_F(HttpGetTest, TenWorkersAtOnce) {
  std::vector<std::thread> workers;
  std::vector<platform::Bytes> bodies(10);
  for (std::size_t worker = 0; worker < bodies.size(); ++worker) {
    workers.emplace_back([this, worker, &bodies] {
      for (std::size_t round = 0; round < 20; ++round) {
        const std::size_t size = 5000 + worker * 100 + round;
        platform::Bytes body = httpGet(server.url("/abpic/" + std::to_string(size) + ".jpg"));
        if (body != picture(size)) return;
        bodies[worker] = std::move(body);
      }
    });
  }
  for (auto& worker : workers) worker.join();
  for (std::size_t worker = 0; worker < bodies.size(); ++worker) {
    EXPECT_EQ(bodies[worker], picture(5000 + worker * 100 + 19)) << worker;
  }
}

}  // namespace
}  // namespace pixvane::web
