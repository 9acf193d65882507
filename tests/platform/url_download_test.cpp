#include "platform/url_download.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "tests/platform/loopback_routes.h"
#include "tests/support/local_server.h"
#include "tests/support/temp_folder.h"

namespace pixvane::platform {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testsupport::Gate;
using testsupport::LocalServer;
using testsupport::picture;
using testsupport::serveBrokenBody;
using testsupport::TempFolder;

std::string contentOf(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream content;
  content << file.rdbuf();
  return content.str();
}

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
  ~UrlDownloadTest() override {
    gate.open();
    server.stop();
  }

  void SetUp() override {
    // A connection kept open for reuse would hold up the server's stop.
    server.routes().set_keep_alive_max_count(1);
    server.routes().Get(
        "/pic/(.*)", [this](const httplib::Request& request, httplib::Response& response) {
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
      gate.wait();
      response.set_content("late", "image/jpeg");
    });
    server.start();
  }

  fs::path target(const std::string& name) const { return folder.path() / name; }

  Gate gate;
  LocalServer server;
  TempFolder folder;
};

TEST_F(UrlDownloadTest, CompleteAnswerIsSavedByteForByteUnderItsName) {
  EXPECT_EQ(downloadToFile(server.url("/pic/150000"), target("a.jpg").string()),
            DownloadResult::Saved);
  EXPECT_EQ(contentOf(target("a.jpg")), picture(150000));
  EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"a.jpg"});
  // Permissions as any new file gets them, not those of a private temporary.
  std::ofstream(target("reference")) << "";
  EXPECT_EQ(fs::status(target("a.jpg")).permissions(),
            fs::status(target("reference")).permissions());
}

TEST_F(UrlDownloadTest, RedirectIsFollowedAndAnExistingFileReplaced) {
  std::ofstream(target("b.jpg")) << "old";
  EXPECT_EQ(downloadToFile(server.url("/moved"), target("b.jpg").string()), DownloadResult::Saved);
  EXPECT_EQ(contentOf(target("b.jpg")), picture(5000));
}

TEST_F(UrlDownloadTest, FailureLeavesNoFileBehind) {
  const std::string refused = [] {
    LocalServer closed;
    closed.start();
    return closed.url("/pic/10");
  }();
  const struct {
    std::string address;
    DownloadResult expected;
  } cases[] = {
      {server.url("/missing"), DownloadResult::ServerFailed},
      {server.url("/broken"), DownloadResult::NetworkFailed},
      {server.url("/to-file"), DownloadResult::NetworkFailed},
      {refused, DownloadResult::NetworkFailed},
      {"ftp://127.0.0.1/pic/10", DownloadResult::BadAddress},
      {"file:///etc/hostname", DownloadResult::BadAddress},
      {"", DownloadResult::BadAddress},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.address);
    EXPECT_EQ(downloadToFile(c.address, target("x.jpg").string()), c.expected);
    EXPECT_TRUE(namesIn(folder.path()).empty());
  }
}

TEST_F(UrlDownloadTest, FolderOrFileThatCannotBeWrittenFails) {
  std::ofstream(target("plain")) << "a file, not a folder";
  fs::create_directory(target("taken.jpg"));
  std::vector<std::string> paths = {
      target("no-such-folder/x.jpg").string(),
      target("plain/x.jpg").string(),
      target("taken.jpg").string(),
      folder.path().string() + "/",
  };
  // Permissions do not hold back the superuser.
  if (::geteuid() != 0) {
    fs::create_directory(target("read-only"));
    fs::permissions(target("read-only"), fs::perms::owner_read | fs::perms::owner_exec);
    paths.push_back(target("read-only/x.jpg").string());
  }
  for (const auto& path : paths) {
    SCOPED_TRACE(path);
    EXPECT_EQ(downloadToFile(server.url("/pic/100"), path), DownloadResult::FileFailed);
  }
  EXPECT_TRUE(fs::is_empty(target("taken.jpg")));
  if (fs::exists(target("read-only"))) {
    EXPECT_TRUE(fs::is_empty(target("read-only")));
  }
  fs::remove(target("read-only"));
  EXPECT_EQ(namesIn(folder.path()), (std::vector<std::string>{"plain", "taken.jpg"}));
}

TEST_F(UrlDownloadTest, StalledServerFailsAtTheReceiveTimeOut) {
  const auto started = std::chrono::steady_clock::now();
  EXPECT_EQ(downloadToFile(server.url("/stall"), target("s.jpg").string(), {60s, 1s}),
            DownloadResult::NetworkFailed);
  EXPECT_LT(std::chrono::steady_clock::now() - started, 10s);
  EXPECT_TRUE(namesIn(folder.path()).empty());
}

TEST_F(UrlDownloadTest, TenAtOnceAllArrive) {
  std::vector<std::thread> workers;
  std::vector<DownloadResult> results(10, DownloadResult::NetworkFailed);
  for (int i = 0; i < 10; ++i) {
    workers.emplace_back([this, i, &results] {
      results[i] = downloadToFile(server.url("/pic/" + std::to_string(20000 + i)),
                                  target(std::to_string(i) + ".jpg").string());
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
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        std::thread running(
            [this] { downloadToFile(server.url("/stall"), target("half.jpg").string()); });
        while (namesIn(folder.path()).empty()) std::this_thread::sleep_for(10ms);
        abandonDownloads();
        const bool clean = namesIn(folder.path()).empty();
        const bool refused = downloadToFile(server.url("/pic/10"), target("later.jpg").string()) ==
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
