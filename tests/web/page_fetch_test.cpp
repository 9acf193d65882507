/*
 * Tests fetchPage against a local cpp-httplib server whose routes echo the method and body, send
 * bodies of a given size, stall behind a gate, set cookies, fail, redirect or reflect header text.
 * A RequestLog records every request the server receives, and an ArrivalLog times the repeat
 * requests. The arguments are positional: address, verb, proxy, user, password, extra header
 * lines, body, limit in seconds, and header output. Each test calls fetchPage and then checks the
 * result and what the server saw.
 */
#include "web/page_fetch.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "platform/http.h"
#include "tests/platform/loopback_routes.h"
#include "tests/support/local_server.h"
#include "web/request_headers.h"

namespace pixvane::web {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using testsupport::Gate;
using testsupport::LocalServer;
using testsupport::RequestLog;

class PageFetchTest : public ::testing::Test {
 protected:
  // The gate is opened before stop(). Otherwise a /stall handler still waiting on it would keep
  // the server from stopping.
  ~PageFetchTest() override {
    gate.open();
    server.stop();
  }

  void SetUp() override {
    // A connection kept open for reuse would hold up the server's stop.
    server.routes().set_keep_alive_max_count(1);
    log.listenTo(server.routes());
    // Answering "method:body" lets a test see both the verb and the body in the returned page.
    const auto echo = [](const httplib::Request& request, httplib::Response& response) {
      response.set_content(request.method + ":" + request.body, "text/plain");
    };
    server.routes().Get("/echo", echo);
    server.routes().Post("/echo", echo);
    // A request through a proxy has the whole address as its target, and this absolute route
    // matches it.
    server.routes().Get("http://pixvane.invalid/echo", echo);
    // cpp-httplib would wait for a body that a POST without Content-Length
    // does not have; this answers from the request line and headers alone.
    server.routes().set_pre_routing_handler(
        [](const httplib::Request& request, httplib::Response& response) {
          // Every path except /head-only falls through to the normal routes.
          if (request.path != "/head-only") return httplib::Server::HandlerResponse::Unhandled;
          response.set_content(request.method + ":", "text/plain");
          return httplib::Server::HandlerResponse::Handled;
        });
    server.routes().Get(
        R"(/size/(\d+))", [](const httplib::Request& request, httplib::Response& response) {
          response.set_content(std::string(std::stoul(request.matches[1]), 'z'), "text/plain");
        });
    // Blocks until the gate opens, then answers with a cookie. This shows that an answer arriving
    // after the caller gave up reaches no one.
    server.routes().Get("/stall", [this](const httplib::Request&, httplib::Response& response) {
      gate.wait();
      response.set_header("Set-Cookie", "late=1");
      response.set_content("late", "text/plain");
    });
    server.routes().Get("/slow", [](const httplib::Request&, httplib::Response& response) {
      // 1.2 s is past a one-second limit but well within 90 s.
      std::this_thread::sleep_for(1200ms);
      response.set_content("slow", "text/plain");
    });
    server.routes().Get(
        "/cookie", [](const httplib::Request& request, httplib::Response& response) {
          // set becomes the Set-Cookie value, and pad sets the length of a filler header, which
          // lets a test steer the total header size.
          response.set_header("Set-Cookie", request.get_param_value("set"));
          response.set_header("X-Padding",
                              std::string(std::stoul(request.get_param_value("pad")), 'p'));
          response.set_content("whole body", "text/plain");
        });
    server.routes().Get("/missing", [](const httplib::Request&, httplib::Response& response) {
      response.status = 404;
      response.set_content("the error page", "text/html");
    });
    // Answers `status` with Retry-After: `after` to the first request for
    // its address, then the page.
    server.routes().Get("/busy",
                        [this](const httplib::Request& request, httplib::Response& response) {
                          // arrive counts the requests for this exact target, including the
                          // current one, so only the first request gets the failure.
                          if (arrivals.arrive(request.target) > 1) {
                            response.set_content("the page", "text/html");
                            return;
                          }
                          response.status = std::stoi(request.get_param_value("status"));
                          response.set_header("Retry-After", request.get_param_value("after"));
                          response.set_content("not now", "text/html");
                        });
    server.routes().Get("/to-ftp", [](const httplib::Request&, httplib::Response& response) {
      // A redirect to another scheme, which the fetch must not follow.
      response.set_redirect("ftp://127.0.0.1/x");
    });
    server.routes().Get("/to-localhost",
                        [this](const httplib::Request&, httplib::Response& response) {
                          // Sends the client to the same server under the name localhost, and that
                          // answer sets hopped=1.
                          response.set_redirect(localhostUrl("/cookie?pad=0&set=hopped%3D1"));
                        });
    server.routes().Get("/reflect", [](const httplib::Request&, httplib::Response& response) {
      // The text Set-Cookie appears in the middle of another header's value.
      response.set_header("X-Reflect", "asid=injected; x=Set-Cookie: y");
      response.set_content("reflected", "text/plain");
    });
    server.start();
  }

  // The Cookie header the server saw on the most recent request.
  std::string cookieSent() const { return log.last().value("Cookie"); }
  // The same server under another host name (cookies ignore ports).
  std::string localhostUrl(std::string_view path) const {
    return "http://localhost:" + std::to_string(server.port()) + std::string(path);
  }

  Gate gate;
  // Declared first, so that the server, whose handlers write them, stops first.
  RequestLog log;
  testsupport::ArrivalLog arrivals;
  LocalServer server;
};

TEST_F(PageFetchTest, GetCarriesTheDefaultHeadersAndNothingElse) {
  const std::string address = server.url("/echo");
  EXPECT_EQ(fetchPage(address), "GET:");
  const auto received = log.last();
  EXPECT_EQ(received.method + " " + received.target + " " + received.version, "GET /echo HTTP/1.1");
  std::set<std::string> names;
  for (const auto& header : received.headers) names.insert(header.first);
  // Exactly these five headers reach the server, and no others.
  EXPECT_EQ(names,
            (std::set<std::string>{"Accept", "Accept-Language", "Host", "Referer", "User-Agent"}));
  EXPECT_EQ(received.value("User-Agent"), platform::kUserAgent);
  EXPECT_EQ(received.value("Accept"), kDefaultAccept);
  // The Referer is the requested address itself.
  EXPECT_EQ(received.value("Referer"), address);
  EXPECT_EQ(received.value("Accept-Language"), "zh-cn");
  EXPECT_EQ(received.value("Host"), server.host());
}

TEST_F(PageFetchTest, CallersLowerCaseAcceptLineIsKeptWithoutTheDefault) {
  // A caller's lower-case Accept line replaces the default rather than adding a second Accept. The
  // Referer and Accept-Language defaults are still added.
  fetchPage(server.url("/echo"), {}, {}, {}, {}, "accept: text/html\r\nX-Extra: 1\r\n");
  const auto received = log.last();
  EXPECT_EQ(received.count("Accept"), 1u);
  EXPECT_EQ(received.value("Accept"), "text/html");
  EXPECT_EQ(received.value("X-Extra"), "1");
  EXPECT_EQ(received.value("Referer"), server.url("/echo"));
  EXPECT_EQ(received.value("Accept-Language"), "zh-cn");
}

TEST_F(PageFetchTest, GetAndPostInAnyCaseAnyOtherVerbSendsNothing) {
  const struct {
    std::string verb, body;
  } cases[] = {
      {"", "GET:"},      {"GET", "GET:"},   {"get", "GET:"}, {"gEt", "GET:"}, {"POST", "POST:"},
      {"post", "POST:"}, {"PoSt", "POST:"}, {"PUT", ""},     {"DELETE", ""},  {"HEAD", ""},
  };
  // The verb is matched in any letter case, and an empty verb means GET. Any other verb gives an
  // empty result without sending anything, which the unchanged log size confirms.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.verb);
    const std::size_t before = log.all().size();
    EXPECT_EQ(fetchPage(server.url("/head-only"), c.verb), c.body);
    EXPECT_EQ(log.all().size(), before + (c.body.empty() ? 0 : 1));
  }
}

TEST_F(PageFetchTest, PostWithBodyGetsContentTypeAndLengthWithoutNeither) {
  // "a=1&b=2" is 7 bytes, so Content-Length is 7, and the form Content-Type is added because the
  // caller gave none. No Expect header goes with the body.
  EXPECT_EQ(fetchPage(server.url("/echo"), "post", {}, {}, {}, {}, "a=1&b=2"), "POST:a=1&b=2");
  auto received = log.last();
  EXPECT_EQ(received.value("Content-Type"), "application/x-www-form-urlencoded");
  EXPECT_EQ(received.value("Content-Length"), "7");
  EXPECT_EQ(received.count("Expect"), 0u);

  // A Content-Type in the caller's lines replaces the form type, and a 3000-byte body still
  // arrives intact.
  fetchPage(server.url("/echo"), "POST", {}, {}, {}, "Content-Type: text/plain\r\n",
            std::string(3000, 'd'));
  received = log.last();
  EXPECT_EQ(received.value("Content-Type"), "text/plain");
  EXPECT_EQ(received.value("Content-Length"), "3000");
  EXPECT_EQ(received.body, std::string(3000, 'd'));

  // A POST without a body carries neither header. It goes to /head-only because there the server
  // does not wait for a body.
  EXPECT_EQ(fetchPage(server.url("/head-only"), "POST"), "POST:");
  received = log.last();
  EXPECT_EQ(received.method, "POST");
  EXPECT_EQ(received.count("Content-Type"), 0u);
  EXPECT_EQ(received.count("Content-Length"), 0u);
}

TEST_F(PageFetchTest, BodiesOfAnySizeComeBackWhole) {
  // Zero, sizes on either side of 512 and 1024, and 70000 check that no byte is lost or repeated.
  for (std::size_t size : {0u, 1u, 511u, 512u, 513u, 1024u, 70000u}) {
    SCOPED_TRACE(size);
    EXPECT_EQ(fetchPage(server.url("/size/" + std::to_string(size))), std::string(size, 'z'));
  }
}

TEST_F(PageFetchTest, ErrorStatusGivesTheErrorPage) {
  Text headers;
  // Even for an error status, headers receives the response's header text, status line first.
  EXPECT_EQ(fetchPage(server.url("/missing"), {}, {}, {}, {}, {}, {}, 0, &headers),
            "the error page");
  EXPECT_TRUE(headers.starts_with("HTTP/1.1 404 Not Found\r\n")) << headers;
}

// A busy server is asked again after the pause it asks for, within the
// page's limit; an answer that another attempt would not change is final.
TEST_F(PageFetchTest, BusyPageIsAskedAgainMissingPageOnce) {
  const struct {
    std::string query;
    std::size_t requests;
    std::string body;
  } cases[] = {
      {"status=503&after=1", 2, "the page"},
      {"status=404&after=1", 1, "not now"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.query);
    const std::string target = "/busy?" + c.query;
    EXPECT_EQ(fetchPage(server.url(target)), c.body);
    const auto times = arrivals.of(target);
    ASSERT_EQ(times.size(), c.requests);
    if (c.requests == 2) {
      // Retry-After 1 means at least one second. 900 ms leaves room for timer slack.
      EXPECT_GE(times[1] - times[0], 900ms);
    }
  }
}

TEST_F(PageFetchTest, NoAnswerGivesAnEmptyBody) {
  LocalServer closed;
  closed.start();
  const std::string refused = closed.url("/echo");
  closed.stop();
  // A refused connection is tried again until the page's limit; a short
  // limit keeps the test short.
  EXPECT_EQ(fetchPage(refused, {}, {}, {}, {}, {}, {}, 3), "");
  // A redirect to ftp is not followed. Port 99999 is outside the TCP range of 0 to 65535, so
  // neither address gives a body.
  EXPECT_EQ(fetchPage(server.url("/to-ftp")), "");
  EXPECT_EQ(fetchPage("http://127.0.0.1:99999/echo"), "");
}

TEST_F(PageFetchTest, CookieSetByOneResponseGoesBackToThatHost) {
  // The set parameter is percent-encoded, which lets its '=' and ';' pass through the query.
  fetchPage(server.url("/cookie?pad=0&set=fetched%3Dyes%3B%20path%3D%2F"));
  fetchPage(server.url("/echo"));
  EXPECT_NE(cookieSent().find("fetched=yes"), std::string::npos) << cookieSent();
  // Stored for the host, whatever the port.
  RequestLog otherLog;
  LocalServer other;
  // This server has no RequestLog listener, so its handler fills otherLog itself.
  other.routes().Get("/",
                     [&otherLog](const httplib::Request& request, httplib::Response& response) {
                       otherLog.add(request);
                       response.set_content("x", "text/plain");
                     });
  other.start();
  fetchPage(other.url("/"));
  EXPECT_NE(otherLog.last().value("Cookie").find("fetched=yes"), std::string::npos);
}

TEST_F(PageFetchTest, CookieSetAfterARedirectIsFiledUnderTheHostThatSetIt) {
  // The cookie comes from the answer after the redirect. It goes back to localhost but not to the
  // starting address, even though both reach the same server.
  EXPECT_EQ(fetchPage(server.url("/to-localhost")), "whole body");
  fetchPage(server.url("/echo"));
  EXPECT_EQ(cookieSent().find("hopped=1"), std::string::npos) << cookieSent();
  fetchPage(localhostUrl("/echo"));
  EXPECT_NE(cookieSent().find("hopped=1"), std::string::npos) << cookieSent();
}

TEST_F(PageFetchTest, SetCookieMarkerInsideAnotherHeaderSetsNoCookie) {
  // As with cookieLines, only a line that starts with Set-Cookie counts, so "injected" is never
  // stored.
  EXPECT_EQ(fetchPage(server.url("/reflect")), "reflected");
  fetchPage(server.url("/echo"));
  EXPECT_EQ(cookieSent().find("injected"), std::string::npos) << cookieSent();
}

TEST_F(PageFetchTest, HeadersBeyond1023CharactersStoreNoCookieButKeepTheBody) {
  Text headers;
  fetchPage(server.url("/cookie?pad=1&set=probe%3D1"), {}, {}, {}, {}, {}, {}, 0, &headers);
  ASSERT_LT(headers.size(), 1000u);
  // Padding that brings the header text to exactly 1,023 and 1,024 characters.
  const std::size_t fits = 1023 - headers.size() + 1;
  const struct {
    std::string name;
    std::size_t pad;
    bool stored;
  } cases[] = {{"fitin", fits, true}, {"toolo", fits + 1, false}, {"wayto", 5000, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string address =
        server.url("/cookie?pad=" + std::to_string(c.pad) + "&set=" + c.name + "%3D1");
    EXPECT_EQ(fetchPage(address, {}, {}, {}, {}, {}, {}, 0, &headers), "whole body");
    if (c.stored) {
      EXPECT_EQ(headers.size(), 1023u);
      EXPECT_TRUE(headers.starts_with("HTTP/1.1 200 OK\r\n"));
    } else {
      // Beyond 1023 characters the header output is 1024 spaces and no cookie is stored, yet the
      // body still arrives whole.
      EXPECT_EQ(headers, std::string(1024, ' '));
    }
    fetchPage(server.url("/echo"));
    EXPECT_EQ(cookieSent().find(c.name + "=1") != std::string::npos, c.stored) << cookieSent();
  }
}

TEST_F(PageFetchTest, StallingServerGivesEmptyBodyAtTheLimitAndNothingLater) {
  Text headers = "before";
  const auto started = std::chrono::steady_clock::now();
  // The limit of 1 s ends the fetch while /stall is still waiting on the gate.
  const Bytes body = fetchPage(server.url("/stall"), {}, {}, {}, {}, {}, {}, 1, &headers);
  const auto took = std::chrono::steady_clock::now() - started;
  EXPECT_EQ(body, "");
  EXPECT_GE(took, 1s);
  EXPECT_LT(took, 3s);
  const Text headersAtReturn = headers;

  // Let the abandoned request run on: nothing of it reaches the caller.
  gate.open();
  std::this_thread::sleep_for(500ms);
  EXPECT_EQ(body, "");
  EXPECT_EQ(headers, headersAtReturn);
  fetchPage(server.url("/echo"));
  EXPECT_EQ(cookieSent().find("late=1"), std::string::npos);
}

TEST_F(PageFetchTest, NoLimitGivenMeansNinetySecondsNotNone) {
  for (int timeoutSeconds : {0, -5}) {
    SCOPED_TRACE(timeoutSeconds);
    // A limit of zero or below means 90 s, so the 1.2 s answer from /slow still arrives.
    EXPECT_EQ(fetchPage(server.url("/slow"), {}, {}, {}, {}, {}, {}, timeoutSeconds), "slow");
  }
}

TEST_F(PageFetchTest, AddressBytesArePercentEncodedAndProxyIsUsed) {
  fetchPage(server.url("/a b/\xB2\xE2.htm"));
  // The space and the bytes above 0x7F are sent as percent escapes, while slashes stay as they
  // are.
  EXPECT_EQ(log.last().target, "/a%20b/%B2%E2.htm");

  // Through a proxy, the request goes to server.host() with the whole address as its target. A
  // proxy made only of spaces counts as none, so the target is the plain path.
  EXPECT_EQ(fetchPage("http://pixvane.invalid/echo", {}, server.host()), "GET:");
  EXPECT_EQ(log.last().target, "http://pixvane.invalid/echo");
  EXPECT_EQ(fetchPage(server.url("/echo"), {}, "   "), "GET:");
  EXPECT_EQ(log.last().target, "/echo");
}

// An album address comes from a listing page: a line break in it must not
// end the Referer line and start one of the page's choosing. (This server
// percent-decodes header values, so the Referer reads as the address again.)
TEST_F(PageFetchTest, ControlBytesOfTheAddressStayInsideTheRefererLine) {
  for (const std::string path :
       {"/owner/album/a\r\nX-Injected-Album: yes", "/owner/album/b\nX-Injected-Album: yes"}) {
    SCOPED_TRACE(path);
    fetchPage(server.url(path));
    const auto received = log.last();
    EXPECT_EQ(received.count("X-Injected-Album"), 0u);
    EXPECT_EQ(received.count("Referer"), 1u);
    // Exactly one Referer arrives, and after the server's percent-decoding it equals the full
    // address, line break included.
    EXPECT_EQ(received.value("Referer"), server.url(path));
  }
}

TEST_F(PageFetchTest, CredentialsOnlyWhenNotBlank) {
  fetchPage(server.url("/echo"), {}, {}, "user", "secret");
  EXPECT_EQ(log.last().value("Authorization"), "Basic dXNlcjpzZWNyZXQ=");
  // A user of spaces around the bytes A1 A1 and a password of one space send no Authorization
  // header, so those bytes also count as blank.
  fetchPage(server.url("/echo"), {}, {}, " \xA1\xA1 ", " ");
  EXPECT_EQ(log.last().count("Authorization"), 0u);
}

TEST_F(PageFetchTest, TenWorkersFetchAtOnce) {
  std::vector<std::thread> workers;
  std::vector<Bytes> bodies(10);
  for (std::size_t i = 0; i < bodies.size(); ++i) {
    workers.emplace_back([this, i, &bodies] {
      // Each worker asks for its own size, so a body that crossed between threads would fail the
      // check below.
      bodies[i] = fetchPage(server.url("/size/" + std::to_string(1000 + i)));
    });
  }
  for (auto& worker : workers) worker.join();
  for (std::size_t i = 0; i < bodies.size(); ++i) EXPECT_EQ(bodies[i], std::string(1000 + i, 'z'));
}

}  // namespace
}  // namespace pixvane::web
