#include "app/main_window.h"

#include <memory>

#include "app/core/controls.h"
#include "app/core/run_guard.h"
#include "app/core/settings.h"
#include "app/frame_picture.h"
#include "browser/grid.h"
#include "browser/selection.h"
#include "browser/thumbnails.h"
#include "catalogue/album_list.h"
#include "catalogue/picture_list.h"
#include "download/batch_download.h"
#include "platform/encoding.h"
#include "platform/url_download.h"

namespace pixvane::app {
namespace {

using namespace platform::literals;
using core::AppState;
using core::Controls;
using toolkit::ControlDescription;
using toolkit::ControlKind;
using toolkit::EventKind;
namespace prop = toolkit::prop;

constexpr int kEnterKey = 13;
constexpr toolkit::Colour kWhite = 0xFFFFFF;
constexpr toolkit::Colour kSilver = 0xC0C0C0;

std::vector<ControlDescription> controlTable() {
  const std::vector<platform::Bytes> framePictures{
      framePicture({242, 193, 209}),  // normal
      framePicture({223, 242, 193}),  // pointer resting on it
      framePicture({241, 249, 228}),  // pressed
  };
  // name, kind, caption, left, top, width, height, parent, visible, enabled
  return {
      {"MainWindow", ControlKind::Window, "Pixvane v0.1", 50, 50, 886, 656, "", true, true, {}},
      {"GroupFrame", ControlKind::GroupBox, "", -4, -11, 886, 658, "MainWindow", true, true, {}},
      {"UserNameLabel",
       ControlKind::Label,
       "输入百度用户名  ↓",
       16,
       16,
       124,
       22,
       "GroupFrame",
       true,
       true,
       {}},
      {"UserNameEdit", ControlKind::EditBox, "", 16, 38, 116, 20, "GroupFrame", true, true, {}},
      {"ListAlbumsButton",
       ControlKind::Button,
       "列出相册",
       142,
       19,
       64,
       40,
       "GroupFrame",
       true,
       true,
       {}},
      {"AlbumLabel",
       ControlKind::Label,
       "选择该用户相册名称    ↓",
       213,
       16,
       159,
       22,
       "GroupFrame",
       true,
       true,
       {}},
      {"AlbumCombo", ControlKind::ComboBox, "", 213, 38, 183, 20, "GroupFrame", true, true, {}},
      {"ListPicturesButton",
       ControlKind::Button,
       "列出图片",
       403,
       19,
       72,
       40,
       "GroupFrame",
       true,
       false,
       {}},
      {"DownloadSelectedButton",
       ControlKind::Button,
       "下载选中图片",
       481,
       19,
       99,
       40,
       "GroupFrame",
       true,
       false,
       {}},
      {"DownloadAllButton",
       ControlKind::Button,
       "下载该相册所有图片",
       587,
       19,
       133,
       40,
       "GroupFrame",
       true,
       false,
       {}},
      {"ForumButton",
       ControlKind::Button,
       "访问官方论坛",
       726,
       19,
       96,
       40,
       "GroupFrame",
       true,
       true,
       {}},
      {"ExitButton", ControlKind::Button, "退出", 828, 19, 43, 40, "GroupFrame", true, true, {}},
      {"GridFrame", ControlKind::ShapeBox, "", 16, 69, 855, 545, "GroupFrame", true, true, {}},
      {"GridViewport", ControlKind::ShapeBox, "", 2, 2, 835, 541, "GridFrame", true, true, {}},
      {"GridPage", ControlKind::ShapeBox, "", 0, 0, 835, 541, "GridViewport", true, true, {}},
      {"FocusFrame", ControlKind::PictureButton, "", 166, 8, 162, 175, "GridPage", false, true,
       framePictures},
      {"CellCanvas", ControlKind::Canvas, "", 8, 13, 150, 143, "GridPage", false, true, {}},
      {"CellCheckBox",
       ControlKind::CheckBox,
       "横五纵三隔四",
       8,
       156,
       150,
       20,
       "GridPage",
       false,
       true,
       {}},
      {"GridScrollBar", ControlKind::VScrollBar, "", 837, 2, 16, 541, "GridFrame", true, false, {}},
      {"ProgressBar", ControlKind::ProgressBar, "", 16, 615, 855, 22, "GroupFrame", true, true, {}},
      {"SelectMenu", ControlKind::Menu, "选择", 0, 0, 0, 0, "MainWindow", false, true, {}},
      {"ReloadItem", ControlKind::MenuItem, "重新载入", 0, 0, 0, 0, "SelectMenu", false, true, {}},
      {"ReloadSeparator",
       ControlKind::MenuSeparator,
       "",
       0,
       0,
       0,
       0,
       "SelectMenu",
       false,
       true,
       {}},
      {"SelectAllItem", ControlKind::MenuItem, "全选", 0, 0, 0, 0, "SelectMenu", true, true, {}},
      {"SelectNoneItem", ControlKind::MenuItem, "全不选", 0, 0, 0, 0, "SelectMenu", true, true, {}},
      {"InvertItem", ControlKind::MenuItem, "反选", 0, 0, 0, 0, "SelectMenu", true, true, {}},
      {"RefreshSeparator",
       ControlKind::MenuSeparator,
       "",
       0,
       0,
       0,
       0,
       "SelectMenu",
       true,
       true,
       {}},
      {"RefreshItem", ControlKind::MenuItem, "刷新", 0, 0, 0, 0, "SelectMenu", true, true, {}},
  };
}

// What the handlers share: the state and the controls, looked up when the
// window has been created.
struct Window {
  AppState& state;
  Controls controls;
};

void initMainWindow(Window& window) {
  AppState& state = window.state;
  Controls& c = window.controls;
  c = Controls::find();
  toolkit::setProperty(c.cellCanvas, prop::kCanvasPenColour, kSilver);
  toolkit::setProperty(c.cellCanvas, prop::kCanvasBackColour, kWhite);
  toolkit::setProperty(c.cellCheckBox, prop::kCheckBackColour, kWhite);
  toolkit::setProperty(c.focusFrame, prop::kPictureTransparentColour, kWhite);
  catalogue::compilePattern(state.albumUrlPattern, catalogue::kAlbumUrlPatternText, false);
  catalogue::compilePattern(state.namePattern, catalogue::kNamePatternText, false);
  catalogue::compilePattern(state.albumCountPattern, catalogue::kAlbumCountPatternText, false);
  catalogue::compilePattern(state.pictureSrcPattern, catalogue::kPictureSrcPatternText, false);
  catalogue::compilePattern(state.fragmentPattern, catalogue::kFragmentPatternText, false);
  state.stateLock = std::make_unique<std::mutex>();
}

void requestClose(Window& window) {
  if (window.state.busy) {
    core::showMessage("程序正忙，请稍后再关闭。"_gbk);
    return;
  }
  toolkit::destroyControl(window.controls.mainWindow);
}

void endProgram(Window& window) {
  // Download workers may still be claiming under the lock when the window
  // goes; the process ends right after, so the lock is left to it then, and
  // the downloads still running take their unfinished files with them.
  if (window.state.runInProgress) {
    platform::abandonDownloads();
  } else {
    window.state.stateLock.reset();
  }
  toolkit::endRunTime(0);
}

void openForum() { toolkit::runCommandLine({core::browserProgram(), core::forumUrl()}); }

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

std::vector<toolkit::Binding> bindings(const std::shared_ptr<Window>& window) {
  using Action = void (*)(Window&, const toolkit::Event&);
  // Every handler keeps the window's shared record alive.
  auto on = [&window](std::string control, EventKind kind, Action action) {
    return toolkit::Binding{std::move(control), kind,
                            [window, action](const toolkit::Event& e) { action(*window, e); }};
  };
  return {
      on("MainWindow", EventKind::Created, [](Window& w, auto&) { initMainWindow(w); }),
      on("MainWindow", EventKind::CanClose, [](Window& w, auto&) { requestClose(w); }),
      on("MainWindow", EventKind::Destroyed, [](Window& w, auto&) { endProgram(w); }),
      on("UserNameEdit", EventKind::KeyReleased,
         [](Window& w, const toolkit::Event& e) {
           if (e.keyCode == kEnterKey) catalogue::listAlbums(w.state, w.controls);
         }),
      on("ListAlbumsButton", EventKind::Clicked,
         [](Window& w, auto&) { catalogue::listAlbums(w.state, w.controls); }),
      on("ListPicturesButton", EventKind::Clicked, [](Window& w, auto&) { listPictures(w); }),
      on("DownloadSelectedButton", EventKind::Clicked,
         [](Window& w, auto&) { download::downloadSelected(w.state, w.controls); }),
      on("DownloadAllButton", EventKind::Clicked,
         [](Window& w, auto&) { download::downloadAll(w.state, w.controls); }),
      on("ForumButton", EventKind::Clicked, [](Window&, auto&) { openForum(); }),
      on("ExitButton", EventKind::Clicked, [](Window& w, auto&) { requestClose(w); }),
      on("GridPage", EventKind::LeftPressed,
         [](Window& w, auto&) { browser::gridPageLeftPressed(w.state, w.controls); }),
      on("GridPage", EventKind::RightReleased,
         [](Window& w, auto&) { browser::gridRightReleased(w.state, w.controls); }),
      on("FocusFrame", EventKind::Clicked,
         [](Window& w, auto&) { browser::focusScrollBar(w.controls); }),
      on("FocusFrame", EventKind::RightReleased,
         [](Window& w, auto&) { browser::gridRightReleased(w.state, w.controls); }),
      on("CellCanvas", EventKind::LeftPressed,
         [](Window& w, auto&) { browser::canvasLeftPressed(w.state, w.controls); }),
      on("CellCanvas", EventKind::RightReleased,
         [](Window& w, auto&) { browser::canvasRightReleased(w.state, w.controls); }),
      on("CellCheckBox", EventKind::Clicked,
         [](Window& w, auto&) { browser::focusScrollBar(w.controls); }),
      on("CellCheckBox", EventKind::RightReleased,
         [](Window& w, auto&) { browser::gridRightReleased(w.state, w.controls); }),
      on("GridScrollBar", EventKind::PositionChanged,
         [](Window& w, auto&) { browser::applyScrollPosition(w.state, w.controls); }),
      on("GridScrollBar", EventKind::WheelScrolled,
         [](Window& w, const toolkit::Event& e) {
           browser::wheelScroll(w.state, w.controls, e.wheelNotches);
         }),
      on("ReloadItem", EventKind::Selected,
         [](Window& w, auto&) { browser::reloadThumbnail(w.state, w.controls); }),
      on("SelectAllItem", EventKind::Selected,
         [](Window& w, auto&) { browser::selectAll(w.state, w.controls); }),
      on("SelectNoneItem", EventKind::Selected,
         [](Window& w, auto&) { browser::selectNone(w.state, w.controls); }),
      on("InvertItem", EventKind::Selected,
         [](Window& w, auto&) { browser::invertSelection(w.state, w.controls); }),
      on("RefreshItem", EventKind::Selected,
         [](Window& w, auto&) {
           browser::refreshPictures(w.state, w.controls, [&w] { listPictures(w); });
         }),
  };
}

// The layout table of the window, with every handler bound to `state`.
toolkit::WindowLayout mainWindowLayout(AppState& state) {
  auto window = std::make_shared<Window>(Window{state, {}});
  return toolkit::WindowLayout{
      .title = "Pixvane v0.1",
      .left = 50,
      .top = 50,
      .clientWidth = 886,
      .clientHeight = 656,
      .controls = controlTable(),
      .bindings = bindings(window),
  };
}

}  // namespace

void openMainWindow(AppState& state) { toolkit::loadMainWindow(mainWindowLayout(state)); }

}  // namespace pixvane::app
