/*
 * Builds the main window and connects each control event to a command in the catalogue, browser or
 * download code. Window holds the state and the controls. Every handler keeps a shared_ptr to it,
 * so it lives as long as the handlers. The Created handler finds the controls, colours the grid
 * templates, compiles the page patterns and creates the state lock; handlers that use any of these
 * depend on it having run. Closing goes through requestClose, and the window's destruction runs
 * endProgram, which ends the run time.
 */
#include "app/main_window.h"

#include <memory>

#include "app/window_layout.h"
#include "browser/grid.h"
#include "browser/grid_keys.h"
#include "browser/selection.h"
#include "browser/thumbnails.h"
#include "catalogue/album_list.h"
#include "catalogue/paged_listing.h"
#include "catalogue/picture_list.h"
#include "core/control_names.h"
#include "core/controls.h"
#include "core/desktop_opener.h"
#include "core/run_guard.h"
#include "core/settings.h"
#include "core/show_message.h"
#include "download/batch_download.h"
#include "platform/encoding.h"
#include "platform/url_download.h"

namespace pixvane::app {
namespace {

using namespace platform::literals;
using core::AppState;
using core::Controls;
using toolkit::EventKind;
namespace name = core::name;

constexpr toolkit::Colour kWhite = toolkit::Colour::rgb(255, 255, 255);
constexpr toolkit::Colour kSilver = toolkit::Colour::rgb(192, 192, 192);

// What the handlers share: the state and the controls, looked up when the
// window has been created.
struct Window {
  // Refers to the state main owns, which outlives the window.
  AppState& state;
  Controls controls;
  std::vector<std::string> missingControls;  // found when the window was created
};

void initMainWindow(Window& window) {
  AppState& state = window.state;
  Controls& c = window.controls;
  c = Controls::find(window.missingControls);
  c.cellCanvas.setPenColour(kSilver);
  c.cellCanvas.setBackColour(kWhite);
  c.cellCheckBox.setBackColour(kWhite);
  // The frame's pictures have a white inside, so making white transparent lets the focused cell
  // show through the frame.
  c.focusFrame.setTransparentColour(kWhite);
  patterns::compilePattern(state.albumUrlPattern, patterns::kAlbumUrlPatternText, false);
  patterns::compilePattern(state.namePattern, patterns::kNamePatternText, false);
  patterns::compilePattern(state.albumCountPattern, patterns::kAlbumCountPatternText, false);
  patterns::compilePattern(state.pictureSrcPattern, patterns::kPictureSrcPatternText, false);
  patterns::compilePattern(state.fragmentPattern, patterns::kFragmentPatternText, false);
  // Created here and reset in endProgram, except while a run is in progress.
  state.stateLock = std::make_unique<std::mutex>();
}

// Asked when a close comes during a download; "继续下载" is the safe answer.
bool stopAndExitChosen() {
  // Only the first button, index 0, ends the program; any other answer returns false and the close
  // is refused.
  constexpr int kStopAndExit = 0;
  constexpr int kGoOn = 1;
  return core::askQuestion("正在下载图片，确定要停止下载并退出吗？"_gbk,
                           {"停止并退出"_gbk, "继续下载"_gbk}, kGoOn) == kStopAndExit;
}

void requestClose(Window& window) {
  // While busy, closing is refused outright without asking.
  if (window.state.busy) {
    core::showMessage("程序正忙，请稍后再关闭。"_gbk);
    return;
  }
  if (window.state.downloading) {
    // The download is stopped before destroy, so the workers are told to stop before endProgram
    // runs.
    if (!stopAndExitChosen()) return;
    // As Esc stops it; the end of the program then abandons what is still
    // arriving, so that only whole pictures stay.
    download::stopDownload(window.state);
  }
  // Destruction raises the Destroyed event, whose handler is endProgram.
  window.controls.mainWindow.destroy();
}

void endProgram(Window& window) {
  // Download workers may still be claiming under the lock when the window
  // goes; the process ends right after, so the lock is left to it then, and
  // the downloads still running take their unfinished files with them.
  if (window.state.runInProgress) {
    // With a run still going, the lock stays alive for the workers and the unfinished downloads
    // are abandoned.
    platform::abandonDownloads();
  } else {
    window.state.stateLock.reset();
  }
  toolkit::endRunTime(0);
}

void openForum() { core::openOnDesktop(core::forumUrl()); }

// The lambdas capture the state and the controls by reference; they stay valid because the
// handlers keep the Window alive.
catalogue::GridSteps gridSteps(Window& window) {
  AppState& s = window.state;
  const Controls& c = window.controls;
  return {
      .resetGridView = [&s, &c] { browser::resetGridView(s, c); },
      .clearGrid = [&s, &c] { browser::clearGrid(s, c); },
      .layoutGrid = [&s, &c] { browser::layoutGrid(s, c); },
      .loadThumbnails = [&s, &c] { browser::loadThumbnails(s, c); },
  };
}

void listPictures(Window& window) {
  catalogue::listPictures(window.state, window.controls, gridSteps(window));
}

void gridKeyPressed(Window& window, const toolkit::Event& key) {
  browser::gridKeyPressed(window.state, window.controls, key);
}

void wheelScroll(Window& window, const toolkit::Event& wheel) {
  browser::wheelScroll(window.state, window.controls, wheel.wheelNotches);
}

// on captures window by reference only while the list is built; each handler takes its own copy of
// the shared_ptr.
std::vector<toolkit::Binding> bindings(const std::shared_ptr<Window>& window) {
  using Action = void (*)(Window&, const toolkit::Event&);
  // Every handler keeps the window's shared record alive.
  auto on = [&window](const char* control, EventKind kind, Action action) {
    return toolkit::Binding{control, kind,
                            [window, action](const toolkit::Event& e) { action(*window, e); }};
  };
  return {
      on(name::kMainWindow, EventKind::Created, [](Window& w, auto&) { initMainWindow(w); }),
      on(name::kMainWindow, EventKind::CanClose, [](Window& w, auto&) { requestClose(w); }),
      on(name::kMainWindow, EventKind::Destroyed, [](Window& w, auto&) { endProgram(w); }),
      on(name::kMainWindow, EventKind::KeyPressed,
         [](Window& w, const toolkit::Event& e) {
           // Escape calls both stops whichever command is running; each one is called regardless
           // of the other.
           if (e.key != toolkit::Key::Escape) return;
           catalogue::stopListing(w.state);
           download::stopDownload(w.state);
         }),
      on(name::kUserNameEdit, EventKind::KeyReleased,
         [](Window& w, const toolkit::Event& e) {
           // Reacts on key release, not press, to Enter only.
           if (e.key == toolkit::Key::Enter) catalogue::listAlbums(w.state, w.controls);
         }),
      on(name::kListAlbumsButton, EventKind::Clicked,
         [](Window& w, auto&) { catalogue::listAlbums(w.state, w.controls); }),
      on(name::kListPicturesButton, EventKind::Clicked, [](Window& w, auto&) { listPictures(w); }),
      on(name::kDownloadSelectedButton, EventKind::Clicked,
         [](Window& w, auto&) { download::downloadSelected(w.state, w.controls); }),
      on(name::kDownloadAllButton, EventKind::Clicked,
         [](Window& w, auto&) { download::downloadAll(w.state, w.controls); }),
      on(name::kForumButton, EventKind::Clicked, [](Window&, auto&) { openForum(); }),
      on(name::kExitButton, EventKind::Clicked, [](Window& w, auto&) { requestClose(w); }),
      on(name::kGridPage, EventKind::LeftPressed,
         [](Window& w, auto&) { browser::gridPageLeftPressed(w.state, w.controls); }),
      on(name::kGridPage, EventKind::RightReleased,
         [](Window& w, auto&) { browser::gridRightReleased(w.state, w.controls); }),
      on(name::kFocusFrame, EventKind::Clicked,
         [](Window& w, auto&) { browser::focusGrid(w.state, w.controls); }),
      on(name::kFocusFrame, EventKind::RightReleased,
         [](Window& w, auto&) { browser::gridRightReleased(w.state, w.controls); }),
      on(name::kCellCanvas, EventKind::LeftPressed,
         [](Window& w, auto&) { browser::canvasLeftPressed(w.state, w.controls); }),
      on(name::kCellCanvas, EventKind::RightReleased,
         [](Window& w, auto&) { browser::canvasRightReleased(w.state, w.controls); }),
      on(name::kCellCheckBox, EventKind::Clicked,
         [](Window& w, auto&) { browser::checkBoxClicked(w.state, w.controls); }),
      on(name::kCellCheckBox, EventKind::RightReleased,
         [](Window& w, auto&) { browser::gridRightReleased(w.state, w.controls); }),
      // The grid's keys: its focused cell raises them, or the grid when it has none.
      on(name::kCellCheckBox, EventKind::KeyPressed, gridKeyPressed),
      on(name::kGridViewport, EventKind::KeyPressed, gridKeyPressed),
      on(name::kGridViewport, EventKind::FocusEntered,
         [](Window& w, auto&) { browser::gridFocusEntered(w.state, w.controls); }),
      on(name::kGridViewport, EventKind::WheelScrolled, wheelScroll),
      on(name::kGridScrollBar, EventKind::PositionChanged,
         [](Window& w, auto&) { browser::applyScrollPosition(w.state, w.controls); }),
      on(name::kGridScrollBar, EventKind::WheelScrolled, wheelScroll),
      on(name::kReloadItem, EventKind::Selected,
         [](Window& w, auto&) { browser::reloadThumbnail(w.state, w.controls); }),
      on(name::kSelectAllItem, EventKind::Selected,
         [](Window& w, auto&) { browser::selectAll(w.state, w.controls); }),
      on(name::kSelectNoneItem, EventKind::Selected,
         [](Window& w, auto&) { browser::selectNone(w.state, w.controls); }),
      on(name::kInvertItem, EventKind::Selected,
         [](Window& w, auto&) { browser::invertSelection(w.state, w.controls); }),
      on(name::kRefreshItem, EventKind::Selected,
         [](Window& w, auto&) {
           // Refresh gets listPictures as a callback, so it lists the album again through the same
           // grid steps.
           browser::refreshPictures(w.state, w.controls, [&w] { listPictures(w); });
         }),
      on(name::kStopItem, EventKind::Selected,
         [](Window& w, auto&) { download::stopDownload(w.state); }),
  };
}

}  // namespace

std::vector<std::string> openMainWindow(AppState& state) {
  // Controls and missingControls start empty until the Created handler fills them.
  auto window = std::make_shared<Window>(Window{state, {}, {}});
  std::vector<std::string> problems = toolkit::loadMainWindow({
      .title = kWindowTitle,
      .left = 50,
      .top = 50,
      .clientWidth = 886,
      .clientHeight = 656,
      .controls = windowControls(),
      .bindings = bindings(window),
      .tabOrder = tabOrder(),
  });
  // Controls that could not be found are reported after the load's own problems; main ends with 1
  // if any problem is reported.
  for (const std::string& name : window->missingControls) {
    problems.push_back("the window has no control " + name);
  }
  return problems;
}

}  // namespace pixvane::app
