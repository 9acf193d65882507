/*
 * Tests the batch download commands, downloadAll and downloadSelected, against a local HTTP server
 * whose routes act out each outcome: whole pictures, missing ones, refusals, cut connections, busy
 * answers, HTML error pages, redirects to local files, files that appear mid-download, and held or
 * slow answers. The fixture scripts the message boxes, the folder dialog and the context menu
 * through one toolkit responder. Each message box also snapshots the progress bar and buttons.
 * Server handlers run on server threads and share counters and switches with the test under
 * serverLock, and serverChanged wakes held requests. Results are checked by listing the chosen
 * folder and recognising each file's bytes with describe.
 */
#include "download/batch_download.h"

#include <gtest/gtest.h>

#include <QTimer>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/worker_pool.h"
#include "platform/encoding.h"
#include "tests/support/local_server.h"
#include "tests/support/recording_opener.h"
#include "tests/support/temp_folder.h"
#include "tests/support/window_test.h"
#include "toolkit/testing.h"

namespace pixvane::download {
namespace {

namespace fs = std::filesystem;
using toolkit::ControlRef;
// Name -> described content (see describe), "<folder>" or "<link>".
using Entries = std::map<std::string, std::string>;

// Bounds every wait on or by the server, so a download that never finishes fails the test after
// two seconds instead of hanging it.
constexpr auto kServerPatience = std::chrono::seconds(2);
// The buttons of a closing message beside OK.
const std::vector<std::string> kOpen = {"打开文件夹"};
// Offered alone when the folder holds no picture of this download; when any pass saved one, the
// open button joins it.
const std::vector<std::string> kRetry = {"重试失败的图片"};
const std::vector<std::string> kRetryOrOpen = {"重试失败的图片", "打开文件夹"};
// A refused connection is retried, so its line in the details carries the attempt count.
const std::string kRefused = "http://127.0.0.1:1/refused.jpg";  // nothing listens there

// Distinct, reproducible bytes for every path, a few pieces long, that
// start with the path.
std::string pictureBytes(const std::string& path) {
  // Starts with the path and a line break, then appends the decimal current size until 40000 bytes
  // are reached. For "/p", the string "/p\n" has size 3, so "3" is appended, then "4", and so on.
  // Since the result depends only on the path, describe can rebuild it and tell which picture a
  // file holds.
  std::string bytes = path + "\n";
  while (bytes.size() < 40000) bytes += std::to_string(bytes.size());
  return bytes;
}

// A file's content as a failure message can show it: the path of the picture
// it holds whole, or else its bytes when they are few.
std::string describe(const std::string& content) {
  // With no line break, find returns npos and the whole content is taken as the candidate path. A
  // tiny route body is just its path, so it fails the rebuild and is shown as itself by the size
  // test.
  const std::string path = content.substr(0, content.find('\n'));
  if (content == pictureBytes(path)) return "picture " + path;
  if (content.size() < 100) return content;
  return "<" + std::to_string(content.size()) + " other bytes>";
}

std::string readFile(const fs::path& path) {
  // Binary mode keeps the bytes exactly as written, so the comparison with pictureBytes is byte
  // for byte.
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Looks at one level only. The link test comes first because is_directory follows links, and a
// dangling link would otherwise be read as an empty file.
Entries entriesIn(const fs::path& folder) {
  Entries entries;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (entry.is_symlink()) {
      entries[name] = "<link>";
    } else if (entry.is_directory()) {
      entries[name] = "<folder>";
    } else {
      entries[name] = describe(readFile(entry.path()));
    }
  }
  return entries;
}

// What the window showed when a message box came up.
struct AtMessage {
  std::int64_t position, maximum;
  bool buttonsDisabled;
};

class BatchDownloadTest : public testsupport::WindowTest {
 protected:
  // The responder answers every modal request of the code under test; without it a message box or
  // dialog would block the test.
  void SetUp() override {
    WindowTest::SetUp();
    toolkit::testing::Responder responder;
    // Each message is recorded with the window snapshot, and then answered with the button
    // messageChoice picks from the shown message.
    responder.message = [this](const toolkit::testing::MessageRequest& box) {
      atMessages.push_back({c.progressBar.position(), c.progressBar.maximum(), buttonsDisabled()});
      messages.push_back(testsupport::shownMessage(box));
      return testsupport::pressedIn(messages.back(), messageChoice);
    };
    // Answers are taken first in, first out. When none is left, an empty Text is returned, which
    // the command treats as a cancelled dialog.
    responder.folder = [this](const toolkit::Text& title) {
      folderTitles.push_back(platform::utf8FromText(title));
      if (folderAnswers.empty()) return toolkit::Text();
      const std::string answer = folderAnswers.front();
      folderAnswers.erase(folderAnswers.begin());
      return platform::textFromUtf8(answer);
    };
    responder.menu = [this](const std::vector<ControlRef>& items) {
      // An empty ControlRef means no menu item was chosen.
      return menuChoice ? menuChoice(items) : ControlRef{};
    };
    toolkit::testing::setResponder(std::move(responder));

    // A small answer goes out in two writes, and the client holds back its
    // acknowledgement of the first for 40 ms: without this, runs of thousands
    // of pictures would mostly wait on that.
    server.routes().set_tcp_nodelay(true);
    // The logger runs on server threads after each answer, so the path list is guarded; tests
    // count attempts per picture from it.
    server.routes().set_logger([this](const httplib::Request& request, const httplib::Response&) {
      const std::lock_guard lock(serverLock);
      requested.push_back(request.path);
    });
    // Any byte after "/pic/", line breaks included.
    server.routes().Get(R"(/pic/[\s\S]+)",
                        [](const httplib::Request& request, httplib::Response& response) {
                          // The body mirrors the path as the server received it, so a saved file
                          // reveals which address it came from.
                          response.set_content(pictureBytes(request.path), "image/jpeg");
                        });
    server.routes().Get(R"(/missing/.+)", [](const httplib::Request&, httplib::Response& response) {
      response.status = 404;
      response.set_content("no such picture", "text/html");
    });
    // A few bytes, its path, for runs of thousands of pictures.
    server.routes().Get(R"(/tiny/.+)",
                        [](const httplib::Request& request, httplib::Response& response) {
                          response.set_content(request.path, "image/jpeg");
                        });
    // Busy for the first <fails> requests for its path, then the picture.
    server.routes().Get(R"(/unavailable/(\d+)/.+)", [this](const httplib::Request& request,
                                                           httplib::Response& response) {
      {
        const std::lock_guard lock(serverLock);
        // Arrivals are counted per path. The first N, where N is the number in the path, get 503
        // with a zero Retry-After, so retries do not wait. For "/unavailable/3/last.jpg", arrivals
        // 1 to 3 are busy and the fourth gets the picture; with 99, every attempt is busy.
        if (++unavailableArrivals[request.path] <= std::stoi(request.matches[1].str())) {
          response.status = 503;
          response.set_header("Retry-After", "0");
          return;
        }
      }
      response.set_content(pictureBytes(request.path), "image/jpeg");
    });
    // The error page of a server that answers every address with 200.
    server.routes().Get(R"(/page/.+)", [](const httplib::Request&, httplib::Response& response) {
      // Status 200 with an image type but an HTML body, so only the content can show that it is no
      // picture.
      response.set_content("<!DOCTYPE html><title>Not found</title>", "image/jpeg");
    });
    // Sends half of what it announces, then drops the connection.
    server.routes().Get(R"(/cut/.+)", [](const httplib::Request&, httplib::Response& response) {
      // Announces 80000 bytes. At offset 0 it writes 40000 bytes; at offset 40000 it returns
      // false, which ends the connection short of the announced length.
      response.set_content_provider(80000, "image/jpeg",
                                    [](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                      if (offset >= 40000) return false;
                                      const std::string half(40000, 'h');
                                      return sink.write(half.data(), half.size());
                                    });
    });
    server.routes().Get(R"(/to-file/.+)", [](const httplib::Request&, httplib::Response& response) {
      // Points the client at a local file; following it must fail only this picture.
      response.set_redirect("file:///etc/hostname");
    });
    // Another program saves a file of the picture's name into the folder
    // while the picture is on its way.
    server.routes().Get(R"(/appear/(.+))",
                        [this](const httplib::Request& request, httplib::Response& response) {
                          {
                            const std::lock_guard lock(serverLock);
                            // The file is written only if absent, so later attempts for the same
                            // picture leave the first copy alone. It exists before the answer is
                            // sent, so the name is taken by the time the picture arrives.
                            const fs::path path = appearIn / request.matches[1].str();
                            if (!fs::exists(path)) std::ofstream(path) << "the user's own";
                          }
                          response.set_content(pictureBytes(request.path), "image/jpeg");
                        });
    // Fails until the test mends it, with a status that asks for no retry.
    server.routes().Get(R"(/flaky/.+)",
                        [this](const httplib::Request& request, httplib::Response& response) {
                          const std::lock_guard lock(serverLock);
                          // 410 is not retried, so each pass asks once per picture until mended is
                          // set.
                          if (!mended) {
                            response.status = 410;
                            return;
                          }
                          response.set_content(pictureBytes(request.path), "image/jpeg");
                        });
    // Answers only when `heldUntil` says so, so that requests overlap.
    server.routes().Get(
        R"(/held/.+)", [this](const httplib::Request& request, httplib::Response& response) {
          std::unique_lock lock(serverLock);
          // The count and notify let a test thread wait until the requests are parked here.
          ++heldArrivals;
          serverChanged.notify_all();
          // Each parked request rechecks heldUntil with the arrival count when woken. With a
          // threshold of n, every request waits until the nth arrives, so all n are in flight
          // together. After kServerPatience a request answers anyway, so a wrong count slows a
          // test down but never hangs it.
          serverChanged.wait_for(lock, kServerPatience, [this] { return heldUntil(heldArrivals); });
          response.set_content(pictureBytes(request.path), "image/jpeg");
        });
    // Trickles for a few seconds, so that a stop lands while it sends.
    server.routes().Get(R"(/slow/.+)",
                        [this](const httplib::Request&, httplib::Response& response) {
                          {
                            const std::lock_guard lock(serverLock);
                            // Counted at arrival, so stopWhenSlow knows a slow picture is under
                            // way before any byte is sent.
                            ++slowArrivals;
                          }
                          // Sends 1000-byte pieces 20 ms apart and ends at 250000 bytes: 250
                          // pieces, about five seconds, long enough for a stop to land
                          // mid-transfer.
                          response.set_chunked_content_provider(
                              "image/jpeg", [](std::size_t offset, httplib::DataSink& sink) {
                                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                                if (offset >= 1000 * 250) {
                                  sink.done();
                                  return true;
                                }
                                const std::string piece(1000, 's');
                                return sink.write(piece.data(), piece.size());
                              });
                        });
    server.start();
  }

  // Runs `stop` once both pictures of `folder` are saved and a slow one is
  // on its way.
  void stopWhenSlow(const fs::path& folder, std::function<void()> stop) {
    // The zero-delay timer runs from the event loop once the download command is running, so the
    // wait and the stop happen while pictures are in flight.
    QTimer::singleShot(0, [this, folder, stop] {
      // Polls every 5 ms until the deadline. The stop runs even when readiness was never reached,
      // so a failed expectation still ends the download.
      const auto ready = [&] {
        const std::lock_guard lock(serverLock);
        return slowArrivals > 0 && fs::exists(folder / "1.jpg") && fs::exists(folder / "2.jpg");
      };
      const auto deadline = std::chrono::steady_clock::now() + kServerPatience;
      while (!ready() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
      EXPECT_TRUE(ready());
      stop();
    });
  }

  // This and buttonsEnabled are not opposites: with the three buttons in a mixed state, both
  // return false.
  bool buttonsDisabled() const {
    return !c.listPicturesButton.isEnabled() && !c.downloadSelectedButton.isEnabled() &&
           !c.downloadAllButton.isEnabled();
  }
  bool buttonsEnabled() const {
    return c.listPicturesButton.isEnabled() && c.downloadSelectedButton.isEnabled() &&
           c.downloadAllButton.isEnabled();
  }

  // The picture records and one checked or unchecked cell each, with the
  // buttons as a listing leaves them.
  void listPictures(const std::vector<std::string>& addresses,
                    const std::vector<bool>& checked = {}) {
    // Records are appended, so a test that lists more than once clears pictureFullUrls first.
    // Cells are made only when checked is given, each a clone of the template checkbox.
    for (const auto& address : addresses)
      state->pictureFullUrls.push_back(platform::textFromUtf8(address));
    for (const bool isChecked : checked) {
      const toolkit::CheckBox box = toolkit::clone(c.cellCheckBox);
      box.setChecked(isChecked);
      state->cellCheckBoxes.push_back(box);
    }
    for (const toolkit::Button& button :
         {c.listPicturesButton, c.downloadSelectedButton, c.downloadAllButton}) {
      button.setEnabled(true);
    }
  }

  // Checks what every finished download shows, and returns its message.
  std::string finishedMessage() {
    // Expects exactly one message. The snapshot must show a full bar at the queue length with the
    // buttons disabled, and afterwards the bar is back at 0 with the buttons enabled and one
    // folder dialog shown.
    EXPECT_EQ(messages.size(), 1u);
    if (messages.size() != 1u) return {};
    // The queue length is the number of pictures this pass handled, and so the bar's expected
    // maximum.
    const auto queued = static_cast<std::int64_t>(state->downloadQueue.size());
    EXPECT_EQ(messages[0].caption, "提示");
    // The warning icon whenever a picture is missing, and so named in the details.
    EXPECT_EQ(messages[0].icon,
              messages[0].details.empty() ? toolkit::Icon::Information : toolkit::Icon::Warning);
    EXPECT_EQ(atMessages[0].position, queued);
    EXPECT_EQ(atMessages[0].maximum, queued);
    EXPECT_TRUE(atMessages[0].buttonsDisabled);
    EXPECT_EQ(c.progressBar.position(), 0);
    EXPECT_TRUE(buttonsEnabled());
    EXPECT_EQ(folderTitles, std::vector<std::string>{"选择保存路径"});
    return messages[0].text;
  }

  // Clears only what each command records. folderAnswers, messageChoice, menuChoice and the state
  // are left as they were.
  void restart() {
    messages.clear();
    atMessages.clear();
    folderTitles.clear();
  }

  std::vector<std::string> requestedPaths() {
    // Returns a copy, so the caller can sort it without holding the lock.
    const std::lock_guard lock(serverLock);
    return requested;
  }

  std::mutex serverLock;
  std::condition_variable serverChanged;
  std::vector<std::string> requested;                                      // under serverLock
  int heldArrivals = 0;                                                    // under serverLock
  int slowArrivals = 0;                                                    // under serverLock
  // The default lets held requests answer at once unless a test sets a threshold.
  std::function<bool(int arrivals)> heldUntil = [](int) { return true; };  // under serverLock
  fs::path appearIn;                                                       // under serverLock
  bool mended = false;                                                     // under serverLock
  std::map<std::string, int> unavailableArrivals;                          // under serverLock
  testsupport::LocalServer server;

  const core::Controls& c = controls;
  std::vector<AtMessage> atMessages;
  std::vector<std::string> folderTitles;
};

TEST_F(BatchDownloadTest, SavesEveryPictureUnderItsName) {
  // The folder string is kept exactly as the dialog gave it, trailing slash included, and the
  // names are saved the same either way.
  for (const bool trailingSlash : {false, true}) {
    SCOPED_TRACE(trailingSlash);
    restart();
    testsupport::TempFolder folder;
    const std::string answer = folder.path().string() + (trailingSlash ? "/" : "");
    folderAnswers = {answer};
    state->pictureFullUrls.clear();
    listPictures(
        {server.url("/pic/a/one.jpg"), server.url("/pic/b/two.png"), server.url("/pic/three")});

    downloadAll(*state, c);

    EXPECT_EQ(finishedMessage(), "已成功下载3张图片。");
    EXPECT_EQ(messages[0].buttons, kOpen);
    EXPECT_EQ(entriesIn(folder.path()), (Entries{{"one.jpg", "picture /pic/a/one.jpg"},
                                                 {"two.png", "picture /pic/b/two.png"},
                                                 {"three", "picture /pic/three"}}));
    // The queue holds one-based positions in the listing.
    EXPECT_EQ(state->downloadQueue, (std::vector<std::int32_t>{1, 2, 3}));
    EXPECT_EQ(state->saveFolder, platform::textFromUtf8(answer));
  }
}

// Each case holds its requests at the server until all have arrived, so the names are chosen while
// every picture is pending, and checks that the entries already there stay untouched.
TEST_F(BatchDownloadTest, TakenNamesGetTheNextNumber) {
  enum class Kind { File, Folder, DanglingLink };
  const struct {
    const char* title;
    std::vector<std::string> paths;  // all held until every one has arrived
    std::map<std::string, Kind> existing;
    std::set<std::string> saved;  // the new names
  } cases[] = {
      {"two pictures, one name", {"/held/a/x.jpg", "/held/b/x.jpg"}, {}, {"x.jpg", "x(1).jpg"}},
      {"taken by a file",
       {"/held/a/x.jpg", "/held/b/x.jpg"},
       {{"x.jpg", Kind::File}},
       {"x(1).jpg", "x(2).jpg"}},
      {"numbers built from the plain name",
       {"/held/a/x.jpg"},
       {{"x.jpg", Kind::File}, {"x(1).jpg", Kind::File}, {"x(1)(1).jpg", Kind::File}},
       {"x(2).jpg"}},
      {"taken by a folder", {"/held/a/x.jpg"}, {{"x.jpg", Kind::Folder}}, {"x(1).jpg"}},
      {"taken by a dangling link",
       {"/held/a/x.jpg"},
       {{"x.jpg", Kind::DanglingLink}},
       {"x(1).jpg"}},
      {"before the first dot", {"/held/a/a.b.jpg"}, {{"a.b.jpg", Kind::File}}, {"a(1).b.jpg"}},
      {"no dot", {"/held/a/noext"}, {{"noext", Kind::File}}, {"noext(1)"}},
      {"a hidden name made visible", {"/held/a/.x.jpg"}, {{"_x.jpg", Kind::File}}, {"_x(1).jpg"}},
  };
  // Each case gets a fresh folder and resets heldArrivals under the lock, since the count is
  // shared with the server threads.
  for (const auto& t : cases) {
    SCOPED_TRACE(t.title);
    restart();
    testsupport::TempFolder folder;
    Entries before;
    for (const auto& [name, kind] : t.existing) {
      const fs::path path = folder.path() / name;
      if (kind == Kind::File) {
        std::ofstream(path) << "earlier";
        before[name] = "earlier";
      } else if (kind == Kind::Folder) {
        fs::create_directory(path);
        before[name] = "<folder>";
      } else {
        fs::create_symlink(folder.path() / "nowhere", path);
        before[name] = "<link>";
      }
    }
    {
      const std::lock_guard lock(serverLock);
      heldArrivals = 0;
      const int expected = static_cast<int>(t.paths.size());
      // For two paths, both requests park until the second arrives.
      heldUntil = [expected](int arrivals) { return arrivals >= expected; };
    }
    folderAnswers = {folder.path().string()};
    state->pictureFullUrls.clear();
    std::vector<std::string> addresses;
    for (const auto& path : t.paths) addresses.push_back(server.url(path));
    listPictures(addresses);

    downloadAll(*state, c);

    EXPECT_EQ(finishedMessage(), "已成功下载" + std::to_string(t.paths.size()) + "张图片。");
    Entries after = entriesIn(folder.path());
    // Entries present before must keep their content. What remains after they are removed is
    // exactly what the download created.
    for (const auto& [name, content] : before) {
      EXPECT_EQ(after[name], content) << name;
      after.erase(name);
    }
    std::set<std::string> savedNames, savedContents, expectedContents;
    for (const auto& [name, content] : after) {
      savedNames.insert(name);
      savedContents.insert(content);
    }
    // Names are compared as a set, since which held picture gets the plain name depends on which
    // finishes first.
    for (const auto& path : t.paths) expectedContents.insert("picture " + path);
    EXPECT_EQ(savedNames, t.saved);
    EXPECT_EQ(savedContents, expectedContents);
  }
}

// A server must not plant a login script in a home folder, nor names that
// break lines.
TEST_F(BatchDownloadTest, HiddenAndControlNamesAreSavedVisibly) {
  testsupport::TempFolder folder;
  folderAnswers = {folder.path().string()};
  // The second address puts CR and LF into the file name. The pic route's regex accepts them.
  listPictures({server.url("/pic/.bash_profile"), server.url("/pic/a\r\nb.jpg")});

  downloadAll(*state, c);

  EXPECT_EQ(finishedMessage(), "已成功下载2张图片。");
  // A leading dot and each line-break byte are saved as an underscore.
  const std::map<std::string, std::string> saved = {{"_bash_profile", "/pic/.bash_profile"},
                                                    {"a__b.jpg", "/pic/a\r\nb.jpg"}};
  EXPECT_EQ(entriesIn(folder.path()).size(), saved.size());
  for (const auto& [name, path] : saved) {
    EXPECT_EQ(readFile(folder.path() / name), pictureBytes(path)) << name;
  }
}

// In each case downloadSelected fills the first folder and downloadAll, on the same records and
// cells, fills the second. The two folder answers are consumed in that order.
TEST_F(BatchDownloadTest, SelectedQueuesTheCheckedCellsAndAllIgnoresThem) {
  const struct {
    std::vector<bool> checked;
    std::vector<std::int32_t> selected;
  } cases[] = {
      {{true, true, true, true}, {1, 2, 3, 4}},
      {{false, true, false, true}, {2, 4}},
      {{true, false, false, false}, {1}},
  };
  for (const auto& t : cases) {
    // The cases are traced by the expected queue, the one-based positions of the checked cells.
    SCOPED_TRACE(testing::PrintToString(t.selected));
    restart();
    state->pictureFullUrls.clear();
    state->cellCheckBoxes.clear();
    listPictures({server.url("/pic/1.jpg"), server.url("/pic/2.jpg"), server.url("/pic/3.jpg"),
                  server.url("/pic/4.jpg")},
                 t.checked);
    testsupport::TempFolder selectedFolder, allFolder;
    folderAnswers = {selectedFolder.path().string(), allFolder.path().string()};

    downloadSelected(*state, c);
    EXPECT_EQ(finishedMessage(), "已成功下载" + std::to_string(t.selected.size()) + "张图片。");
    EXPECT_EQ(state->downloadQueue, t.selected);
    Entries expected;
    for (const auto n : t.selected) {
      expected[std::to_string(n) + ".jpg"] = "picture /pic/" + std::to_string(n) + ".jpg";
    }
    EXPECT_EQ(entriesIn(selectedFolder.path()), expected);

    restart();
    downloadAll(*state, c);
    EXPECT_EQ(finishedMessage(), "已成功下载4张图片。");
    EXPECT_EQ(state->downloadQueue, (std::vector<std::int32_t>{1, 2, 3, 4}));
    EXPECT_EQ(entriesIn(allFolder.path()).size(), 4u);
  }
}

TEST_F(BatchDownloadTest, StopsBeforeDownloading) {
  using Command = void (*)(core::AppState&, const core::Controls&);
  // Each case stops at an early check. Only the cancelled-dialog cases reach the folder dialog,
  // and only they disable the buttons before their message.
  const struct {
    const char* title;
    Command command;
    bool pictures, anyChecked, folderChosen;
    std::string message;
    bool askedForFolder;
  } cases[] = {
      {"nothing listed, all", downloadAll, false, false, true, "没有可以下载的图片", false},
      {"nothing listed, selected", downloadSelected, false, true, true, "没有可以下载的图片",
       false},
      {"nothing checked", downloadSelected, true, false, true, "没有选中的图片！", false},
      {"dialog cancelled, all", downloadAll, true, false, false, "没有选择保存路径！", true},
      {"dialog cancelled, selected", downloadSelected, true, true, false, "没有选择保存路径！",
       true},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(t.title);
    restart();
    state->pictureFullUrls.clear();
    state->cellCheckBoxes.clear();
    // The first cell is always unchecked, so anyChecked rests on the second alone. Records are
    // cleared afterwards for the nothing-listed cases, which keeps the cells but leaves no
    // picture.
    listPictures({server.url("/pic/1.jpg"), server.url("/pic/2.jpg")}, {false, t.anyChecked});
    if (!t.pictures) state->pictureFullUrls.clear();
    testsupport::TempFolder folder;
    folderAnswers.clear();
    if (t.folderChosen) folderAnswers = {folder.path().string()};

    t.command(*state, c);

    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, t.message);
    EXPECT_EQ(messages[0].caption, "提示");
    EXPECT_EQ(atMessages[0].buttonsDisabled, t.askedForFolder);
    EXPECT_EQ(folderTitles.size(), t.askedForFolder ? 1u : 0u);
    EXPECT_TRUE(buttonsEnabled());
    EXPECT_EQ(c.progressBar.position(), 0);
    EXPECT_TRUE(fs::is_empty(folder.path()));
  }
  // Checked once for all cases: no early stop may send any request.
  EXPECT_TRUE(requestedPaths().empty());
}

// Each picture not saved is named in the details with what really happened.
TEST_F(BatchDownloadTest, FailuresAreCountedExplainedAndLeaveNoFile) {
  // "a-file" is a plain file that stands where a folder is expected. "gone" is never created.
  testsupport::TempFolder root;
  std::ofstream(root.path() / "a-file") << "not a folder";
  const struct {
    const char* title;
    std::vector<std::string> addresses;
    std::string folder;  // in root
    std::string message;
    std::string details;
    Entries saved;
  } cases[] = {
      {"server, connection and names",
       {server.url("/pic/ok.jpg"), server.url("/missing/gone.jpg"), kRefused,
        server.url("/cut/half.jpg"), server.url("/pic/.."), server.url("/pic/."),
        server.url("/pic/"), server.url("/page/error.jpg")},
       "writable",
       "已成功下载1张图片，7张图片下载失败。",
       "(2)gone.jpg：服务器返回404\n"
       "(3)refused.jpg：无法连接服务器（已尝试4次）\n"
       "(4)half.jpg：连接被断开（已尝试4次）\n"
       "(5)..：文件名无效\n"
       "(6).：文件名无效\n"
       "(7)：文件名无效\n"
       "(8)error.jpg：服务器返回了网页而不是图片",
       {{"ok.jpg", "picture /pic/ok.jpg"}}},
      {"folder is a file",
       {server.url("/pic/a.jpg"), server.url("/pic/b.jpg")},
       "a-file",
       "已成功下载0张图片，2张图片下载失败。",
       "(1)a.jpg：无法写入文件夹\n(2)b.jpg：无法写入文件夹",
       {}},
      {"folder is gone",
       {server.url("/pic/a.jpg")},
       "gone",
       "已成功下载0张图片，1张图片下载失败。",
       "(1)a.jpg：无法写入文件夹",
       {}},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(t.title);
    restart();
    const fs::path folder = root.path() / t.folder;
    // Only the writable case creates its folder; the others must fail at saving without creating
    // one.
    if (t.folder == "writable") fs::create_directory(folder);
    folderAnswers = {folder.string()};
    state->pictureFullUrls.clear();
    listPictures(t.addresses);

    downloadAll(*state, c);

    EXPECT_EQ(finishedMessage(), t.message);
    EXPECT_EQ(messages[0].details, t.details);
    // The open button is expected only when the folder ends up holding a saved picture.
    EXPECT_EQ(messages[0].buttons, t.saved.empty() ? kRetry : kRetryOrOpen);
    if (fs::is_directory(folder)) {
      EXPECT_EQ(entriesIn(folder), t.saved);
    }
  }
  // Nothing was written outside the chosen folders, and neither "gone" nor anything from the dot
  // names appeared in root.
  EXPECT_EQ(entriesIn(root.path()),
            (Entries{{"a-file", "not a folder"}, {"writable", "<folder>"}}));
}

// Each retry takes exactly the pictures still missing, into the same folder,
// and offers itself again while any is left.
TEST_F(BatchDownloadTest, RetryTakesOnlyThePicturesNotSaved) {
  testsupport::TempFolder folder;
  folderAnswers = {folder.path().string()};
  listPictures({server.url("/pic/1.jpg"), server.url("/flaky/2.jpg"), server.url("/pic/3.jpg"),
                server.url("/flaky/4.jpg")});
  // Retry is chosen at every message. While the second message is up, the flaky route is mended,
  // so the first pass fails 2 of 4, the second pass fails the same 2, and the third saves them.
  messageChoice = [this](const testsupport::ShownMessage&) {
    const std::lock_guard lock(serverLock);
    if (messages.size() == 2) mended = true;
    return "重试失败的图片";
  };

  downloadAll(*state, c);

  const std::string failedTwice = "(2)2.jpg：服务器返回410\n(4)4.jpg：服务器返回410";
  ASSERT_EQ(messages.size(), 3u);
  EXPECT_EQ(messages[0].text, "已成功下载2张图片，2张图片下载失败。");
  EXPECT_EQ(messages[0].details, failedTwice);
  EXPECT_EQ(messages[1].text, "已成功下载0张图片，2张图片下载失败。");
  EXPECT_EQ(messages[1].details, failedTwice);
  // The folder holds pictures of this download from the first pass on.
  EXPECT_EQ(messages[1].buttons, kRetryOrOpen);
  EXPECT_EQ(messages[2].text, "已成功下载2张图片。");
  EXPECT_EQ(messages[2].details, "");
  EXPECT_EQ(messages[2].buttons, kOpen);
  // The first pass queues all four pictures; each retry queues only the two still missing.
  for (std::size_t n = 0; n < 3; ++n) {
    const std::int64_t queued = n == 0 ? 4 : 2;
    EXPECT_EQ(atMessages[n].position, queued);
    EXPECT_EQ(atMessages[n].maximum, queued);
    EXPECT_TRUE(atMessages[n].buttonsDisabled);
  }
  // Retries reuse the first folder without asking again.
  EXPECT_EQ(folderTitles, std::vector<std::string>{"选择保存路径"});
  EXPECT_EQ(entriesIn(folder.path()), (Entries{{"1.jpg", "picture /pic/1.jpg"},
                                               {"2.jpg", "picture /flaky/2.jpg"},
                                               {"3.jpg", "picture /pic/3.jpg"},
                                               {"4.jpg", "picture /flaky/4.jpg"}}));
  std::vector<std::string> requests = requestedPaths();
  std::sort(requests.begin(), requests.end());
  // 410 is never retried, so each flaky picture is asked once per pass, three times in all, and
  // the pictures saved at first are never asked again.
  EXPECT_EQ(requests, (std::vector<std::string>{"/flaky/2.jpg", "/flaky/2.jpg", "/flaky/2.jpg",
                                                "/flaky/4.jpg", "/flaky/4.jpg", "/flaky/4.jpg",
                                                "/pic/1.jpg", "/pic/3.jpg"}));
  EXPECT_TRUE(buttonsEnabled());
  EXPECT_EQ(c.progressBar.position(), 0);
}

// The folder goes to the desktop's opener as the dialog gave it, and the
// message closes without a retry.
TEST_F(BatchDownloadTest, OpenFolderHandsTheFolderToTheOpener) {
  // The opener records what it is handed instead of opening a window.
  const testsupport::RecordingOpener opener;
  testsupport::TempFolder root;
  // A space and non-ASCII characters check that the path reaches the opener unchanged.
  const fs::path folder = root.path() / "保存的 图片";
  fs::create_directory(folder);
  folderAnswers = {folder.string()};
  listPictures({server.url("/pic/1.jpg"), server.url("/missing/2.jpg")});
  messageChoice = [](const testsupport::ShownMessage&) { return "打开文件夹"; };

  downloadAll(*state, c);

  EXPECT_EQ(finishedMessage(), "已成功下载1张图片，1张图片下载失败。");
  EXPECT_EQ(messages[0].buttons, kRetryOrOpen);
  EXPECT_EQ(opener.argument(), folder.string());
  EXPECT_EQ(entriesIn(folder), (Entries{{"1.jpg", "picture /pic/1.jpg"}}));
}

// A refused redirect used to spoil the worker's connection handle, and with
// it every later picture of that worker.
TEST_F(BatchDownloadTest, RefusedRedirectFailsOnlyItsOwnPicture) {
  testsupport::TempFolder folder;
  folderAnswers = {folder.path().string()};
  std::vector<std::string> addresses = {server.url("/to-file/first.jpg")};
  Entries expected;
  // 29 ordinary pictures after the redirect, enough that each worker gets more after the failure.
  for (int n = 1; n < 30; ++n) {
    const std::string path = "/pic/" + std::to_string(n) + ".jpg";
    addresses.push_back(server.url(path));
    expected[std::to_string(n) + ".jpg"] = "picture " + path;
  }
  listPictures(addresses);

  downloadAll(*state, c);

  EXPECT_EQ(finishedMessage(), "已成功下载29张图片，1张图片下载失败。");
  EXPECT_EQ(entriesIn(folder.path()), expected);
}

// The name was free when the picture was asked for; the file that took it
// meanwhile stays, and the picture takes the next number.
TEST_F(BatchDownloadTest, FileThatAppearsDuringTheDownloadIsNeverReplaced) {
  testsupport::TempFolder folder;
  {
    const std::lock_guard lock(serverLock);
    // Set under the lock, since the appear route reads it on a server thread.
    appearIn = folder.path();
  }
  folderAnswers = {folder.path().string()};
  listPictures({server.url("/appear/victim.jpg")});

  downloadAll(*state, c);

  EXPECT_EQ(finishedMessage(), "已成功下载1张图片。");
  EXPECT_EQ(entriesIn(folder.path()), (Entries{{"victim.jpg", "the user's own"},
                                               {"victim(1).jpg", "picture /appear/victim.jpg"}}));
}

// Two pictures saved, ten aborted at the server and two never begun.
TEST_F(BatchDownloadTest, StopEndsTheDownloadAndKeepsWhatWasSaved) {
  // Two ways to stop are tried: Escape on the grid scroll bar, and the stop item of the grid
  // page's context menu.
  const ControlRef stopItem = toolkit::findControl("StopItem");
  const ControlRef scrollBar = c.gridScrollBar.ref();
  const ControlRef gridPage = c.gridPage.ref();
  const struct {
    const char* title;
    std::function<void()> stop;
  } cases[] = {
      {"Esc", [scrollBar] { toolkit::testing::pressKey(scrollBar, toolkit::Key::Escape); }},
      {"menu", [gridPage] { toolkit::testing::releaseRight(gridPage); }},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(t.title);
    restart();
    {
      const std::lock_guard lock(serverLock);
      slowArrivals = 0;
    }
    testsupport::TempFolder folder;
    folderAnswers = {folder.path().string()};
    std::vector<std::string> addresses = {server.url("/pic/1.jpg"), server.url("/pic/2.jpg")};
    // Twelve slow pictures keep the workers busy; the stop lands after the two quick ones are
    // saved.
    for (int n = 1; n <= 12; ++n) addresses.push_back(server.url("/slow/" + std::to_string(n)));
    state->pictureFullUrls.clear();
    listPictures(addresses);
    bool offered = false;
    // offered records whether the stop item was last in the menu and enabled when the menu came
    // up; it stays false when the menu is never shown.
    menuChoice = [&](const std::vector<ControlRef>& items) {
      offered = !items.empty() && items.back() == stopItem && c.stopItem.isEnabled();
      return stopItem;
    };
    stopWhenSlow(folder.path(), t.stop);

    downloadAll(*state, c);

    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "下载已停止：已成功下载2张图片，0张图片下载失败，12张图片未下载。");
    std::string details;
    for (int n = 1; n <= 12; ++n) {
      // Stopped pictures are numbered by their position in the queue, so picture n of the slow
      // ones is line n + 2, and lines are joined with line breaks without one after the last.
      details +=
          "(" + std::to_string(n + 2) + ")" + std::to_string(n) + "：已停止" + (n < 12 ? "\n" : "");
    }
    EXPECT_EQ(messages[0].details, details);
    EXPECT_EQ(messages[0].icon, toolkit::Icon::Warning);
    EXPECT_EQ(messages[0].buttons, (std::vector<std::string>{"继续下载", "打开文件夹"}));
    // The bar stands at the two pictures dealt with.
    EXPECT_EQ(atMessages[0].position, 2);
    EXPECT_EQ(atMessages[0].maximum, 14);
    EXPECT_EQ(entriesIn(folder.path()),
              (Entries{{"1.jpg", "picture /pic/1.jpg"}, {"2.jpg", "picture /pic/2.jpg"}}));
    // Only the menu case shows the menu.
    EXPECT_EQ(offered, std::string(t.title) == "menu");
    // Once the download ends, the stop item is disabled again.
    EXPECT_FALSE(c.stopItem.isEnabled());
    EXPECT_TRUE(buttonsEnabled());
  }
}

TEST_F(BatchDownloadTest, StopOutsideADownloadDoesNothing) {
  testsupport::TempFolder folder;
  folderAnswers = {folder.path().string()};
  listPictures({server.url("/pic/1.jpg")});
  // Both stops are sent before any download. If either left a pending stop, the next download
  // would end early.
  toolkit::testing::pressKey(c.gridScrollBar.ref(), toolkit::Key::Escape);
  const ControlRef stopItem = toolkit::findControl("StopItem");
  menuChoice = [stopItem](const std::vector<ControlRef>&) { return stopItem; };
  toolkit::testing::releaseRight(c.gridPage.ref());

  // Runs whole, so the earlier stops left nothing behind.
  downloadAll(*state, c);

  EXPECT_EQ(finishedMessage(), "已成功下载1张图片。");
}

// Another run of the pool, or a listing that replaces the picture records,
// must not start while the downloads are in flight.
TEST_F(BatchDownloadTest, ListingsAreRefusedWhileDownloading) {
  // Points album listings at the local server, so a listing that got through would show as a
  // request.
  useAlbumHost(server.host());
  {
    const std::lock_guard lock(serverLock);
    heldArrivals = 0;
    // The threshold is never met, so both held pictures wait at the server until the timer
    // releases them.
    heldUntil = [](int) { return false; };
  }
  testsupport::TempFolder folder;
  folderAnswers = {folder.path().string()};
  listPictures({server.url("/held/1.jpg"), server.url("/held/2.jpg")}, {true, true});
  const auto records = state->pictureFullUrls;
  const ControlRef refreshItem = toolkit::findControl("RefreshItem");
  menuChoice = [refreshItem](const std::vector<ControlRef>&) { return refreshItem; };
  // A user name is typed so that Enter in the field would start a listing if it were allowed.
  toolkit::testing::typeText(c.userNameEdit.ref(), "owner");

  bool tried = false;
  QTimer::singleShot(0, [&] {
    {
      // Both downloads are at the server, waiting.
      std::unique_lock lock(serverLock);
      // Waits until both requests are parked, so each listing attempt below happens while
      // downloads are in flight.
      serverChanged.wait_for(lock, kServerPatience, [this] { return heldArrivals == 2; });
      EXPECT_EQ(heldArrivals, 2);
    }
    // Three ways to start a listing: the albums button, Enter in the user name field, and the
    // refresh item of the context menu. Each must be refused with a busy message.
    toolkit::testing::click(c.listAlbumsButton.ref());
    toolkit::testing::releaseKey(c.userNameEdit.ref(), toolkit::Key::Enter);
    toolkit::testing::releaseRight(c.gridPage.ref());
    tried = true;
    const std::lock_guard lock(serverLock);
    // Releases the held requests so the download can finish.
    heldUntil = [](int) { return true; };
    serverChanged.notify_all();
  });

  downloadSelected(*state, c);

  EXPECT_TRUE(tried);
  // Three busy messages, then the finished one.
  ASSERT_EQ(messages.size(), 4u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(messages[i].text, "程序正忙，请稍后再试。") << i;
  EXPECT_EQ(messages[3].text, "已成功下载2张图片。");
  EXPECT_EQ(state->pictureFullUrls, records);
  EXPECT_EQ(c.albumCombo.count(), 0);
  EXPECT_EQ(entriesIn(folder.path()),
            (Entries{{"1.jpg", "picture /held/1.jpg"}, {"2.jpg", "picture /held/2.jpg"}}));
  const auto paths = requestedPaths();
  EXPECT_EQ(std::set<std::string>(paths.begin(), paths.end()),
            (std::set<std::string>{"/held/1.jpg", "/held/2.jpg"}));
  // Exactly two requests reached the server, so no listing request was sent.
  EXPECT_EQ(paths.size(), 2u);
}

// The thousandth picture of a name does not stop at the names before it,
// and no two pictures share one.
TEST_F(BatchDownloadTest, FiveThousandPicturesOfOneNameAreAllSaved) {
  // Tiny bodies keep the run short; every picture has the name x.jpg.
  constexpr int kPictures = 5000;
  testsupport::TempFolder folder;
  folderAnswers = {folder.path().string()};
  std::vector<std::string> addresses;
  std::set<std::string> expectedNames, expectedContents;
  for (int n = 0; n < kPictures; ++n) {
    const std::string path = "/tiny/" + std::to_string(n) + "/x.jpg";
    addresses.push_back(server.url(path));
    expectedContents.insert(path);
    // Numbers run without gaps: x.jpg, then x(1).jpg to x(4999).jpg.
    expectedNames.insert(n == 0 ? "x.jpg" : "x(" + std::to_string(n) + ").jpg");
  }
  listPictures(addresses);

  downloadAll(*state, c);

  EXPECT_EQ(finishedMessage(), "已成功下载5000张图片。");
  std::set<std::string> names, contents;
  for (const auto& [name, content] : entriesIn(folder.path())) {
    names.insert(name);
    contents.insert(content);
  }
  // Compared whole, as printing thousands of names helps nobody.
  EXPECT_TRUE(names == expectedNames) << names.size() << " names";
  EXPECT_TRUE(contents == expectedContents) << contents.size() << " pictures";
  // One request per picture, so no picture was retried or asked twice.
  EXPECT_EQ(requestedPaths().size(), std::size_t{kPictures});
}

TEST_F(BatchDownloadTest, NamesTooLongForTheFileSystemAreShortenedBeforeTheExtension) {
  // "ab", 98 times 图 and ".jpg": 300 bytes of UTF-8.
  std::string name = "ab", cut = "ab", cutForNumber = "ab";
  // Byte counts: "ab" is 2, each 图 is 3, ".jpg" is 4. The full name is 2 + 294 + 4 = 300. cut is 2
  // + 249 = 251, so with ".jpg" it is 255. cutForNumber is 2 + 246 = 248, and with "(1)" and
  // ".jpg" it is also 255. Whole characters are dropped before the extension, so the numbered name
  // loses one more.
  for (int n = 0; n < 98; ++n) name += "图";
  for (int n = 0; n < 83; ++n) cut += "图";
  for (int n = 0; n < 82; ++n) cutForNumber += "图";
  name += ".jpg";
  {
    // Both at the server at once, so that both names are chosen together.
    const std::lock_guard lock(serverLock);
    heldUntil = [](int arrivals) { return arrivals >= 2; };
  }
  testsupport::TempFolder folder;
  folderAnswers = {folder.path().string()};
  listPictures({server.url("/held/a/" + name), server.url("/held/b/" + name)});

  downloadAll(*state, c);

  EXPECT_EQ(finishedMessage(), "已成功下载2张图片。");
  std::set<std::string> names, contents;
  for (const auto& [saved, content] : entriesIn(folder.path())) {
    EXPECT_LE(saved.size(), 255u) << saved;
    names.insert(saved);
    contents.insert(content);
  }
  EXPECT_EQ(names, (std::set<std::string>{cut + ".jpg", cutForNumber + "(1).jpg"}));
  // The server sees the name as textFromUtf8 turns it, so the expected bodies are built from that
  // form.
  const std::string gbkName = platform::textFromUtf8(name);
  EXPECT_EQ(contents,
            (std::set<std::string>{"picture /held/a/" + gbkName, "picture /held/b/" + gbkName}));
}

// A picture that failed after retries says how often it was asked for; one
// whose failure another attempt would not change is asked once.
TEST_F(BatchDownloadTest, FailuresAfterRetriesSayHowOftenThePictureWasAsked) {
  testsupport::TempFolder folder;
  folderAnswers = {folder.path().string()};
  listPictures({server.url("/pic/ok.jpg"), server.url("/unavailable/99/busy.jpg"),
                server.url("/missing/gone.jpg")});

  downloadAll(*state, c);

  EXPECT_EQ(finishedMessage(), "已成功下载1张图片，2张图片下载失败。");
  EXPECT_EQ(messages[0].details,
            "(2)busy.jpg：服务器返回503（已尝试4次）\n(3)gone.jpg：服务器返回404");
  EXPECT_EQ(entriesIn(folder.path()), (Entries{{"ok.jpg", "picture /pic/ok.jpg"}}));
  std::vector<std::string> requests = requestedPaths();
  std::sort(requests.begin(), requests.end());
  // Four requests for the always-busy picture and one each for the others.
  EXPECT_EQ(requests,
            (std::vector<std::string>{"/missing/gone.jpg", "/pic/ok.jpg",
                                      "/unavailable/99/busy.jpg", "/unavailable/99/busy.jpg",
                                      "/unavailable/99/busy.jpg", "/unavailable/99/busy.jpg"}));
}

// The failed attempts leave no trace: the picture is counted once on the
// progress bar and in the message, under its own name.
TEST_F(BatchDownloadTest, PictureSavedOnALaterAttemptCountsOnceUnderItsName) {
  testsupport::TempFolder folder;
  folderAnswers = {folder.path().string()};
  listPictures({server.url("/unavailable/1/later.jpg"), server.url("/unavailable/3/last.jpg"),
                server.url("/pic/ok.jpg")});

  downloadAll(*state, c);

  // Success after retries is counted once, and the failed attempts leave no file or number behind.
  EXPECT_EQ(finishedMessage(), "已成功下载3张图片。");
  EXPECT_EQ(entriesIn(folder.path()), (Entries{{"later.jpg", "picture /unavailable/1/later.jpg"},
                                               {"last.jpg", "picture /unavailable/3/last.jpg"},
                                               {"ok.jpg", "picture /pic/ok.jpg"}}));
  std::vector<std::string> requests = requestedPaths();
  std::sort(requests.begin(), requests.end());
  // later.jpg took two attempts and last.jpg four, the most any picture gets.
  EXPECT_EQ(requests, (std::vector<std::string>{
                          "/pic/ok.jpg", "/unavailable/1/later.jpg", "/unavailable/1/later.jpg",
                          "/unavailable/3/last.jpg", "/unavailable/3/last.jpg",
                          "/unavailable/3/last.jpg", "/unavailable/3/last.jpg"}));
}

// Once a host has refused every attempt at a picture, the pictures still
// queued for it fail at once; those already under way run their course.
// Another host is not held up.
TEST_F(BatchDownloadTest, HostThatRefusedEveryAttemptFailsItsQueuedPicturesAtOnce) {
  constexpr int kRefusedPictures = 20;
  // Started only to take a free port and then stopped, so nothing listens at that host.
  testsupport::LocalServer closed;
  closed.start();
  const std::string refusing = "http://" + closed.host() + "/";
  closed.stop();
  testsupport::TempFolder folder;
  folderAnswers = {folder.path().string()};
  std::vector<std::string> addresses;
  for (int n = 1; n <= kRefusedPictures; ++n) {
    addresses.push_back(refusing + std::to_string(n) + ".jpg");
  }
  addresses.push_back(server.url("/pic/ok.jpg"));
  listPictures(addresses);

  downloadAll(*state, c);

  EXPECT_EQ(finishedMessage(), "已成功下载1张图片，20张图片下载失败。");
  // Guarded so that a missing message cannot index an empty vector; finishedMessage has already
  // reported it.
  std::istringstream details(messages.empty() ? std::string() : messages[0].details);
  int lines = 0, retried = 0;
  for (std::string line; std::getline(details, line); ++lines) {
    // Lines come in queue order, so line k names picture k of the refusing host.
    const std::string failed =
        "(" + std::to_string(lines + 1) + ")" + std::to_string(lines + 1) + ".jpg：无法连接服务器";
    // A picture already under way when the host was given up retries and shows the count. One
    // still queued fails at once without it.
    if (line == failed + "（已尝试4次）") {
      ++retried;
    } else {
      EXPECT_EQ(line, failed);
    }
  }
  EXPECT_EQ(lines, kRefusedPictures);
  EXPECT_GE(retried, 1);
  // At least one picture must exhaust its attempts before the host is given up, and at most one
  // per worker can be under way at that point.
  EXPECT_LE(retried, core::kWorkerCount);
  // The picture from the working host is saved even though the refusing one failed all the others.
  EXPECT_EQ(entriesIn(folder.path()), (Entries{{"ok.jpg", "picture /pic/ok.jpg"}}));
}

}  // namespace
}  // namespace pixvane::download
