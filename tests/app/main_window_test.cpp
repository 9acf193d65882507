/*
 * Drives the real main window through the toolkit's testing hooks. The WindowTest fixture supplies
 * controls, state and the records of shown messages, menus and the exit code. The tests check the
 * layout against a table, the state prepared on creation, the select menu's items, exit and close
 * with and without busy work, and keyboard handling. The keyboard tests cover Enter on the user
 * name, Tab order and buttons pressed by key.
 */
#include "app/main_window.h"

#include <gtest/gtest.h>

#include <QTimer>

#include "core/controls.h"
#include "core/worker_pool.h"
#include "tests/support/recording_opener.h"
#include "tests/support/scoped_variable.h"
#include "tests/support/window_test.h"
#include "toolkit/testing.h"

namespace pixvane::app {
namespace {

using core::Controls;
using toolkit::Colour;
using toolkit::ControlRef;
using toolkit::Key;
namespace testing = toolkit::testing;

constexpr Colour kWhite = Colour::rgb(255, 255, 255);

class MainWindowTest : public testsupport::WindowTest {
 protected:
  // Short alias so the tests can write c.exitButton for the fixture's controls.
  const Controls& c = controls;
};

// One expected control: its position and size inside its parent, the parent's name, whether it is
// visible and enabled, and optionally its accessible name.
struct ControlRow {
  const char* name;
  int left, top, width, height;
  const char* parent;
  bool visible, enabled;
  const char* caption;  // as assistive technology reads it; nullptr: not checked
};

TEST_F(MainWindowTest, LayoutMatchesTheTable) {
  // The three commands that need a listing start disabled, the grid scroll bar is disabled, and
  // the focus frame and cell controls start hidden.
  const ControlRow rows[] = {
      {"GroupFrame", -4, -11, 886, 658, "MainWindow", true, true, nullptr},
      {"UserNameLabel", 16, 16, 124, 22, "GroupFrame", true, true, "输入百度用户名  ↓"},
      {"UserNameEdit", 16, 38, 116, 20, "GroupFrame", true, true, nullptr},
      {"ListAlbumsButton", 142, 19, 64, 40, "GroupFrame", true, true, "列出相册"},
      {"AlbumLabel", 213, 16, 159, 22, "GroupFrame", true, true, "选择该用户相册名称    ↓"},
      {"AlbumCombo", 213, 38, 183, 20, "GroupFrame", true, true, nullptr},
      {"ListPicturesButton", 403, 19, 72, 40, "GroupFrame", true, false, "列出图片"},
      {"DownloadSelectedButton", 481, 19, 99, 40, "GroupFrame", true, false, "下载选中图片"},
      {"DownloadAllButton", 587, 19, 133, 40, "GroupFrame", true, false, "下载该相册所有图片"},
      {"ForumButton", 726, 19, 96, 40, "GroupFrame", true, true, "访问官方论坛"},
      {"ExitButton", 828, 19, 43, 40, "GroupFrame", true, true, "退出"},
      {"GridFrame", 16, 69, 855, 545, "GroupFrame", true, true, nullptr},
      {"GridViewport", 2, 2, 835, 541, "GridFrame", true, true, nullptr},
      {"GridPage", 0, 0, 835, 541, "GridViewport", true, true, nullptr},
      {"FocusFrame", 166, 8, 162, 175, "GridPage", false, true, nullptr},
      {"CellCanvas", 8, 13, 150, 143, "GridPage", false, true, nullptr},
      {"CellCheckBox", 8, 156, 150, 20, "GridPage", false, true, "横五纵三隔四"},
      {"GridScrollBar", 837, 2, 16, 541, "GridFrame", true, false, nullptr},
      {"ProgressBar", 16, 615, 855, 22, "GroupFrame", true, true, nullptr},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const toolkit::Handle control(toolkit::findControl(row.name));
    ASSERT_TRUE(control);
    EXPECT_EQ(control.left(), row.left);
    EXPECT_EQ(control.top(), row.top);
    EXPECT_EQ(control.width(), row.width);
    EXPECT_EQ(control.height(), row.height);
    // Compares handles, so the parent must be the very control found under the row's parent name.
    EXPECT_EQ(testing::parentOf(control.ref()), toolkit::findControl(row.parent));
    EXPECT_EQ(control.isVisible(), row.visible);
    EXPECT_EQ(control.isEnabled(), row.enabled);
    if (row.caption != nullptr) {
      EXPECT_EQ(testing::accessibleName(control.ref()), row.caption);
    }
  }
  // The album combo starts empty with no selection, reported as -1.
  EXPECT_EQ(c.albumCombo.count(), 0);
  EXPECT_EQ(c.albumCombo.selected(), -1);
}

TEST_F(MainWindowTest, CreatedEventPreparesTemplatesPatternsAndLock) {
  EXPECT_EQ(c.cellCanvas.penColour(), Colour::rgb(192, 192, 192));
  EXPECT_EQ(c.cellCanvas.backColour(), kWhite);
  EXPECT_EQ(c.cellCheckBox.backColour(), kWhite);
  EXPECT_EQ(c.focusFrame.transparentColour(), kWhite);
  // Each of the five patterns in the state must already be compiled once the window exists.
  for (const auto* pattern :
       {&state->albumUrlPattern, &state->namePattern, &state->albumCountPattern,
        &state->pictureSrcPattern, &state->fragmentPattern}) {
    EXPECT_TRUE(pattern->compiled());
  }
  EXPECT_NE(state->stateLock, nullptr);
}

TEST_F(MainWindowTest, SelectMenuItemsInOrderWithReloadHidden) {
  // Choosing an empty ControlRef picks no item, so the popup only records which items it showed.
  menuChoice = [](const std::vector<ControlRef>&) { return ControlRef{}; };
  c.selectMenu.popup();
  ASSERT_EQ(shownMenus.size(), 1u);
  const std::vector<ControlRef> expected{
      toolkit::findControl("SelectAllItem"), toolkit::findControl("SelectNoneItem"),
      toolkit::findControl("InvertItem"),    toolkit::findControl("RefreshSeparator"),
      toolkit::findControl("RefreshItem"),   toolkit::findControl("StopSeparator"),
      toolkit::findControl("StopItem")};
  // The reload item and its separator are not among the shown items, and both report themselves as
  // not shown.
  EXPECT_EQ(shownMenus[0], expected);
  EXPECT_FALSE(c.stopItem.isEnabled());
  EXPECT_FALSE(c.reloadItem.isShown());
  EXPECT_FALSE(c.reloadSeparator.isShown());
  EXPECT_EQ(testing::accessibleName(toolkit::findControl("RefreshItem")), "刷新");
}

TEST_F(MainWindowTest, CloseAndExitRefusedWhileBusy) {
  // Set directly, so the exit click and the close request are both refused, which gives two
  // messages.
  state->busy = true;
  testing::click(c.exitButton.ref());
  EXPECT_FALSE(testing::requestWindowClose());
  ASSERT_EQ(messages.size(), 2u);
  for (const auto& message : messages) {
    EXPECT_EQ(message.text, "程序正忙，请稍后再关闭。");
    EXPECT_EQ(message.caption, "提示");
    EXPECT_EQ(message.icon, toolkit::Icon::Information);
  }
  // No exit code has been recorded, so the program has not ended.
  EXPECT_FALSE(exitCode);
}

TEST_F(MainWindowTest, ExitEndsTheProgramWithCodeZero) {
  testing::click(c.exitButton.ref());
  // The delay pumps events so the exit can complete; afterwards the state lock has been released.
  core::pumpingDelay(1000);
  EXPECT_EQ(exitCode, 0);
  EXPECT_EQ(state->stateLock, nullptr);
}

TEST_F(MainWindowTest, WindowCloseEndsTheProgramWithCodeZero) {
  EXPECT_TRUE(testing::requestWindowClose());
  core::pumpingDelay(1000);
  EXPECT_EQ(exitCode, 0);
}

TEST_F(MainWindowTest, ClickDuringPumpingDelayIsHandledBeforeItReturns) {
  // The click arrives from a timer while pumpingDelay is still running, so only the delay's own
  // event pumping can handle it.
  QTimer::singleShot(5, [this] { testing::click(c.exitButton.ref()); });
  core::pumpingDelay(200000);
  EXPECT_EQ(exitCode, 0);
}

TEST_F(MainWindowTest, OnlyReleasingEnterListsAlbums) {
  // With an empty user name the album list answers with its message, which
  // shows that it ran.
  testing::pressKey(c.userNameEdit.ref(), Key::Enter);
  // Neither the press of Enter nor the release of another key lists the albums; no message appears
  // until Enter is released.
  testing::releaseKey(c.userNameEdit.ref(), Key{'A'});
  EXPECT_TRUE(messages.empty());
  testing::releaseKey(c.userNameEdit.ref(), Key::Enter);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "请输入百度用户名。");
}

TEST_F(MainWindowTest, ForumOpensWithTheConfiguredProgram) {
  const testsupport::RecordingOpener opener;
  // The query's "?" and "&" must reach the recording opener unchanged.
  const testsupport::ScopedVariable forum("PIXVANE_FORUM_URL", "http://127.0.0.1:9/forum?a=1&b=2");
  testing::click(c.forumButton.ref());
  EXPECT_EQ(opener.argument(), "http://127.0.0.1:9/forum?a=1&b=2");
}

// The grid is one stop between the listing and the downloading commands;
// the scroll bar and the focus frame take no turn, wherever the frame stands.
TEST_F(MainWindowTest, TabGoesThroughTheCommandsInTheirOrder) {
  const std::vector<std::string> order{
      "UserNameEdit",       "ListAlbumsButton", "AlbumCombo",
      "ListPicturesButton", "GridViewport",     "DownloadSelectedButton",
      "DownloadAllButton",  "ForumButton",      "ExitButton"};
  EXPECT_EQ(testing::tabOrder(c.userNameEdit.ref()), order);
  // A clone of the grid page holds the now visible focus frame, and the Tab order must stay the
  // same.
  const toolkit::Container secondPage = toolkit::clone(c.gridPage);
  toolkit::setParent(c.focusFrame, secondPage);
  c.focusFrame.setVisible(true);
  EXPECT_EQ(testing::tabOrder(c.userNameEdit.ref()), order);
}

// As at the start: the three commands that need a listing are disabled.
TEST_F(MainWindowTest, TabAndShiftTabPassOverDisabledControls) {
  // The disabled list-pictures and download buttons are skipped, and the last Tab wraps back to
  // the user name.
  const std::vector<ControlRef> forward{c.listAlbumsButton.ref(), c.albumCombo.ref(),
                                        c.gridViewport.ref(),     c.forumButton.ref(),
                                        c.exitButton.ref(),       c.userNameEdit.ref()};
  EXPECT_EQ(toolkit::focusedControl(), c.userNameEdit.ref());  // where typing starts
  for (const ControlRef expected : forward) {
    testing::tapKey(Key::Tab);
    EXPECT_EQ(toolkit::focusedControl(), expected);
  }
  // Focus ends the forward loop on the user name, so Shift+Tab starts from the exit button and
  // walks the list back to the list-albums button.
  for (auto expected = forward.rbegin() + 1; expected != forward.rend(); ++expected) {
    testing::tapKey(Key::Tab, {.shift = true});
    EXPECT_EQ(toolkit::focusedControl(), *expected);
  }
}

TEST_F(MainWindowTest, EnterAndSpacePressTheFocusedButton) {
  struct Case {
    toolkit::Button button;
    Key key;
    const char* message;
  };
  // While busy, the exit button answers with a message instead of ending the program, which makes
  // its press visible.
  state->busy = true;  // so that 退出 answers with its message
  const Case cases[] = {
      {c.listAlbumsButton, Key::Enter, "请输入百度用户名。"},
      {c.listAlbumsButton, Key::Space, "请输入百度用户名。"},
      {c.exitButton, Key::Enter, "程序正忙，请稍后再关闭。"},
  };
  for (const Case& pressed : cases) {
    SCOPED_TRACE(pressed.message);
    messages.clear();
    pressed.button.setFocus();
    testing::tapKey(pressed.key);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, pressed.message);
  }
}

// The real box closes on Enter's press; the release comes to the user name,
// which must not list the albums again: the box would come back for ever.
TEST_F(MainWindowTest, TheEmptyNameMessageClosedWithEnterDoesNotComeBack) {
  testing::pressKey(Key::Enter);  // in the user name, where the focus starts
  // The release of the first Enter lists the albums and brings up the box, which the helper then
  // closes with an Enter press.
  const testing::ShownDialog box =
      testing::showAndPressKey([] { testing::releaseKey(Key::Enter); }, Key::Enter);
  EXPECT_EQ(box.text, "请输入百度用户名。");
  const testing::ShownDialog again = testing::showAndCancel([] {
    testing::releaseKey(Key::Enter);  // of the Enter that closed the box
  });
  // No buttons were recorded, which means no box was shown for the second release.
  EXPECT_TRUE(again.buttons.empty());  // no box
  EXPECT_EQ(toolkit::focusedControl(), c.userNameEdit.ref());
}

}  // namespace
}  // namespace pixvane::app
