/*
 * Exercises the platform HTTP layer end to end against a local loopback server. Each test adds its
 * routes, starts the server, then drives openSession, connect, openRequest, send and read. It then
 * checks both what the client got back and what the server logged. The fixture's perform() walks
 * that chain and gathers body, raw headers and final address into an Exchange, stopping early when
 * a step yields nothing. RequestLog records each request on the server's threads before its answer
 * leaves, so log.last() right after a call already holds it. The cookie store these tests touch is
 * shared by the whole process, so each test picks cookie names of its own.
 */
#include "platform/http.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <thread>

#include "tests/platform/gzip.h"
#include "tests/platform/loopback_routes.h"
#include "tests/support/local_server.h"

namespace pixvane::platform {
namespace {

using namespace std::chrono_literals;
using testsupport::Gate;
using testsupport::LocalServer;
using testsupport::RequestLog;

// What perform() gathered: complete is send()'s result, body is every read joined in order,
// headers stays empty when rawHeaders() gave none, and responseAddress is where the answer finally
// came from after any redirects.
struct Exchange {
  bool complete = false;
  Bytes body;
  std::optional<Text> headers;
  std::string responseAddress;
};

struct Call {
  std::string path = "/";
  std::string version = "HTTP/1.1";
  std::string headerText;
  RequestOptions options;
  HttpTimeouts timeouts;
  std::string proxy;
  std::string host = "127.0.0.1";
};

class HttpTest : public ::testing::Test {
 protected:
  // Opens the gate before stopping, so a handler blocked in /stall returns at once and stop() does
  // not wait out the gate's 20-second limit.
  ~HttpTest() override {
    gate.open();
    server.stop();
  }

  void SetUp() override {
    // A connection kept open for reuse would hold up the server's stop.
    server.routes().set_keep_alive_max_count(1);
    // Hooked in before any route is added, so each request that reaches a route is recorded before
    // its answer goes out.
    log.listenTo(server.routes());
    // /stall answers nothing until the gate opens, giving the timeout and cancel tests a transfer
    // that hangs with no status line.
    server.routes().Get("/stall", [this](const httplib::Request&, httplib::Response& response) {
      gate.wait();
      response.set_content("late", "text/plain");
    });
  }

  // The whole road: session, connection, request, send, reads of 512 bytes.
  Exchange perform(const Call& call) {
    Exchange exchange;
    // Each step runs only if the one before produced something; a failed session or connection
    // leaves request null, and the Exchange comes back with complete false and everything empty.
    const auto session = openSession(kUserAgent, call.proxy, call.timeouts);
    const auto connection =
        session ? connect(*session, call.host, server.port(), "", "") : std::nullopt;
    const auto request =
        connection ? openRequest(*connection, "GET", call.path, call.version, call.options)
                   : nullptr;
    if (!request) return exchange;
    // Reads follow even when send() reports failure, so whatever part of a body arrived is still
    // collected and compared.
    exchange.complete = request->send(call.headerText, {});
    // An empty piece ends the loop; each piece may be shorter than asked, never longer than the
    // 512 bytes requested.
    for (Bytes piece = request->read(512); !piece.empty(); piece = request->read(512)) {
      EXPECT_LE(piece.size(), 512u);
      exchange.body += piece;
    }
    // Raw headers and the address are taken after the body is drained, when the transfer has
    // finished.
    exchange.headers = request->rawHeaders();
    exchange.responseAddress = request->responseAddress();
    return exchange;
  }

  Exchange get(const std::string& path) {
    Call call;
    call.path = path;
    return perform(call);
  }

  Gate gate;
  RequestLog log;  // declared first, so that the server, whose handlers write it, stops first
  LocalServer server;
};

TEST_F(HttpTest, RawHeadersAreTheFinalResponsesLinesEndingWithAnEmptyLine) {
  // The same server under another host name.
  const auto finalAddress = [this] {
    return "http://localhost:" + std::to_string(server.port()) + "/final";
  };
  server.routes().Get("/moved",
                      [finalAddress](const httplib::Request&, httplib::Response& response) {
                        response.set_redirect(finalAddress());
                      });
  server.routes().Get("/final", [](const httplib::Request&, httplib::Response& response) {
    response.set_header("X-Mark", "yes");
    response.set_content(std::string(1300, 'b'), "text/plain");
  });
  server.start();

  const Exchange exchange = get("/moved");
  EXPECT_TRUE(exchange.complete);
  EXPECT_EQ(exchange.body, std::string(1300, 'b'));
  ASSERT_TRUE(exchange.headers);
  // The raw headers belong to the 200 answer from /final: they open with its status line, carry
  // its X-Mark line, end with the blank line, and hold no trace of the 302 that led there.
  EXPECT_TRUE(exchange.headers->starts_with("HTTP/1.1 200 OK\r\n")) << *exchange.headers;
  EXPECT_NE(exchange.headers->find("\r\nX-Mark: yes\r\n"), std::string::npos);
  EXPECT_TRUE(exchange.headers->ends_with("\r\n\r\n"));
  EXPECT_EQ(exchange.headers->find("302"), std::string::npos);
  EXPECT_EQ(exchange.responseAddress, finalAddress());
}

TEST_F(HttpTest, RequestCarriesTheHeaderTextAndTheAgent) {
  server.routes().Get("/", [](const httplib::Request&, httplib::Response& response) {
    response.set_content("ok", "text/plain");
  });
  server.start();
  Call call;
  call.headerText = "Accept: text/x-test\r\nX-One: 1\r\n";
  perform(call);
  const auto received = log.last();
  // Method, target and version joined, so one check covers the whole request line.
  EXPECT_EQ(received.method + " " + received.target + " " + received.version, "GET / HTTP/1.1");
  EXPECT_EQ(received.value("User-Agent"), kUserAgent);
  EXPECT_EQ(received.value("Accept"), "text/x-test");
  // Exactly one Accept line: the header text's Accept is the only one on the wire, with no default
  // added beside it.
  EXPECT_EQ(received.count("Accept"), 1u);
  EXPECT_EQ(received.value("X-One"), "1");
}

TEST_F(HttpTest, Http10AsksToKeepTheConnectionUnlessTheHeaderTextSaysOtherwise) {
  server.routes().Get("/", [](const httplib::Request&, httplib::Response& response) {
    response.set_content("ok", "text/plain");
  });
  server.start();
  struct Case {
    const char* version;
    const char* headerText;
    const char* connection;
  };
  // A 1.0 request with unrelated header text gets Connection: Keep-Alive added; a 1.0 request
  // whose text says close, in lower case, keeps that close; a 1.1 request carries no Connection
  // line, so value() gives empty.
  for (const Case& c :
       {Case{"HTTP/1.0", "Accept: */*\r\n", "Keep-Alive"},
        Case{"HTTP/1.0", "connection: close\r\n", "close"}, Case{"HTTP/1.1", "", ""}}) {
    Call call;
    call.version = c.version;
    call.headerText = c.headerText;
    EXPECT_EQ(perform(call).body, "ok");
    const auto received = log.last();
    EXPECT_EQ(received.version, c.version);
    EXPECT_EQ(received.value("Connection"), c.connection) << c.version << " " << c.headerText;
    // At most one Connection line, so an added Keep-Alive never sits beside the caller's own
    // close.
    EXPECT_LE(received.count("Connection"), 1u);
  }
}

TEST_F(HttpTest, RawBytesOfThePathArePercentEncodedByteForByte) {
  server.routes().Get(".*", [](const httplib::Request&, httplib::Response& response) {
    response.set_content("ok", "text/plain");
  });
  server.start();
  get("/a b/\xB2\xE2%41.jpg?q=\x01");
  EXPECT_EQ(log.last().target, "/a%20b/%B2%E2%41.jpg?q=%01");
}

TEST_F(HttpTest, RedirectsStayWithinHttpAndAreBounded) {
  server.routes().Get(R"(/hop/(\d+))",
                      [](const httplib::Request& request, httplib::Response& response) {
                        // /hop/N redirects to /hop/N-1 until 0 answers, so asking for /hop/N costs
                        // exactly N redirects.
                        const int left = std::stoi(request.matches[1]);
                        if (left == 0) {
                          response.set_content("arrived", "text/plain");
                        } else {
                          response.set_redirect("/hop/" + std::to_string(left - 1));
                        }
                      });
  server.routes().Get("/to-ftp", [](const httplib::Request&, httplib::Response& response) {
    response.set_redirect("ftp://127.0.0.1/file");
  });
  server.routes().Get("/to-file", [](const httplib::Request&, httplib::Response& response) {
    response.set_redirect("file:///etc/hostname");
  });
  server.start();
  const struct {
    std::string path;
    bool arrives;
  } cases[] = {
      {"/hop/" + std::to_string(kMaxRedirects), true},
      {"/hop/" + std::to_string(kMaxRedirects + 1), false},
      {"/to-ftp", false},
      {"/to-file", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const Exchange exchange = get(c.path);
    EXPECT_EQ(exchange.complete, c.arrives);
    if (c.arrives) {
      EXPECT_EQ(exchange.body, "arrived");
    }
  }
}

// A refused redirect used to leave this thread's handle refusing its next
// settings, and so every later transfer of the thread failed unsent.
TEST_F(HttpTest, RefusedRedirectSpoilsNoLaterTransferOfTheThread) {
  server.routes().Get("/to-file", [](const httplib::Request&, httplib::Response& response) {
    response.set_redirect("file:///etc/hostname");
  });
  server.routes().Get("/look", [](const httplib::Request&, httplib::Response& response) {
    response.set_content("look", "text/plain");
  });
  server.start();
  // A cookie set beforehand must still reach the server after each refusal, so the refusal left
  // the process's cookies in place.
  ASSERT_TRUE(setCookie("http://127.0.0.1", "before_refusal", "1; path=/"));
  // Two rounds check that a refusal followed by a good transfer can repeat on the same thread.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    EXPECT_FALSE(get("/to-file").complete);
    const Exchange next = get("/look");
    EXPECT_TRUE(next.complete);
    EXPECT_EQ(next.body, "look");
    // The cookies are the process's, not the handle's.
    EXPECT_NE(log.last().value("Cookie").find("before_refusal=1"), std::string::npos);
  }
}

TEST_F(HttpTest, ReceiveTimeOutEndsAStalledTransfer) {
  server.start();
  Call call;
  call.path = "/stall";
  // One second of receive time against a handler that waits up to 20 seconds; the 10-second bound
  // shows the timeout, not the gate, ended the transfer.
  call.timeouts.receive = 1s;
  const auto started = std::chrono::steady_clock::now();
  const Exchange exchange = perform(call);
  EXPECT_FALSE(exchange.complete);
  EXPECT_TRUE(exchange.body.empty());
  // No status line ever came, so there are no raw headers at all.
  EXPECT_FALSE(exchange.headers);
  EXPECT_LT(std::chrono::steady_clock::now() - started, 10s);
}

TEST_F(HttpTest, CancelFromAnotherThreadEndsTheTransferSoon) {
  server.start();
  std::atomic<bool> cancel{false};
  Call call;
  call.path = "/stall";
  // The transfer watches this flag through a pointer, so the flag outlives perform() and the
  // canceller thread is joined only afterwards.
  call.options.cancel = &cancel;
  std::thread canceller([&cancel] {
    std::this_thread::sleep_for(300ms);
    cancel = true;
  });
  const auto started = std::chrono::steady_clock::now();
  const Exchange exchange = perform(call);
  canceller.join();
  EXPECT_FALSE(exchange.complete);
  // Cancelling at 300 ms must end the transfer well before the gate's 20-second limit would.
  EXPECT_LT(std::chrono::steady_clock::now() - started, 5s);
}

TEST_F(HttpTest, RefusedConnectionDeliversNothing) {
  server.start();
  const int port = server.port();
  // A port that was just listening and is now closed, so the connection attempt is refused.
  server.stop();
  const auto session = openSession(kUserAgent, "");
  ASSERT_TRUE(session);
  const auto connection = connect(*session, "127.0.0.1", port, "", "");
  // Session, connection and request can all be created without touching the network; the refusal
  // only shows when send() runs.
  ASSERT_TRUE(connection);
  const auto request = openRequest(*connection, "GET", "/", "HTTP/1.1");
  ASSERT_TRUE(request);
  EXPECT_FALSE(request->send("", {}));
  // After a failed send every accessor gives its empty form: no bytes, no headers, no address.
  EXPECT_EQ(request->read(512), "");
  EXPECT_FALSE(request->rawHeaders());
  EXPECT_EQ(request->responseAddress(), "");
}

// connect() checks only its arguments: an empty host or a port outside 0 to 65535 is rejected,
// while port 0 is accepted.
TEST_F(HttpTest, ConnectionNeedsAHostAndAPortNumber) {
  const auto session = openSession(kUserAgent, "");
  ASSERT_TRUE(session);
  EXPECT_FALSE(connect(*session, "", 80, "", ""));
  EXPECT_FALSE(connect(*session, "h", -1, "", ""));
  EXPECT_FALSE(connect(*session, "h", 65536, "", ""));
  EXPECT_TRUE(connect(*session, "h", 0, "", ""));
}

TEST_F(HttpTest, CredentialsGoAsBasicAuthorization) {
  server.routes().Get("/", [](const httplib::Request&, httplib::Response& response) {
    response.set_content("ok", "text/plain");
  });
  server.start();
  const auto session = openSession(kUserAgent, "");
  const auto connection = connect(*session, "127.0.0.1", server.port(), "user", "secret");
  const auto request = openRequest(*connection, "GET", "/", "HTTP/1.1");
  request->send("", {});
  // The user name and password given to connect() reach the server as a Basic Authorization
  // header.
  EXPECT_EQ(log.last().value("Authorization"), "Basic dXNlcjpzZWNyZXQ=");
}

// This thread's handle serves one transfer after another.
TEST_F(HttpTest, NextRequestCarriesNothingOverFromThePreviousOne) {
  server.routes().Get("/", [](const httplib::Request&, httplib::Response& response) {
    response.set_content("get", "text/plain");
  });
  server.routes().Post("/", [](const httplib::Request&, httplib::Response& response) {
    response.set_content("post", "text/plain");
  });
  server.start();
  const auto session = openSession(kUserAgent, "");
  const auto withCredentials = connect(*session, "127.0.0.1", server.port(), "user", "secret");
  // A POST with credentials, HTTP/1.0, extra header text and a body sets everything the following
  // GET on this thread must not inherit.
  auto request = openRequest(*withCredentials, "POST", "/", "HTTP/1.0");
  request->send("X-Once: 1\r\n", "a=1");
  EXPECT_EQ(request->read(512), "post");
  // The POST request is released before the next transfer begins.
  request.reset();

  EXPECT_EQ(get("/").body, "get");
  const auto received = log.last();
  EXPECT_EQ(received.method + " " + received.version, "GET HTTP/1.1");
  EXPECT_EQ(received.count("Authorization"), 0u);
  EXPECT_EQ(received.count("X-Once"), 0u);
  // No Content-Length either, so the POST body's size does not carry over into the GET.
  EXPECT_EQ(received.count("Content-Length"), 0u);
}

TEST_F(HttpTest, DirectConnectionIgnoresTheEnvironmentsProxyAndAGivenProxyIsUsed) {
  server.routes().Get(".*", [](const httplib::Request&, httplib::Response& response) {
    response.set_content("via", "text/plain");
  });
  server.start();
  ::setenv("http_proxy", "http://127.0.0.1:9", 1);
  // With http_proxy pointing at a loopback port where nothing answers, a direct session still
  // reaches the server itself, as the plain /direct target shows.
  const Exchange direct = get("/direct");
  ::unsetenv("http_proxy");
  EXPECT_EQ(direct.body, "via");
  EXPECT_EQ(log.last().target, "/direct");

  Call call;
  call.host = "pixvane.invalid";
  call.path = "/page";
  // The server acts as proxy, so the request target becomes the absolute address of the .invalid
  // host, which cannot resolve; the body can only have come through the proxy.
  call.proxy = server.host();
  EXPECT_EQ(perform(call).body, "via");
  EXPECT_EQ(log.last().target, "http://pixvane.invalid:" + std::to_string(server.port()) + "/page");
}

// The cookie store is the process's: each test uses names of its own. Only
// setCookie() fills it; an answer's own Set-Cookie changes nothing, so a
// flood of them in thumbnails or pictures costs nothing.
TEST_F(HttpTest, AnswersSetNoCookie) {
  server.routes().Get("/set", [](const httplib::Request&, httplib::Response& response) {
    response.set_header("Set-Cookie", "from_answer=1; Path=/");
    response.set_content("set", "text/plain");
  });
  server.routes().Get("/look", [](const httplib::Request&, httplib::Response& response) {
    response.set_content("look", "text/plain");
  });
  server.start();
  get("/set");
  get("/look");
  // The Set-Cookie from /set is not sent back on the next request.
  EXPECT_EQ(log.last().value("Cookie").find("from_answer"), std::string::npos);
}

// Unpacked on the way, a kilobyte could become a megabyte in memory.
TEST_F(HttpTest, AnswerInACodingNobodyAskedForGivesNothing) {
  // A megabyte of one letter packs small; the server labels it with a gzip Transfer-Encoding the
  // client never asked for.
  const std::string packed = testsupport::gzipped(std::string(1 << 20, 'A'));
  server.routes().Get("/packed", [&packed](const httplib::Request&, httplib::Response& response) {
    response.set_header("Transfer-Encoding", "gzip");
    response.set_chunked_content_provider("text/plain",
                                          [&packed](std::size_t, httplib::DataSink& sink) {
                                            sink.write(packed.data(), packed.size());
                                            sink.done();
                                            return true;
                                          });
  });
  server.start();
  const Exchange exchange = get("/packed");
  // The client refuses such an answer outright: the transfer fails and not a byte, packed or
  // unpacked, is delivered.
  EXPECT_FALSE(exchange.complete);
  EXPECT_EQ(exchange.body.size(), 0u);
}

TEST_F(HttpTest, SetCookieStoresForThatHostOnlyAndAPastExpiryRemoves) {
  server.routes().Get("/look", [](const httplib::Request&, httplib::Response& response) {
    response.set_content("look", "text/plain");
  });
  server.start();
  // The value keeps its inner space when sent, and path=/ makes it apply to /look.
  ASSERT_TRUE(setCookie("http://127.0.0.1", "stored", "v w; path=/"));
  ASSERT_TRUE(setCookie("http://localhost", "elsewhere", "x"));
  get("/look");
  EXPECT_NE(log.last().value("Cookie").find("stored=v w"), std::string::npos);
  EXPECT_EQ(log.last().value("Cookie").find("elsewhere"), std::string::npos);

  // Setting the same name with max-age=0 removes the stored cookie.
  ASSERT_TRUE(setCookie("http://127.0.0.1", "stored", "gone; max-age=0"));
  get("/look");
  EXPECT_EQ(log.last().value("Cookie").find("stored"), std::string::npos);
  // An empty cookie name is refused.
  EXPECT_FALSE(setCookie("http://127.0.0.1", "", "no name"));
}

}  // namespace
}  // namespace pixvane::platform
