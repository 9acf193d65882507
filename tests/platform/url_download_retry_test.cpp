/*
 * Exercises downloadToFile's retries against ScriptedServer, whose script sees every request so
 * far and returns raw response bytes. Covered: Retry-After given in seconds or as a date, doubling
 * waits after server errors, answers that end after one request, and resuming a broken picture
 * with Range and If-Range or starting over. Also covered: the size bound over a resumed whole,
 * stopping during a wait, a pause shared by all downloads to one host, a save folder that survives
 * its path being swapped for a link, and a killed process leaving no file.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/url_download.h"
#include "tests/platform/download_to_path.h"
#include "tests/platform/gzip.h"
#include "tests/platform/loopback_routes.h"
#include "tests/platform/scripted_server.h"
#include "tests/support/local_server.h"
#include "tests/support/temp_folder.h"

namespace pixvane::platform {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testsupport::downloadToFile;
using testsupport::picture;
using testsupport::ScriptedRequest;
using testsupport::ScriptedServer;
using testsupport::TempFolder;
using Requests = std::vector<ScriptedRequest>;

// brokenHalf cuts at kPictureBytes / 2 = 200000, and every resume in these tests is expected to
// start there.
constexpr std::size_t kPictureBytes = 400000;
// The default options, which these tests expect to retry; the 500 case shows four attempts.
const DownloadOptions kRetrying{};

std::string contentOf(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream content;
  content << file.rdbuf();
  return content.str();
}

// A complete 200 answer. The default ETag gives a later resume a validator to send back.
std::string picture200(const std::string& headers = "ETag: \"v1\"\r\n") {
  return ScriptedServer::answer(200, "Content-Type: image/jpeg\r\n" + headers,
                                picture(kPictureBytes));
}

// The first half of the picture, announced whole, then the connection ends.
std::string brokenHalf(const std::string& headers = "ETag: \"v1\"\r\n") {
  // Announcing kPictureBytes makes Content-Length 400000 while only 200000 bytes follow, so the
  // body ends early.
  return ScriptedServer::answer(200, "Content-Type: image/jpeg\r\n" + headers,
                                picture(kPictureBytes).substr(0, kPictureBytes / 2), kPictureBytes);
}

std::string part206(std::size_t from) {
  // For example, from = 200000 gives Content-Range "bytes 200000-399999/400000" with a 200000-byte
  // body.
  return ScriptedServer::answer(206,
                                "Content-Type: image/jpeg\r\nContent-Range: bytes " +
                                    std::to_string(from) + "-" + std::to_string(kPictureBytes - 1) +
                                    "/" + std::to_string(kPictureBytes) + "\r\n",
                                picture(kPictureBytes).substr(from));
}

// Formats the time in GMT in the day-name, day, month, year form used for Retry-After dates.
// gmtime_r fills the caller's struct rather than a shared static one.
std::string httpDate(std::chrono::system_clock::time_point at) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(at);
  std::tm parts{};
  gmtime_r(&seconds, &parts);
  char text[64];
  std::strftime(text, sizeof text, "%a, %d %b %Y %H:%M:%S GMT", &parts);
  return text;
}

double secondsBetween(const ScriptedRequest& earlier, const ScriptedRequest& later) {
  return std::chrono::duration<double>(later.at - earlier.at).count();
}

class UrlDownloadRetryTest : public ::testing::Test {
 protected:
  fs::path target(const std::string& name) const { return folder.path() / name; }
  TempFolder folder;
};

TEST_F(UrlDownloadRetryTest, APictureWaitsAsTheServerAsksThenArrivesWhole) {
  // The 429 case asks for 1 s as a delay and the 503 case for 2 s as a date. A date is truncated
  // to whole seconds, so the second wait can be as short as about 1 s; that is why only a gap of
  // at least 0.9 s is checked.
  const struct {
    int status;
    std::function<std::string()> retryAfter;
  } cases[] = {
      {429, [] { return std::string("1"); }},
      {503, [] { return httpDate(std::chrono::system_clock::now() + 2s); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.status);
    ScriptedServer server([&c](const Requests& sofar) {
      // Every request after the first gets the picture, so exactly two attempts are expected.
      if (sofar.size() > 1) return picture200();
      return ScriptedServer::answer(c.status, "Retry-After: " + c.retryAfter() + "\r\n", "busy");
    });
    const DownloadOutcome outcome =
        downloadToFile(server.url("/a.jpg"), target("a.jpg"), kRetrying);
    EXPECT_EQ(outcome.result, DownloadResult::Saved);
    EXPECT_EQ(outcome.attempts, 2);
    EXPECT_EQ(contentOf(target("a.jpg")), picture(kPictureBytes));
    const Requests requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_GE(secondsBetween(requests[0], requests[1]), 0.9);
    // Removed so that the next case starts with the name free.
    fs::remove(target("a.jpg"));
  }
}

TEST_F(UrlDownloadRetryTest, WithoutRetryAfterTheWaitsDoubleUpToTheFourthAttempt) {
  // With no Retry-After header, the downloader picks its own waits, expected to be about 1, 2 and
  // 4 s between the four requests.
  ScriptedServer server([](const Requests&) { return ScriptedServer::answer(500, "", "oops"); });
  const DownloadOutcome outcome = downloadToFile(server.url("/a.jpg"), target("a.jpg"), kRetrying);
  EXPECT_EQ(outcome.result, DownloadResult::ServerFailed);
  EXPECT_EQ(outcome.httpStatus, 500);
  EXPECT_EQ(outcome.attempts, 4);
  const Requests requests = server.requests();
  ASSERT_EQ(requests.size(), 4u);
  const double expected[] = {1.0, 2.0, 4.0};
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const double gap = secondsBetween(requests[i], requests[i + 1]);
    // The bounds allow 20% either way, plus 0.05 s below and 0.5 s above for scheduling. For the 4
    // s wait this gives 3.15 s to 5.3 s.
    EXPECT_GE(gap, expected[i] * 0.8 - 0.05);
    EXPECT_LE(gap, expected[i] * 1.2 + 0.5);
  }
  EXPECT_TRUE(fs::is_empty(folder.path()));
}

// What another attempt cannot mend is asked for once; a server that wants an
// hour's pause is not waited for.
TEST_F(UrlDownloadRetryTest, FinalAnswersAreAskedForOnce) {
  // The cases are 404, 403 and 410; a 429 asking for 3600 s; an HTML page; a redirect to a file
  // URL; and an unrequested gzip Transfer-Encoding.
  const struct {
    std::string answer;
    DownloadResult expected;
  } cases[] = {
      {ScriptedServer::answer(404, "", "no"), DownloadResult::ServerFailed},
      {ScriptedServer::answer(403, "", "no"), DownloadResult::ServerFailed},
      {ScriptedServer::answer(410, "", "no"), DownloadResult::ServerFailed},
      {ScriptedServer::answer(429, "Retry-After: 3600\r\n", "later"), DownloadResult::ServerFailed},
      {ScriptedServer::answer(200, "Content-Type: text/html\r\n", "<html>no</html>"),
       DownloadResult::WebPage},
      {ScriptedServer::answer(302, "Location: file:///etc/hostname\r\n", ""),
       DownloadResult::ServerFailed},
      // A kilobyte that would unpack to a megabyte, in a coding nobody asked for.
      {"HTTP/1.1 200 OK\r\nContent-Type: image/jpeg\r\nTransfer-Encoding: gzip\r\n"
       "Connection: close\r\n\r\n" +
           testsupport::gzipped("\xFF\xD8\xFF" + std::string(1 << 20, 'A')),
       DownloadResult::ConnectionBroken},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer.substr(0, 20));
    ScriptedServer server([&c](const Requests&) { return c.answer; });
    const auto started = std::chrono::steady_clock::now();
    const DownloadOutcome outcome =
        downloadToFile(server.url("/a.jpg"), target("a.jpg"), kRetrying);
    EXPECT_EQ(outcome.result, c.expected);
    // A single request, finishing within 10 s, shows that nothing was retried and the 3600 s pause
    // was not waited for.
    EXPECT_EQ(server.requests().size(), 1u);
    EXPECT_LT(std::chrono::steady_clock::now() - started, 10s);
    EXPECT_TRUE(fs::is_empty(folder.path()));
  }
}

// A picture broken off halfway asks for the rest; an answer that does not
// continue the bytes on disk starts the picture over. Either way the file is
// the server's, byte for byte.
TEST_F(UrlDownloadRetryTest, ABrokenPictureIsResumedOrStartedOver) {
  const std::size_t half = kPictureBytes / 2;
  const std::string lastModified = "Last-Modified: Sun, 06 Nov 1994 08:49:37 GMT\r\n";
  // ifRange is the If-Range the resume must carry: the strong ETag when present, otherwise
  // Last-Modified. A weak W/ tag falls back to the date, and nothing is sent when neither header
  // came. Three requests are expected when the second answer cannot continue the bytes on disk (a
  // part starting 100 bytes early, or a 416), so a plain third request fetches the whole picture.
  const struct {
    const char* name;
    std::string firstHeaders;
    std::string secondAnswer;
    std::string ifRange;
    std::size_t requests;
  } cases[] = {
      {"part appended", "ETag: \"v1\"\r\n", part206(half), "\"v1\"", 2},
      {"by date", lastModified, part206(half), "Sun, 06 Nov 1994 08:49:37 GMT", 2},
      {"weak tag", "ETag: W/\"v1\"\r\n" + lastModified, part206(half),
       "Sun, 06 Nov 1994 08:49:37 GMT", 2},
      {"no validator", "", part206(half), "", 2},
      {"whole picture instead", "ETag: \"v1\"\r\n", picture200(), "\"v1\"", 2},
      {"wrong part", "ETag: \"v1\"\r\n", part206(half - 100), "\"v1\"", 3},
      {"range refused", "ETag: \"v1\"\r\n", ScriptedServer::answer(416, "", ""), "\"v1\"", 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedServer server([&c](const Requests& sofar) {
      // First answer: broken half. Second: the case's answer. Any later request: the whole
      // picture.
      if (sofar.size() == 1) return brokenHalf(c.firstHeaders);
      if (sofar.size() == 2) return c.secondAnswer;
      return picture200();
    });
    const DownloadOutcome outcome =
        downloadToFile(server.url("/a.jpg"), target("a.jpg"), kRetrying);
    EXPECT_EQ(outcome.result, DownloadResult::Saved);
    EXPECT_EQ(contentOf(target("a.jpg")), picture(kPictureBytes));
    const Requests requests = server.requests();
    ASSERT_EQ(requests.size(), c.requests);
    EXPECT_EQ(requests[0].header("Range"), "");
    // The resume asks from byte 200000, the count already written.
    EXPECT_EQ(requests[1].header("Range"), "bytes=" + std::to_string(half) + "-");
    EXPECT_EQ(requests[1].header("If-Range"), c.ifRange);
    if (c.requests == 3) {
      // Starting over sends no Range at all.
      EXPECT_EQ(requests[2].header("Range"), "");
    }
    fs::remove(target("a.jpg"));
  }
}

TEST_F(UrlDownloadRetryTest, TheBoundCountsTheWholeResumedPicture) {
  ScriptedServer server([](const Requests& sofar) {
    // The bound is one byte below the picture. The test expects TooLarge and an empty folder,
    // because the 200000-byte half and the 200000-byte part together make 400000.
    return sofar.size() == 1 ? brokenHalf() : part206(kPictureBytes / 2);
  });
  const DownloadOutcome outcome =
      downloadToFile(server.url("/a.jpg"), target("a.jpg"), {.largestBytes = kPictureBytes - 1});
  EXPECT_EQ(outcome.result, DownloadResult::TooLarge);
  EXPECT_TRUE(fs::is_empty(folder.path()));
}

TEST_F(UrlDownloadRetryTest, StopEndsTheWaitForAnotherAttemptAtOnce) {
  // Retry-After 30 would hold the next attempt for 30 s. Stop is set 200 ms after the first
  // request, and the test expects Stopped within 2 s of that request, with no second request.
  ScriptedServer server(
      [](const Requests&) { return ScriptedServer::answer(503, "Retry-After: 30\r\n", "busy"); });
  std::atomic<bool> stop{false};
  std::thread stopper([&] {
    while (server.requests().empty()) std::this_thread::sleep_for(10ms);
    std::this_thread::sleep_for(200ms);
    stop = true;
  });
  const DownloadOutcome outcome =
      downloadToFile(server.url("/a.jpg"), target("a.jpg"), {.stop = &stop});
  const auto ended = std::chrono::steady_clock::now();
  stopper.join();
  EXPECT_EQ(outcome.result, DownloadResult::Stopped);
  EXPECT_LT(ended - server.requests()[0].at, 2s);
  EXPECT_EQ(server.requests().size(), 1u);
}

// A host that asked for a pause gets no request from anyone until it is
// over; another host is served meanwhile.
TEST_F(UrlDownloadRetryTest, APauseAskedForHoldsEveryRequestToThatHostOnly) {
  // Only the first request gets the 2 s pause. Any later request, whatever the path, gets the
  // picture.
  ScriptedServer busy([](const Requests& sofar) {
    if (sofar.size() == 1) return ScriptedServer::answer(429, "Retry-After: 2\r\n", "busy");
    return picture200();
  });
  ScriptedServer other([](const Requests&) { return picture200(); });
  // On its own thread, this download sits in the pause while the main thread asks for other
  // pictures.
  std::thread first([&] { downloadToFile(busy.url("/a.jpg"), target("a.jpg"), kRetrying); });
  while (busy.requests().empty()) std::this_thread::sleep_for(10ms);
  std::this_thread::sleep_for(100ms);
  const auto askedAt = std::chrono::steady_clock::now();
  EXPECT_EQ(downloadToFile(other.url("/c.jpg"), target("c.jpg"), kRetrying).result,
            DownloadResult::Saved);
  // The other host answers within 1 s, so the busy host's pause did not hold it.
  EXPECT_LT(other.requests()[0].at - askedAt, 1s);
  // This starts about 100 ms into the pause, on a different name, and must not reach the server
  // before the pause ends.
  EXPECT_EQ(downloadToFile(busy.url("/b.jpg"), target("b.jpg"), kRetrying).result,
            DownloadResult::Saved);
  first.join();
  const Requests requests = busy.requests();
  ASSERT_EQ(requests.size(), 3u);
  // Both later requests arrive at least 1.9 s after the first: the 2 s pause less a margin.
  for (std::size_t i = 1; i < 3; ++i) EXPECT_GE(secondsBetween(requests[0], requests[i]), 1.9);
}

// The path may be made to lead elsewhere while the pictures arrive; they
// still go into the folder that was chosen.
TEST_F(UrlDownloadRetryTest, AFolderSwappedForALinkKeepsThePicturesInTheChosenFolder) {
  ScriptedServer server([](const Requests&) { return picture200(); });
  const fs::path chosen = target("chosen");
  const fs::path elsewhere = target("elsewhere");
  fs::create_directory(chosen);
  fs::create_directory(elsewhere);
  // The folder is opened once, before the path is renamed to "moved" and a link named "chosen" is
  // put in its place pointing to "elsewhere".
  const auto saveFolder = SaveFolder::open(chosen.string());
  ASSERT_TRUE(saveFolder);
  EXPECT_EQ(saveFolder->download(server.url("/1.jpg"), "1.jpg").result, DownloadResult::Saved);
  fs::rename(chosen, target("moved"));
  fs::create_directory_symlink(elsewhere, chosen);
  // 1.jpg now exists only in "moved", so finding it shows that lookUp goes to the opened folder,
  // not to the path.
  EXPECT_EQ(saveFolder->lookUp("1.jpg"), SaveFolder::Entry::Taken);
  EXPECT_EQ(saveFolder->download(server.url("/2.jpg"), "2.jpg").result, DownloadResult::Saved);
  // 2.jpg must land in "moved", with nothing written through the link.
  EXPECT_TRUE(fs::is_empty(elsewhere));
  EXPECT_EQ(contentOf(target("moved") / "2.jpg"), picture(kPictureBytes));
}

// The program can die with a picture half written; the folder must not keep
// its bytes under any name. The child makes the whole road itself, server
// included: forked before this test starts a thread, it inherits no lock
// that another thread held.
TEST_F(UrlDownloadRetryTest, AProgramKilledMidDownloadLeavesNothing) {
  // The fixture's folder exists before fork, so parent and child use the same path. In the child,
  // the content provider kills the process with SIGKILL 300 ms after handing over the first 200000
  // bytes.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    testsupport::LocalServer server;
    server.routes().Get("/half.jpg", [](const httplib::Request&, httplib::Response& response) {
      response.set_content_provider(kPictureBytes, "image/jpeg",
                                    [](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                      if (offset == 0) {
                                        const std::string piece = picture(kPictureBytes / 2);
                                        return sink.write(piece.data(), piece.size());
                                      }
                                      // The first half is on its way into the file: the program
                                      // dies.
                                      std::this_thread::sleep_for(300ms);
                                      raise(SIGKILL);
                                      return false;
                                    });
    });
    server.start();
    downloadToFile(server.url("/half.jpg"), target("half.jpg"));
    // Reached only if downloadToFile returns. The exit status then shows no SIGKILL, and the check
    // below fails.
    std::_Exit(0);
  }
  int status = 0;
  // Polls without blocking, at most 600 × 50 ms = 30 s.
  for (int waited = 0; waited < 600 && waitpid(child, &status, WNOHANG) == 0; ++waited) {
    std::this_thread::sleep_for(50ms);
  }
  // A child still alive is killed and reaped so that it does not outlive the test.
  if (waitpid(child, &status, WNOHANG) == 0) {
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    FAIL() << "the child did not die within 30 s";
  }
  // The child must have died of SIGKILL, and no partial file may remain under any name.
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
  EXPECT_TRUE(fs::is_empty(folder.path()));
}

}  // namespace
}  // namespace pixvane::platform
