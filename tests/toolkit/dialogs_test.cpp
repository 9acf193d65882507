/*
 * Tests the toolkit's popup menus, message boxes, questions, folder dialog, run-time end and
 * command lines. Most tests take one of two paths. The responder path records what would be shown
 * and answers from menuChoice or folderAnswers. After answerNothing, real Qt widgets come up and a
 * whenShown callback drives them: it looks at the active popup or modal widget, returns false when
 * that is absent, and otherwise acts on it and returns true. The testing helpers showAndCancel,
 * showAndPress and showAndPressKey run a callable and report the dialog it showed as a
 * ShownDialog. CloseTest binds handlers to the main window's CanClose and Destroyed events and to
 * GoButton, to check when a window's destruction takes effect compared with the handlers and
 * nested event passes running at the time.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/encoding.h"
#include "tests/support/scoped_variable.h"
#include "tests/support/temp_folder.h"
#include "tests/toolkit/toolkit_fixture.h"

namespace pixvane::toolkit {
namespace {

using namespace platform::literals;

// As in the other fixtures, raised is cleared after load, so events raised while loading are not
// counted.
class DialogsTest : public ToolkitTest {
 protected:
  void SetUp() override {
    ToolkitTest::SetUp();
    load();
    raised.clear();
  }
};

TEST_F(DialogsTest, MenuShowsOnlyVisibleItemsAndRaisesSelected) {
  // menuChoice receives the items the menu actually showed and returns the one to choose;
  // shownMenus records each popup's item list in order.
  menuChoice = [](const std::vector<ControlRef>& items) { return items.back(); };
  handle<Menu>("Menu").popup();
  ASSERT_EQ(shownMenus.size(), 1u);
  EXPECT_EQ(shownMenus[0], (std::vector<ControlRef>{find("All"), find("None"), find("Separator"),
                                                    find("Refresh")}));
  ASSERT_EQ(raised.size(), 1u);
  EXPECT_EQ(raised[0].kind, EventKind::Selected);
  EXPECT_EQ(raised[0].source, find("Refresh"));
  EXPECT_EQ(raised[0].eventSource, find("Refresh"));

  // Reload and its separator are left out until they are made visible; after that they lead the
  // list, making six items.
  setProperty(find("Reload"), prop::kMenuItemVisible, 1);
  setProperty(find("ReloadSeparator"), prop::kMenuItemVisible, 1);
  // An empty menuChoice closes the menu without a choice, so no Selected event is raised.
  menuChoice = {};
  handle<Menu>("Menu").popup();
  EXPECT_EQ(shownMenus[1].front(), find("Reload"));
  EXPECT_EQ(shownMenus[1][1], find("ReloadSeparator"));
  EXPECT_EQ(shownMenus[1].size(), 6u);
  EXPECT_EQ(raised.size(), 1u);  // nothing chosen
}

// Returning an item that was not shown, here the hidden Reload, or a separator raises nothing.
TEST_F(DialogsTest, ItemsThatWereNotShownCannotBeChosen) {
  menuChoice = [](const std::vector<ControlRef>&) { return findControl("Reload"); };
  handle<Menu>("Menu").popup();
  menuChoice = [](const std::vector<ControlRef>&) { return findControl("Separator"); };
  handle<Menu>("Menu").popup();
  EXPECT_TRUE(raised.empty());
}

// Drives a real QMenu: the cursor is put at 200,150, the menu's item texts are read with
// separators written as "-", and the second item is clicked with mouse events sent straight to the
// menu.
TEST_F(DialogsTest, RealMenuPopsUpBesideThePointer) {
  answerNothing();
  QCursor::setPos(200, 150);
  std::vector<QString> texts;
  QPoint shownAt;
  whenShown([&] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu) return false;
    shownAt = menu->pos();
    QAction* chosen = nullptr;
    for (QAction* action : menu->actions()) {
      texts.push_back(action->isSeparator() ? "-" : action->text());
      if (action->text() == "全不选") chosen = action;
    }
    const QPoint at = menu->actionGeometry(chosen).center();
    for (const auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
      // The press reports the left button held, while the release reports no buttons, matching
      // Qt's rule that the buttons field gives the state after the event.
      QMouseEvent event(type, at, menu->mapToGlobal(at), Qt::LeftButton,
                        type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                        Qt::NoModifier);
      QApplication::sendEvent(menu, &event);
    }
    return true;
  });
  handle<Menu>("Menu").popup();
  // The menu's top-left corner lands 3 pixels right of and below the pointer.
  EXPECT_EQ(shownAt, QCursor::pos() + QPoint(3, 3));
  EXPECT_EQ(texts, (std::vector<QString>{"全选", "全不选", "-", "刷新"}));
  ASSERT_EQ(raised.size(), 1u);
  // The clicked text maps to the None control, which is the one that raises Selected.
  EXPECT_EQ(raised[0].source, find("None"));
}

// The Menu key opens a menu at what it is for; the keys choose in it.
TEST_F(DialogsTest, RealMenuPopsUpAtItsAnchorAndTakesTheKeys) {
  // popupAt opens the menu at the canvas's centre, not at the pointer, and the menu then takes the
  // keyboard.
  answerNothing();
  const ControlRef canvas = cloneControl(find("Cell"));
  show(canvas, 178, 191);
  QPoint shownAt;
  whenShown([&] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu) return false;
    shownAt = menu->pos();
    // The first Down selects the first item and the second Down the second, so Enter chooses None.
    testing::tapKey(Key::Down);
    testing::tapKey(Key::Down);
    testing::tapKey(Key::Enter);
    return true;
  });
  handle<Menu>("Menu").popupAt(Canvas(canvas));
  const QWidget* page = nullptr;
  for (const QWidget* top : QApplication::topLevelWidgets()) {
    if (top->isVisible() && top->windowTitle() == "Toolkit 测试") page = top;
  }
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(shownAt,
            page->mapToGlobal(QPoint(12 + 178, 58 + 191) + QRect(0, 0, 150, 143).center()));
  // Only Selected events are counted here, whatever else the key taps record.
  ASSERT_EQ(raisedOf(EventKind::Selected).size(), 1u);
  EXPECT_EQ(raisedOf(EventKind::Selected)[0].source, find("None"));
}

// The responder records a message's text and caption as Unicode, though they are passed in GBK.
TEST_F(DialogsTest, MessagesAndFoldersGoToTheResponder) {
  messageBox("程序正忙，请稍后再关闭。"_gbk, Icon::Information, "提示"_gbk);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "程序正忙，请稍后再关闭。");
  EXPECT_EQ(messages[0].caption, "提示");
  EXPECT_EQ(messages[0].icon, Icon::Information);

  // folderAnswers are used up in order; the empty answer stands for a cancelled dialog and comes
  // back as an empty string.
  folderAnswers = {"/tmp/图片", ""};
  EXPECT_EQ(browseForFolder("选择文件夹"_gbk), "/tmp/图片"_gbk);
  EXPECT_EQ(browseForFolder("选择文件夹"_gbk), "");
}

// Icon::Information maps to QMessageBox::Information, and the box is found as the active modal
// widget.
TEST_F(DialogsTest, RealMessageBoxIsModalWithItsIcon) {
  answerNothing();
  QString text, title;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  whenShown([&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return false;
    text = box->text();
    title = box->windowTitle();
    icon = box->icon();
    box->accept();
    return true;
  });
  messageBox("程序正忙，请稍后再刷新。"_gbk, Icon::Information, "提示"_gbk);
  EXPECT_EQ(text, "程序正忙，请稍后再刷新。");
  EXPECT_EQ(title, "提示");
  EXPECT_EQ(icon, QMessageBox::Information);
}

// The real dialog chooses directories; rejecting it makes browseForFolder return an empty string.
TEST_F(DialogsTest, RealFolderDialogChoosesFoldersOnly) {
  answerNothing();
  QFileDialog::FileMode mode = QFileDialog::AnyFile;
  whenShown([&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!dialog) return false;
    mode = dialog->fileMode();
    dialog->reject();
    return true;
  });
  EXPECT_EQ(browseForFolder("选择文件夹"_gbk), "");
  EXPECT_EQ(mode, QFileDialog::Directory);
}

// The folder dialog opens on the desktop folder (as xdg-user-dirs names it,
// else ~/Desktop), or on the home folder where that folder does not exist.
TEST_F(DialogsTest, FolderDialogOpensAtTheDesktop) {
  struct Case {
    const char* userDirs;  // nullptr: no user-dirs.dirs
    const char* made;      // a folder made in the home folder
    const char* opensAt;   // within the home folder
  };
  // The four cases, traced: with no user-dirs file and only Documents made, the dialog opens at
  // home; with Desktop made, it opens at Desktop; when the user-dirs folder exists, it opens
  // there; when the user-dirs folder is missing, it opens at home even though Desktop exists.
  const Case cases[] = {
      {nullptr, "Documents", ""},
      {nullptr, "Desktop", "Desktop"},
      {"XDG_DESKTOP_DIR=\"$HOME/桌面\"\n", "桌面", "桌面"},
      {"XDG_DESKTOP_DIR=\"$HOME/桌面\"\n", "Desktop", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.made);
    // Each case gets a fresh temporary home with a .config folder. HOME points at it and
    // XDG_CONFIG_HOME is unset for the case, so user-dirs.dirs is read from that home's .config.
    const testsupport::TempFolder home;
    std::filesystem::create_directories(home.path() / ".config");
    if (c.userDirs) std::ofstream(home.path() / ".config/user-dirs.dirs") << c.userDirs;
    std::filesystem::create_directory(home.path() / c.made);
    const testsupport::ScopedVariable homeVariable("HOME", home.path().c_str());
    const testsupport::ScopedVariable configVariable("XDG_CONFIG_HOME", nullptr);
    const testing::ShownDialog shown =
        testing::showAndCancel([] { browseForFolder("选择文件夹"_gbk); });
    // An empty opensAt means the home folder itself.
    const std::filesystem::path expected = *c.opensAt ? home.path() / c.opensAt : home.path();
    EXPECT_EQ(shown.folder, expected.string());
  }
}

// Qt's own words, such as a message box's button and the folder dialog's,
// are Chinese like the rest of the window, whatever the user's locale.
TEST_F(DialogsTest, QtsOwnTextsAreChinese) {
  // translate returns the Chinese word for Qt's own OK, and the real boxes show Chinese button
  // texts.
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "OK"), "确定");
  const testing::ShownDialog box =
      testing::showAndCancel([] { messageBox("完成"_gbk, Icon::Information, "提示"_gbk); });
  EXPECT_EQ(box.buttons, std::vector<std::string>{"确定"});
  const testing::ShownDialog folder =
      testing::showAndCancel([] { browseForFolder("选择文件夹"_gbk); });
  EXPECT_EQ(folder.buttons, (std::vector<std::string>{"选择(&C)", "取消"}));
}

// The details start closed, as selectable text; OK stays the default, and
// each offer answers with its index.
TEST_F(DialogsTest, MessageBoxWithDetailsAndOffers) {
  // open returns a callable that stores messageBox's result in chosen. chosen starts at 5, so
  // reading -1 afterwards shows that the call did write it.
  const auto open = [](int& chosen) {
    return [&chosen] {
      chosen = messageBox("完成"_gbk, Icon::Warning, "提示"_gbk, "(1)a.jpg：连接超时"_gbk,
                          {"继续下载"_gbk, "打开文件夹"_gbk});
    };
  };
  int chosen = 5;
  const testing::ShownDialog box = testing::showAndCancel(open(chosen));
  // Cancelling a box with details gives -1, the same as OK.
  EXPECT_EQ(chosen, -1);
  EXPECT_EQ(box.details, "(1)a.jpg：连接超时");
  EXPECT_FALSE(box.detailsOpen);
  EXPECT_TRUE(box.detailsSelectable);
  EXPECT_EQ(box.defaultButton, "确定");
  for (const char* offer : {"继续下载", "打开文件夹"}) {
    EXPECT_NE(std::find(box.buttons.begin(), box.buttons.end(), offer), box.buttons.end());
  }
  // Four buttons: OK, the two offers and the details toggle.
  EXPECT_EQ(box.buttons.size(), 4u);  // with the one that opens the details

  const struct {
    const char* press;
    int chosen;
  } presses[] = {{"确定", -1}, {"继续下载", 0}, {"打开文件夹", 1}};
  for (const auto& press : presses) {
    SCOPED_TRACE(press.press);
    testing::showAndPress(open(chosen), press.press);
    EXPECT_EQ(chosen, press.chosen);
  }
}

// A question has its answers alone; the safe one is the default, and Esc
// and closing the box mean it.
TEST_F(DialogsTest, QuestionOffersItsAnswersAndEscMeansTheSafeOne) {
  const auto open = [](int& chosen) {
    return [&chosen] {
      // The last argument, 1, makes the second answer the default.
      chosen = askQuestion("确定吗？"_gbk, "提示"_gbk, {"停止并退出"_gbk, "继续下载"_gbk}, 1);
    };
  };
  int chosen = 5;
  const testing::ShownDialog box = testing::showAndPressKey(open(chosen), Key::Escape);
  // showAndPressKey only presses Esc, so its release is sent here.
  testing::releaseKey(Key::Escape);
  EXPECT_EQ(chosen, 1);
  EXPECT_EQ(box.text, "确定吗？");
  // A question shows only its own answers, with no OK added.
  EXPECT_EQ(box.buttons.size(), 2u);
  EXPECT_NE(std::find(box.buttons.begin(), box.buttons.end(), "停止并退出"), box.buttons.end());
  EXPECT_EQ(box.defaultButton, "继续下载");
  // Closing the box without a button gives the default index too.
  testing::showAndCancel(open(chosen));
  EXPECT_EQ(chosen, 1);
  testing::showAndPress(open(chosen), "停止并退出");
  EXPECT_EQ(chosen, 0);
  testing::showAndPress(open(chosen), "继续下载");
  EXPECT_EQ(chosen, 1);
}

// Esc means OK, also beside an offer; Enter chooses the default OK.
TEST_F(DialogsTest, EscAndEnterCloseAMessageBoxWithDetailsAsOk) {
  answerNothing();
  // For each key, the callback taps it and checks that no modal widget is left; if one is still
  // open it is rejected, so a failing case does not hang the test.
  for (const Key key : {Key::Escape, Key::Enter}) {
    SCOPED_TRACE(static_cast<int>(key));
    bool closedByKey = false;
    whenShown([&] {
      if (!QApplication::activeModalWidget()) return false;
      testing::tapKey(key);
      auto* stillOpen = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      closedByKey = stillOpen == nullptr;
      if (stillOpen) stillOpen->reject();
      return true;
    });
    const int chosen = messageBox("完成"_gbk, Icon::Information, "提示"_gbk,
                                  "(1)a.jpg：连接超时"_gbk, {"重试失败的图片"_gbk});
    EXPECT_TRUE(closedByKey);
    EXPECT_EQ(chosen, -1);
  }
}

// A box closes on the press of Enter or Esc; the release then goes to the
// control behind it, which must not act on it: the box would come back.
TEST_F(DialogsTest, AKeyThatClosesAMessageBoxDoesNotActBehindIt) {
  // Each case puts focus on the control behind, opens the box with opener, and closes it by
  // pressing closer while the box is up; closer's release then reaches the control behind.
  struct Case {
    const char* behind;
    Key opener;  // pressed and released there, it opens the box
    Key closer;
  };
  const Case cases[] = {{"NameEdit", Key::Enter, Key::Enter},
                        {"NameEdit", Key::Enter, Key::Escape},
                        {"GoButton", Key::Enter, Key::Enter},
                        {"GoButton", Key::Space, Key::Escape}};
  int boxes = 0;
  WindowLayout window = layout();
  // Both controls open the box on KeyReleased and on Clicked, so either way of acting on a stray
  // release would open a second box.
  for (const char* control : {"NameEdit", "GoButton"}) {
    for (const EventKind kind : {EventKind::KeyReleased, EventKind::Clicked}) {
      // Only the first opens a box, so that a test that fails does not hang.
      window.bindings.push_back({control, kind, [&boxes](const Event&) {
                                   // Only the first call opens a box; a second attempt is still
                                   // counted, so boxes above 1 shows up as a failure.
                                   if (++boxes > 1) return;
                                   messageBox("请输入百度用户名。"_gbk, Icon::Information,
                                              "提示"_gbk);
                                 }});
    }
  }
  load(window);
  answerNothing();
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.behind << " " << static_cast<int>(c.closer));
    boxes = 0;
    Handle(find(c.behind)).setFocus();
    whenShown([&c] {
      if (!QApplication::activeModalWidget()) return false;
      testing::pressKey(c.closer);
      return true;
    });
    // The opener's release, or the click it makes, runs the handler, and its modal box stays up
    // until whenShown presses closer.
    testing::tapKey(c.opener);
    testing::releaseKey(c.closer);
    EXPECT_EQ(boxes, 1);
    // Focus goes back to the control that had it before the box opened.
    EXPECT_EQ(focusedControl(), find(c.behind));
  }
}

TEST_F(DialogsTest, EndRunTimeRunsTheReleaseThenTheEndHandler) {
  std::vector<std::string> order;
  // The release registered with atRunTimeEnd runs once, on the first endRunTime, and before the
  // end handler; the end handler gets each call's code.
  atRunTimeEnd([&] { order.push_back("release"); });
  testing::setEndHandler([&](int code) { order.push_back("end " + std::to_string(code)); });
  endRunTime(3);
  endRunTime(0);  // the release runs once
  EXPECT_EQ(order, (std::vector<std::string>{"release", "end 3", "end 0"}));
}

TEST_F(DialogsTest, CommandLinesStartProgramsWithoutAShell) {
  // The semicolon and the $( ) in the name would be acted on by a shell; a file created with this
  // exact name shows that the arguments reached touch unchanged.
  const std::string made = ::testing::TempDir() + "started by toolkit; $(no shell)";
  std::remove(made.c_str());
  runCommandLine({"touch", made});
  // The program runs without runCommandLine waiting for it, so the loop checks every 10 ms for up
  // to 5 seconds.
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!std::ifstream(made) && std::chrono::steady_clock::now() < giveUp) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_TRUE(std::ifstream(made).good());
  std::remove(made.c_str());
  // A program that does not exist and an empty argument list both return quietly.
  runCommandLine({"/no/such/program"});  // nothing is reported
  runCommandLine({});
}

class CloseTest : public ToolkitTest {
 protected:
  // A window whose CanClose handler destroys it when `allowClose` is set.
  void loadWithCloseRule() {
    WindowLayout window = layout();
    // Records each CanClose and destroys the window only when allowClose is set; leaving the
    // handler without destroying it refuses the close.
    window.bindings.push_back({"MainWindow", EventKind::CanClose, [this](const Event& event) {
                                 raised.push_back({event.kind, event.source, eventSource()});
                                 if (allowClose) Handle(event.source).destroy();
                               }});
    window.bindings.push_back(
        {"GoButton", EventKind::Clicked, [this](const Event&) {
           onGo();
           // Recorded after onGo returns, so a Clicked entry follows whatever onGo caused.
           raised.push_back({EventKind::Clicked, findControl("GoButton"), eventSource()});
         }});
    window.bindings.push_back({"MainWindow", EventKind::Destroyed, [this](const Event& event) {
                                 raised.push_back({event.kind, event.source, eventSource()});
                                 // Ends the run time with 0, which the tests read back through
                                 // exitCode.
                                 endRunTime(0);
                               }});
    load(window);
    raised.clear();
  }
  bool allowClose = false;
  // By default GoButton destroys the main window from inside its own handler.
  std::function<void()> onGo = [] { handle<Window>("MainWindow").destroy(); };
};

TEST_F(CloseTest, CloseIsRefusedUnlessTheHandlerDestroysTheWindow) {
  loadWithCloseRule();
  // requestWindowClose returns false when the CanClose handler leaves the window alive.
  EXPECT_FALSE(testing::requestWindowClose());
  processEvents();
  EXPECT_TRUE(findControl("MainWindow"));
  ASSERT_EQ(raised.size(), 1u);
  EXPECT_EQ(raised[0].kind, EventKind::CanClose);

  allowClose = true;
  EXPECT_TRUE(testing::requestWindowClose());
  EXPECT_TRUE(findControl("MainWindow"));  // destroyed once the event has been handled
  processEvents();
  EXPECT_FALSE(findControl("MainWindow"));
  EXPECT_FALSE(findControl("GoButton"));
  ASSERT_EQ(raised.size(), 3u);
  EXPECT_EQ(raised[2].kind, EventKind::Destroyed);
  EXPECT_EQ(exitCode, 0);
}

// The window destroyed in the Clicked handler is removed only after that handler returns, so
// Destroyed follows Clicked in raised.
TEST_F(CloseTest, DestroyingTheWindowInAHandlerWaitsForTheHandlerToReturn) {
  loadWithCloseRule();
  const ControlRef window = find("MainWindow");
  testing::click(find("GoButton"));
  processEvents();
  ASSERT_EQ(raised.size(), 2u);
  EXPECT_EQ(raised[0].kind, EventKind::Clicked);
  EXPECT_EQ(raised[1].kind, EventKind::Destroyed);
  EXPECT_EQ(raised[1].source, window);
  EXPECT_EQ(raised[1].eventSource, window);
  EXPECT_FALSE(findControl("MainWindow"));

  // Modal dialogs still work afterwards.
  answerNothing();
  bool answered = false;
  whenShown([&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box) box->accept();
    return answered = box != nullptr;
  });
  // An empty caption is accepted; the box is still modal and can still be answered after the main
  // window is gone.
  messageBox("still here", Icon::Information, "");
  EXPECT_TRUE(answered);
}

// The Destroyed handler ends the program; a handler that waits in a nested
// event pass (as a download does for its workers) must not hold that up.
TEST_F(CloseTest, CloseDuringAHandlersWaitRaisesDestroyedBeforeItReturns) {
  loadWithCloseRule();
  allowClose = true;
  bool controlsDuringWait = false;
  // onGo posts a close request through a zero-delay timer, then keeps running events in 10 ms
  // slices until the Destroyed handler sets exitCode, with 5 seconds as the limit.
  onGo = [&] {
    QTimer::singleShot(0, [] { testing::requestWindowClose(); });
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!exitCode && std::chrono::steady_clock::now() < giveUp) {
      waitForEvents(std::chrono::steady_clock::now() + std::chrono::milliseconds(10));
    }
    controlsDuringWait = static_cast<bool>(findControl("GoButton"));
  };
  testing::click(find("GoButton"));
  // CanClose and Destroyed are both raised during the wait, before Clicked is recorded as the
  // handler returns.
  ASSERT_EQ(raised.size(), 3u);
  EXPECT_EQ(raised[0].kind, EventKind::CanClose);
  EXPECT_EQ(raised[1].kind, EventKind::Destroyed);
  EXPECT_EQ(raised[2].kind, EventKind::Clicked);
  EXPECT_EQ(exitCode, 0);
  // The controls were still there while the handler waited; they are removed only by the
  // processEvents that follows.
  EXPECT_TRUE(controlsDuringWait);
  processEvents();
  EXPECT_FALSE(findControl("MainWindow"));
}

}  // namespace
}  // namespace pixvane::toolkit
