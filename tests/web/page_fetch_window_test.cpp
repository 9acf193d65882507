#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/gui_test.h"
#include "tests/support/local_server.h"
#include "toolkit/toolkit.h"
#include "web/page_fetch.h"

namespace pixvane::web {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// A worker that writes the progress bar every `interval`: each write is a
// window event that the window thread has to carry out.
class ProgressWriter {
 public:
  ProgressWriter(toolkit::ProgressBar progress, std::chrono::milliseconds interval)
      : thread_([this, progress, interval] {
          while (!stop_) {
            std::this_thread::sleep_for(interval);
            progress.advance();
            ++writes_;
          }
          done_ = true;
          toolkit::wakeWindowThread();
        }) {}

  // Window thread: the last write needs the window thread to finish.
  ~ProgressWriter() {
    stop_ = true;
    while (!done_) toolkit::waitForEvents(Clock::now() + 50ms);
    thread_.join();
  }

  int writes() const { return writes_; }

 private:
  std::atomic<bool> stop_{false};
  std::atomic<bool> done_{false};
  std::atomic<int> writes_{0};
  std::thread thread_;
};

class PageFetchOnWindowThreadTest : public testsupport::GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    server.routes().set_keep_alive_max_count(1);
    server.routes().Get(
        R"(/slow/(\d+))", [](const httplib::Request& request, httplib::Response& response) {
          std::this_thread::sleep_for(std::chrono::milliseconds(std::stoi(request.matches[1])));
          response.set_content("slow", "text/plain");
        });
    server.start();

    toolkit::WindowLayout layout;
    layout.clientWidth = 200;
    layout.clientHeight = 100;
    toolkit::ControlDescription window;
    window.name = "MainWindow";
    window.kind = toolkit::ControlKind::Window;
    toolkit::ControlDescription bar;
    bar.name = "Progress";
    bar.kind = toolkit::ControlKind::ProgressBar;
    bar.parent = "MainWindow";
    bar.width = 100;
    bar.height = 20;
    layout.controls = {window, bar};
    ASSERT_EQ(toolkit::loadMainWindow(layout), std::vector<std::string>{});
    progress = toolkit::ProgressBar(toolkit::findControl("Progress"));
    progress.setMaximum(1000);
  }

  testsupport::LocalServer server;
  toolkit::ProgressBar progress;
};

TEST_F(PageFetchOnWindowThreadTest, WindowEventsAreHandledWhileTheFetchWaits) {
  ASSERT_TRUE(toolkit::isWindowThread());
  ProgressWriter writer(progress, 100ms);
  EXPECT_EQ(fetchPage(server.url("/slow/2000"), {}, {}, {}, {}, {}, {}, 5), "slow");
  // The writer blocks in each write until the window thread has made it.
  EXPECT_GE(writer.writes(), 5);
  EXPECT_GE(progress.position(), 5);
}

// A cursor that blinks must not keep a page alive: the limit counts from the
// fetch's start whatever the window does.
TEST_F(PageFetchOnWindowThreadTest, TheLimitEndsTheWaitWithOrWithoutWindowEvents) {
  for (const bool events : {false, true}) {
    SCOPED_TRACE(events);
    std::optional<ProgressWriter> writer;
    if (events) writer.emplace(progress, 250ms);
    const auto started = Clock::now();
    EXPECT_EQ(fetchPage(server.url("/slow/2500"), {}, {}, {}, {}, {}, {}, 1), "");
    const auto took = Clock::now() - started;
    EXPECT_GE(took, 1s);
    EXPECT_LT(took, 2s);
  }
}

}  // namespace
}  // namespace pixvane::web
