// Drives the real Pixvane window through one road (album list, picture list,
// grid, thumbnails, scroll, download all) and prints each phase's figures.
// The window and the commands are the program's own; only the dialogs are
// answered through the toolkit's test seam.
//
//   pixvane-bench albums OWNER
//   pixvane-bench road OWNER ALBUM_INDEX DOWNLOAD_FOLDER URL_LIST_FOLDER
//   pixvane-bench listing OWNER ALBUM_INDEX   (the picture list and its grid only)

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "bench/phase_meter.h"
#include "browser/grid.h"
#include "browser/thumbnails.h"
#include "catalogue/picture_list.h"
#include "core/controls.h"
#include "platform/encoding.h"
#include "toolkit/testing.h"
#include "toolkit/toolkit.h"

namespace {

using namespace pixvane;

void print(const bench::PhaseResult& r) {
  std::printf(
      "phase %-12s wall %.3f s  cpu %.3f s  window-cpu %.3f s  peak-rss %.1f MiB  longest-stall "
      "%.1f ms\n",
      r.name.c_str(), r.wallSeconds, r.processCpuSeconds, r.windowCpuSeconds, r.peakRssMiB,
      r.longestStallMs);
  std::fflush(stdout);
}

struct Session {
  std::unique_ptr<core::AppState> state = core::allocateState();
  core::Controls controls;
  std::vector<std::string> messages;
  std::string folder;

  Session() {
    toolkit::testing::Responder responder;
    responder.message = [this](const toolkit::testing::MessageRequest& box) {
      messages.push_back(platform::utf8FromText(box.text));
      return platform::Text();  // Esc: OK
    };
    responder.folder = [this](const platform::Text&) { return platform::textFromUtf8(folder); };
    toolkit::testing::setResponder(responder);
    toolkit::testing::setEndHandler([](int) {});
  }

  // False, with the problems printed, when the window cannot work.
  bool openWindow() {
    const std::vector<std::string> problems = app::openMainWindow(*state);
    for (const std::string& problem : problems) std::fprintf(stderr, "%s\n", problem.c_str());
    if (!problems.empty()) return false;
    std::vector<std::string> missing;  // none: openMainWindow reports them
    controls = core::Controls::find(missing);
    return true;
  }

  void listAlbums(const std::string& owner) {
    controls.userNameEdit.setText(platform::textFromUtf8(owner));
    // Mostly a wait on the server: its window CPU is the figure that counts.
    bench::PhaseMeter meter("albums", bench::PhaseMeter::Stalls::Unwatched);
    toolkit::testing::click(controls.listAlbumsButton.ref());
    print(meter.finish());
  }
};

void writeList(const std::filesystem::path& path, const std::vector<platform::Text>& urls) {
  std::ofstream out(path);
  for (const auto& url : urls) out << url << '\n';
}

// The messages shown since the last call, each on a line of its own.
void printMessages(Session& s) {
  for (const auto& message : s.messages) std::printf("message %s\n", message.c_str());
  s.messages.clear();
}

// Lists the album's pictures into the grid, each step timed; the thumbnails
// only when asked for.
void listPictures(Session& s, int albumIndex, bool withThumbnails) {
  s.controls.albumCombo.select(albumIndex);
  auto& state = *s.state;
  const auto& c = s.controls;
  auto listing = std::make_unique<bench::PhaseMeter>("pictures");
  std::unique_ptr<bench::PhaseMeter> step;
  catalogue::GridSteps steps{
      .resetGridView = [&] { browser::resetGridView(state, c); },
      .clearGrid = [&] { browser::clearGrid(state, c); },
      .layoutGrid =
          [&] {
            print(listing->finish());
            step = std::make_unique<bench::PhaseMeter>("grid");
            browser::layoutGrid(state, c);
            print(step->finish());
          },
      .loadThumbnails =
          [&] {
            if (!withThumbnails) return;
            step = std::make_unique<bench::PhaseMeter>("thumbnails");
            browser::loadThumbnails(state, c);
            print(step->finish());
          },
  };
  catalogue::listPictures(state, c, steps);
  std::printf("cells %d\n", state.pictureCount);
  printMessages(s);
}

int road(Session& s, int albumIndex, const std::string& downloadFolder,
         const std::string& listFolder) {
  listPictures(s, albumIndex, true);
  auto& state = *s.state;
  const auto& c = s.controls;

  {
    bench::PhaseMeter meter("scroll");
    // Two rows a step: every cell passes through the view on the way down.
    constexpr std::int64_t kPositionsPerStep = 10;
    const std::int64_t maximum = c.gridScrollBar.maximum();
    for (std::int64_t p = 0; p < maximum + kPositionsPerStep; p += kPositionsPerStep) {
      toolkit::testing::dragScrollTo(c.gridScrollBar.ref(), static_cast<int>(std::min(p, maximum)));
      toolkit::processEvents();
    }
    print(meter.finish());
  }

  writeList(std::filesystem::path(listFolder) / "full.txt", state.pictureFullUrls);
  writeList(std::filesystem::path(listFolder) / "thumbs.txt", state.pictureThumbUrls);

  s.folder = downloadFolder;
  {
    bench::PhaseMeter meter("download");
    toolkit::testing::click(c.downloadAllButton.ref());
    print(meter.finish());
  }
  printMessages(s);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() < 2) {
    std::fprintf(
        stderr,
        "usage: pixvane-bench albums OWNER | road OWNER ALBUM_INDEX DOWNLOAD_FOLDER LIST_FOLDER | "
        "listing OWNER ALBUM_INDEX\n");
    return 2;
  }
  toolkit::startRunTime();
  Session session;
  if (!session.openWindow()) return 1;
  // The peak before any listing: what a listing's peak is measured above.
  print(bench::PhaseMeter("idle").finish());
  session.listAlbums(args[1]);
  if (args[0] == "road" && args.size() == 5)
    return road(session, std::stoi(args[2]), args[3], args[4]);
  if (args[0] == "listing" && args.size() == 3) listPictures(session, std::stoi(args[2]), false);
  return 0;
}
