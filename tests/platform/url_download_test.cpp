/*
 * Tests downloadToFile and abandonDownloads against a LocalServer. Its routes serve pictures of a
 * size named in the path, redirects, a 404, a broken body, a stall held by a Gate, a file
 * appearing under the target name mid-download, a trickle and an echo of a given body and type.
 * The checks cover a byte-exact file with ordinary permissions, names that are never replaced, a
 * distinct DownloadResult and status for each failure with an empty folder, and time and size
 * bounds.
 */
#include "platform/url_download.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "tests/platform/download_to_path.h"
#include "tests/platform/loopback_routes.h"
#include "tests/support/local_server.h"
#include "tests/support/temp_folder.h"

namespace pixvane::platform {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testsupport::downloadToFile;
using testsupport::Gate;
using testsupport::LocalServer;
using testsupport::picture;
using testsupport::serveBrokenBody;
using testsupport::serveTrickle;
using testsupport::TempFolder;

std::string contentOf(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream content;
  content << file.rdbuf();
  return content.str();
}

// Sorted so that the results compare equal whatever order the directory lists them in.
std::vector<std::string> namesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

class UrlDownloadTest : public ::testing::Test {
 protected:
  // The gate opens first, so a handler blocked in /stall returns and server.stop() can finish.
  ~UrlDownloadTest() override {
    gate.open();
    server.stop();
  }

  void SetUp() override {
    // A connection kept open for reuse would hold up the server's stop.
    server.routes().set_keep_alive_max_count(1);
    server.routes().Get(
        "/pic/(.*)", [this](const httplib::Request& request, httplib::Response& response) {
          // /pic/N answers picture(N), so the path sets the size.
          response.set_content(picture(std::stoul(request.matches[1])), "image/jpeg");
        });
    server.routes().Get("/moved", [](const httplib::Request&, httplib::Response& response) {
      response.set_redirect("/pic/5000");
    });
    server.routes().Get("/to-file", [](const httplib::Request&, httplib::Response& response) {
      response.set_redirect("file:///etc/hostname");
    });
    server.routes().Get("/missing", [](const httplib::Request&, httplib::Response& response) {
      response.status = 404;
      response.set_content("not here", "text/html");
    });
    serveBrokenBody(server.routes(), "/broken");
    server.routes().Get("/stall", [this](const httplib::Request&, httplib::Response& response) {
      // stalled tells the test that the request reached the handler, which then holds until the
      // gate opens.
      stalled = true;
      gate.wait();
      response.set_content("late", "image/jpeg");
    });
    // Another program puts a file under the name while the picture is on its way.
    server.routes().Get("/appear/(.*)",
                        [this](const httplib::Request& request, httplib::Response& response) {
                          // Writes the target name before answering, so the name is free when the
                          // download starts and taken when it ends.
                          std::ofstream(target(request.matches[1])) << "the user's";
                          response.set_content(picture(3000), "image/jpeg");
                        });
    serveTrickle(server.routes(), "/trickle");
    // Answers 200 with the body and the Content-Type that the test names.
    server.routes().Get(
        "/answer", [](const httplib::Request& request, httplib::Response& response) {
          response.set_content(request.get_param_value("body"), request.get_param_value("type"));
        });
    server.start();
  }

  fs::path target(const std::string& name) const { return folder.path() / name; }

  Gate gate;
  std::atomic<bool> stalled{false};
  LocalServer server;
  TempFolder folder;
};

TEST_F(UrlDownloadTest, CompleteAnswerIsSavedByteForByteUnderItsName) {
  EXPECT_EQ(downloadToFile(server.url("/pic/150000"), target("a.jpg").string()).result,
            DownloadResult::Saved);
  EXPECT_EQ(contentOf(target("a.jpg")), picture(150000));
  EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"a.jpg"});
  // Permissions as any new file gets them, not those of a private temporary.
  std::ofstream(target("reference")) << "";
  // The reference file is made the ordinary way, so equal permissions show the saved file got the
  // default mode, not a private temporary's.
  EXPECT_EQ(fs::status(target("a.jpg")).permissions(),
            fs::status(target("reference")).permissions());
}

TEST_F(UrlDownloadTest, RedirectIsFollowed) {
  EXPECT_EQ(downloadToFile(server.url("/moved"), target("b.jpg").string()).result,
            DownloadResult::Saved);
  EXPECT_EQ(contentOf(target("b.jpg")), picture(5000));
}

// The name was free when the download began; what is there when it ends,
// however it got there, stays as it is.
TEST_F(UrlDownloadTest, NothingUnderTheNameIsReplaced) {
  // Each case expects NameTaken: a file there beforehand, a file the handler writes mid-download,
  // and a folder. Files keep their content, and the folder stays empty.
  std::ofstream(target("before.jpg")) << "the user's";
  fs::create_directory(target("folder.jpg"));
  const struct {
    std::string address;
    std::string name;
    std::string kept;  // empty: a folder
  } cases[] = {
      {server.url("/pic/100"), "before.jpg", "the user's"},
      {server.url("/appear/during.jpg"), "during.jpg", "the user's"},
      {server.url("/pic/100"), "folder.jpg", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(downloadToFile(c.address, target(c.name).string()).result, DownloadResult::NameTaken);
    if (c.kept.empty()) {
      EXPECT_TRUE(fs::is_empty(target(c.name)));
    } else {
      EXPECT_EQ(contentOf(target(c.name)), c.kept);
    }
  }
  // No other names remain, so no temporary file was left behind.
  EXPECT_EQ(namesIn(folder.path()),
            (std::vector<std::string>{"before.jpg", "during.jpg", "folder.jpg"}));
}

// A refused redirect used to leave this thread's handle refusing its next
// settings, and so every later download of the thread failed unsent.
TEST_F(UrlDownloadTest, RefusedRedirectSpoilsNoLaterDownloadOfTheThread) {
  // Two rounds, so that a second refused redirect on the same thread is again followed by a
  // working download.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    const std::string name = std::to_string(round) + ".jpg";
    EXPECT_EQ(downloadToFile(server.url("/to-file"), target("refused.jpg").string()).result,
              DownloadResult::ServerFailed);
    EXPECT_EQ(downloadToFile(server.url("/pic/2000"), target(name).string()).result,
              DownloadResult::Saved);
    EXPECT_EQ(contentOf(target(name)), picture(2000));
  }
}

// Each failure says what really happened, and leaves nothing behind.
TEST_F(UrlDownloadTest, FailureLeavesNoFileBehind) {
  // closed is gone when the lambda returns, so its URL names a port with nothing listening.
  const std::string refused = [] {
    LocalServer closed;
    closed.start();
    return closed.url("/pic/10");
  }();
  const struct {
    std::string address;
    DownloadResult expected;
    // 0 where no HTTP answer arrived at all.
    long httpStatus;
  } cases[] = {
      {server.url("/missing"), DownloadResult::ServerFailed, 404},
      {server.url("/broken"), DownloadResult::ConnectionBroken, 200},
      {server.url("/to-file"), DownloadResult::ServerFailed, 302},
      {refused, DownloadResult::ConnectFailed, 0},
      {"ftp://127.0.0.1/pic/10", DownloadResult::BadAddress, 0},
      {"file:///etc/hostname", DownloadResult::BadAddress, 0},
      {"", DownloadResult::BadAddress, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.address);
    const DownloadOutcome outcome = downloadToFile(c.address, target("x.jpg").string());
    EXPECT_EQ(outcome.result, c.expected);
    EXPECT_EQ(outcome.httpStatus, c.httpStatus);
    EXPECT_TRUE(namesIn(folder.path()).empty());
  }
}

TEST_F(UrlDownloadTest, WebPageAnsweredWithSuccessIsNotSaved) {
  // A body starting with optional whitespace and then <html or <!doctype, in any case, counts as a
  // page whatever its type. So does any text/ type, even with an empty body. "<htm" is too short
  // to count. After 1500 newlines, <html is expected to be saved.
  const struct {
    std::string body;
    std::string type;
    DownloadResult expected;
  } cases[] = {
      {"<html><body>gone</body></html>", "text/html", DownloadResult::WebPage},
      {"GIF89a", "Text/Plain; charset=utf-8", DownloadResult::WebPage},
      {"", "text/html", DownloadResult::WebPage},
      {" \r\n\t<!doctype html><title>404</title>", "image/jpeg", DownloadResult::WebPage},
      {"<HTML>", "application/octet-stream", DownloadResult::WebPage},
      {"<htm", "image/jpeg", DownloadResult::Saved},
      {"<svg xmlns='http://www.w3.org/2000/svg'/>", "image/svg+xml", DownloadResult::Saved},
      {"  ", "image/png", DownloadResult::Saved},
      {std::string(1500, '\n') + "<html>", "image/gif", DownloadResult::Saved},
      {"unknown format", "", DownloadResult::Saved},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body.substr(0, 40) + " as " + c.type);
    // Encoding through httplib lets the body and type, spaces and quotes included, reach /answer
    // intact.
    const httplib::Params params{{"body", c.body}, {"type", c.type}};
    const std::string address =
        server.url("/answer?" + httplib::detail::params_to_query_str(params));
    EXPECT_EQ(downloadToFile(address, target("p.jpg").string()).result, c.expected);
    if (c.expected == DownloadResult::Saved) {
      EXPECT_EQ(contentOf(target("p.jpg")), c.body);
      fs::remove(target("p.jpg"));
    }
    EXPECT_TRUE(namesIn(folder.path()).empty());
  }
}

TEST_F(UrlDownloadTest, FolderOrFileThatCannotBeWrittenFails) {
  std::ofstream(target("plain")) << "a file, not a folder";
  // A missing folder, a plain file used as a folder, and a path ending in '/', which names the
  // folder itself.
  std::vector<std::string> paths = {
      target("no-such-folder/x.jpg").string(),
      target("plain/x.jpg").string(),
      folder.path().string() + "/",
  };
  // Permissions do not hold back the superuser.
  if (::geteuid() != 0) {
    fs::create_directory(target("read-only"));
    // Owner read and execute only, so the folder can be listed but not written into.
    fs::permissions(target("read-only"), fs::perms::owner_read | fs::perms::owner_exec);
    paths.push_back(target("read-only/x.jpg").string());
  }
  for (const auto& path : paths) {
    SCOPED_TRACE(path);
    EXPECT_EQ(downloadToFile(server.url("/pic/100"), path).result, DownloadResult::FileFailed);
  }
  // Longer than any name the file system takes.
  EXPECT_EQ(downloadToFile(server.url("/pic/100"), target(std::string(300, 'n')).string()).result,
            DownloadResult::BadName);
  if (fs::exists(target("read-only"))) {
    EXPECT_TRUE(fs::is_empty(target("read-only")));
  }
  fs::remove(target("read-only"));
  // Only "plain" may remain; read-only was removed after being checked empty.
  EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"plain"});
}

TEST_F(UrlDownloadTest, StalledServerFailsAtTheReceiveTimeOut) {
  const auto started = std::chrono::steady_clock::now();
  // Connect timeout 60 s, receive 1 s, one attempt. /stall sends nothing until the gate opens, so
  // the receive timeout ends the download well within 10 s.
  EXPECT_EQ(downloadToFile(server.url("/stall"), target("s.jpg").string(),
                           {.timeouts = {60s, 1s}, .mostAttempts = 1})
                .result,
            DownloadResult::TimedOut);
  EXPECT_LT(std::chrono::steady_clock::now() - started, 10s);
  EXPECT_TRUE(namesIn(folder.path()).empty());
}

// With a window of 1 s: a trickle of 100 bytes a second fails within it,
// a picture that keeps arriving at a real rate is saved however long it takes.
TEST_F(UrlDownloadTest, TrickleFailsButASteadyFlowArrivesWhole) {
  // The receive window is 1 s. 400 bytes at 100 bytes a second take about 4 s and fail. 100000
  // bytes take longer than 1 s in all yet keep arriving, so they are saved.
  const HttpTimeouts timeouts{.receive = 1s};
  const struct {
    std::string query;
    std::size_t bytes;
    DownloadResult expected;
  } cases[] = {
      {"?bytes=400&piece=10&every=100", 400, DownloadResult::TimedOut},
      {"?bytes=100000&piece=4000&every=100", 100000, DownloadResult::Saved},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.query);
    EXPECT_EQ(downloadToFile(server.url("/trickle" + c.query), target("t.jpg").string(),
                             {.timeouts = timeouts, .mostAttempts = 1})
                  .result,
              c.expected);
    if (c.expected == DownloadResult::Saved) {
      EXPECT_EQ(contentOf(target("t.jpg")), picture(c.bytes));
    } else {
      EXPECT_TRUE(namesIn(folder.path()).empty());
    }
    fs::remove(target("t.jpg"));
  }
}

// An endless body would otherwise fill the disk before anything failed.
TEST_F(UrlDownloadTest, PictureLargerThanTheBoundFailsAndLeavesNoFile) {
  // Exactly the bound is saved; one byte over fails with no file left.
  const std::uint64_t largest = 100000;
  const struct {
    std::size_t size;
    DownloadResult expected;
  } cases[] = {
      {100000, DownloadResult::Saved},
      {100001, DownloadResult::TooLarge},
      {1000000, DownloadResult::TooLarge},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    EXPECT_EQ(
        downloadToFile(server.url("/pic/" + std::to_string(c.size)), target("big.jpg").string(),
                       {.largestBytes = largest, .mostAttempts = 1})
            .result,
        c.expected);
    EXPECT_EQ(namesIn(folder.path()).size(), c.expected == DownloadResult::Saved ? 1u : 0u);
    fs::remove(target("big.jpg"));
  }
}

TEST_F(UrlDownloadTest, TenAtOnceAllArrive) {
  std::vector<std::thread> workers;
  // Preset to a value other than Saved, so a worker that never stores its result shows as a
  // failure.
  std::vector<DownloadResult> results(10, DownloadResult::ConnectionBroken);
  for (int i = 0; i < 10; ++i) {
    // Each worker writes only results[i], and join orders those writes before the checks.
    workers.emplace_back([this, i, &results] {
      results[i] = downloadToFile(server.url("/pic/" + std::to_string(20000 + i)),
                                  target(std::to_string(i) + ".jpg").string())
                       .result;
    });
  }
  for (auto& worker : workers) worker.join();
  for (int i = 0; i < 10; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(results[i], DownloadResult::Saved);
    EXPECT_EQ(contentOf(target(std::to_string(i) + ".jpg")), picture(20000 + i));
  }
}

// Abandoning is for the end of the program and cannot be undone, so it runs
// in a child process of its own.
TEST_F(UrlDownloadTest, AbandonedDownloadsLeaveNoPartialFile) {
  // The threadsafe style runs the child in a fresh process, because the fixture's server threads
  // already exist.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The child starts a download of /stall, waits until the handler is reached, then abandons. It
  // checks that the folder is empty, that a new download returns Abandoned, and that the folder is
  // still empty after the stall is released. It removes the folder by hand because _Exit skips
  // destructors.
  EXPECT_EXIT(
      {
        std::thread running(
            [this] { downloadToFile(server.url("/stall"), target("half.jpg").string()); });
        while (!stalled) std::this_thread::sleep_for(10ms);
        abandonDownloads();
        const bool clean = namesIn(folder.path()).empty();
        const bool refused =
            downloadToFile(server.url("/pic/10"), target("later.jpg").string()).result ==
            DownloadResult::Abandoned;
        gate.open();
        running.join();
        const bool stillClean = namesIn(folder.path()).empty();
        std::error_code ignored;
        fs::remove_all(folder.path(), ignored);
        // No destructors: the server's threads are still running.
        std::_Exit(clean && refused && stillClean ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace pixvane::platform
