/*
 * Tests how fetchListingPage reports why a listing page failed. For each case, a ScriptedServer
 * gives one canned answer, or closes the connection unanswered. Each PageReply is then checked for
 * its failure kind, status and whatever body arrived. A second test holds the server's answer back
 * until released, so only the fetch's deadline or its stop flag can end the fetch.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "tests/platform/scripted_server.h"
#include "tests/support/local_server.h"
#include "web/page_fetch.h"

namespace pixvane::web {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using testsupport::ScriptedRequest;
using testsupport::ScriptedServer;

// What the listing tells the user rests on why its first page failed.
TEST(ListingPage, SaysWhyItCouldNotBeRead) {
  std::string refused;
  {
    testsupport::LocalServer closed;
    closed.start();
    refused = closed.url("/owner/album");
  }
  const struct {
    const char* what;
    std::string answer;  // empty: the connection closes unanswered
    PageFailure failure;
    long status;
    std::string body;  // what came, whatever the failure
  } cases[] = {
      {"read", ScriptedServer::answer(200, "", "the page"), PageFailure::None, 200, "the page"},
      {"no such owner", ScriptedServer::answer(404, "", "not here"), PageFailure::ServerFailed, 404,
       "not here"},
      {"busy", ScriptedServer::answer(503, "Retry-After: 0\r\n", "busy"), PageFailure::ServerFailed,
       503, "busy"},
      {"reset", "", PageFailure::ConnectionBroken, 0, ""},
      {"cut short", ScriptedServer::answer(200, "", "half", 100), PageFailure::ConnectionBroken,
       200, "half"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ScriptedServer server([&c](const std::vector<ScriptedRequest>&) { return c.answer; });
    const PageReply reply =
        fetchListingPage(server.url("/owner/album"), {nullptr, Clock::now() + 2s});
    EXPECT_EQ(reply.failure, c.failure);
    EXPECT_EQ(reply.status, c.status);
    EXPECT_EQ(reply.body, c.body);
  }
  const PageReply down = fetchListingPage(refused, {nullptr, Clock::now() + 2s});
  EXPECT_EQ(down.failure, PageFailure::ConnectFailed);
}

// The listing's own deadline, and a stop, end a page that never comes.
TEST(ListingPage, ItsDeadlineOrAStopEndsAPageThatNeverComes) {
  std::atomic<bool> release{false};
  ScriptedServer server([&release](const std::vector<ScriptedRequest>&) {
    while (!release) std::this_thread::sleep_for(10ms);
    return std::string();
  });
  const auto started = Clock::now();
  EXPECT_EQ(fetchListingPage(server.url("/p"), {nullptr, started + 1s}).failure,
            PageFailure::TimedOut);
  EXPECT_GE(Clock::now() - started, 1s);

  std::atomic<bool> stop{false};
  std::thread stopper([&stop] {
    std::this_thread::sleep_for(300ms);
    stop = true;
  });
  // There is no deadline here. Only the stop flag, set after 300 ms by the stopper thread, can end
  // the fetch.
  EXPECT_EQ(fetchListingPage(server.url("/p"), {&stop, std::nullopt}).failure,
            PageFailure::Stopped);
  stopper.join();
  release = true;
}

}  // namespace
}  // namespace pixvane::web
