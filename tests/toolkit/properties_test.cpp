/*
 * Tests control properties on the fixture's loaded window, read and written both by number through
 * `setProperty`/`getProperty` and through typed handles. The tests cover number round trips with
 * clamping, placement from the layout, GBK text, colours kept as BGR numbers, combo entries,
 * controls that cannot be found, the progress bar's display, focus, and the debug-build stop when
 * a kind lacks a property. Every test starts from a fresh load of the default layout.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QIcon>
#include <QWidget>

#include "platform/encoding.h"
#include "tests/toolkit/toolkit_fixture.h"

namespace pixvane::toolkit {
namespace {

using namespace platform::literals;

class PropertiesTest : public ToolkitTest {
 protected:
  void SetUp() override {
    ToolkitTest::SetUp();
    load();
  }
};

TEST_F(PropertiesTest, NumbersRoundTripPerKind) {
  struct Case {
    const char* control;
    int property;
    std::int64_t value;
    std::int64_t expected;
  };
  // The cases run in order on the same controls, so later ones see earlier writes: "Bar" gets
  // maximum 16 before position 99 is clamped to 16, and "Progress" gets maximum 40 before 41 is
  // clamped to 40. Picture mode clamps as `pictureModeFrom` does (7 to 2, -1 to 0). Selecting
  // entry 0 in the empty "Albums" reads back -1.
  const Case cases[] = {
      {"Page", prop::kLeft, -5, -5},
      {"Page", prop::kTop, -21000, -21000},
      {"Page", prop::kWidth, 835, 835},
      {"Page", prop::kHeight, 21484, 21484},
      {"Page", prop::kVisible, 0, 0},
      {"Page", prop::kVisible, 1, 1},
      {"GoButton", prop::kDisabled, 1, 1},
      {"GoButton", prop::kDisabled, 0, 0},
      {"NameLabel", prop::kTop, 20, 20},
      {"Cell", prop::kLeft, 178, 178},
      {"Cell", prop::kTop, 191, 191},
      {"Cell", prop::kWidth, 150, 150},
      {"Cell", prop::kHeight, 143, 143},
      {"Cell", prop::kVisible, 1, 1},
      {"Cell", prop::kDisabled, 1, 1},
      {"Cell", prop::kCanvasBackColour, 0xFFFFFF, 0xFFFFFF},
      {"Cell", prop::kCanvasPenColour, 0xC0C0C0, 0xC0C0C0},
      {"Cell", prop::kCanvasPictureMode, 2, 2},
      {"Cell", prop::kCanvasPictureMode, 7, 2},
      {"Cell", prop::kCanvasPictureMode, -1, 0},
      {"Tick", prop::kTop, 155, 155},
      {"Tick", prop::kCheckBackColour, 0x123456, 0x123456},
      {"Tick", prop::kCheckChecked, 1, 1},
      {"Tick", prop::kCheckChecked, 0, 0},
      {"Frame", prop::kPictureTransparentColour, 0xFFFFFF, 0xFFFFFF},
      {"Frame", prop::kLeft, 172, 172},
      {"Bar", prop::kScrollMinimum, 0, 0},
      {"Bar", prop::kScrollMaximum, 16, 16},
      {"Bar", prop::kScrollPageStep, 1, 1},
      {"Bar", prop::kScrollLineStep, 1, 1},
      {"Bar", prop::kScrollPosition, 16, 16},
      {"Bar", prop::kScrollPosition, 99, 16},  // kept within the maximum
      {"Progress", prop::kProgressMaximum, 40, 40},
      {"Progress", prop::kProgressPosition, 39, 39},
      {"Progress", prop::kProgressPosition, 41, 40},  // kept within the maximum
      {"Progress", prop::kProgressPosition, -1, 0},
      {"Albums", prop::kComboSelected, 0, -1},  // no entries to select
      {"Reload", prop::kMenuItemVisible, 1, 1},
      {"Reload", prop::kMenuItemVisible, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << c.control << " property " << c.property << " := " << c.value);
    // The control is looked up by name for every case, both for the write and for the read.
    setProperty(find(c.control), c.property, c.value);
    EXPECT_EQ(getProperty(find(c.control), c.property), c.expected);
  }
}

TEST_F(PropertiesTest, LayoutPlacesControlsInTheirParents) {
  // Positions are relative to the parent, so they can be negative; "Cell" starts hidden in the
  // layout.
  EXPECT_EQ(getProperty(find("Group"), prop::kLeft), -4);
  EXPECT_EQ(getProperty(find("Group"), prop::kTop), -11);
  EXPECT_EQ(getProperty(find("GoButton"), prop::kWidth), 64);
  EXPECT_EQ(getProperty(find("Cell"), prop::kVisible), 0);
  EXPECT_EQ(getProperty(find("MainWindow"), prop::kLeft), 50);
  EXPECT_EQ(getProperty(find("MainWindow"), prop::kWidth), 640);
  EXPECT_EQ(testing::parentOf(find("Cell")), find("Page"));
  EXPECT_EQ(testing::parentOf(find("Page")), find("Viewport"));
  // Accessible names are read as UTF-8 text, including the label's two spaces and arrow.
  EXPECT_EQ(testing::accessibleName(find("NameLabel")), "输入百度用户名  ↓");
  EXPECT_EQ(testing::accessibleName(find("GoButton")), "列出相册");
}

TEST_F(PropertiesTest, TextsRoundTripAsCodePage936) {
  // Text properties go in and come out as code page 936 bytes (`_gbk`), while the accessible name
  // of the same edit reads as UTF-8.
  setProperty(find("NameEdit"), prop::kEditContent, "张三 abc"_gbk);
  EXPECT_EQ(getTextProperty(find("NameEdit"), prop::kEditContent), "张三 abc"_gbk);
  EXPECT_EQ(testing::accessibleName(find("NameEdit")), "张三 abc");

  setProperty(find("Tick"), prop::kCheckCaption, "(7)风景.jpg"_gbk);
  EXPECT_EQ(getTextProperty(find("Tick"), prop::kCheckCaption), "(7)风景.jpg"_gbk);

  // The length is given as 9 so the embedded NUL and the bytes after it stay in the picture; the
  // round trip must keep every byte.
  const Bytes picture("GIF89a\0\x01\xFF", 9);
  setProperty(find("Cell"), prop::kCanvasPicture, picture);
  EXPECT_EQ(getTextProperty(find("Cell"), prop::kCanvasPicture), picture);
}

TEST_F(PropertiesTest, HandlesKeepColoursAsTheControlsDo) {
  const Canvas cell = handle<Canvas>("Cell");
  cell.setBackColour(Colour::rgb(0x12, 0x34, 0x56));
  // As a number the colour keeps red in the low byte: rgb(0x12, 0x34, 0x56) reads as 0x563412.
  EXPECT_EQ(getProperty(cell.ref(), prop::kCanvasBackColour), 0x563412);
  EXPECT_EQ(cell.backColour(), Colour::rgb(0x12, 0x34, 0x56));
  // `fromBgr` takes no account of the top byte, so 0xFF563412 gives the same colour as 0x563412.
  EXPECT_EQ(Colour::fromBgr(0xFF563412), Colour::rgb(0x12, 0x34, 0x56));
}

TEST_F(PropertiesTest, ComboKeepsEntriesInTheOrderAdded) {
  const ComboBox albums = handle<ComboBox>("Albums");
  albums.addItem("旅行(12)"_gbk, 7);
  albums.addItem("abc(3)"_gbk, 2);
  albums.addItem("家(1)"_gbk, 9);
  EXPECT_EQ(albums.count(), 3);
  // Entries keep the order added, and adding one does not change the selection from -1.
  EXPECT_EQ(albums.selected(), -1);  // adding selects nothing
  EXPECT_EQ(albums.itemText(0), "旅行(12)"_gbk);
  EXPECT_EQ(albums.itemData(2), 9);
  // An index past the end or below zero gives -1 as data.
  EXPECT_EQ(albums.itemData(3), -1);
  EXPECT_EQ(albums.itemData(-1), -1);
  albums.select(1);
  EXPECT_EQ(albums.selected(), 1);
  EXPECT_EQ(getProperty(albums.ref(), prop::kComboSelected), 1);
  albums.clear();
  EXPECT_EQ(albums.count(), 0);
  // Clearing removes every entry and resets the selection to -1.
  EXPECT_EQ(albums.selected(), -1);
}

TEST_F(PropertiesTest, UnknownControlsReadNothing) {
  // No control can be found by this reference, so writes are dropped and every read gives an empty
  // value: 0, empty text, 0 entries, -1 as item data, and no clone.
  const ControlRef gone{123456789};
  setProperty(gone, prop::kLeft, 5);
  EXPECT_EQ(getProperty(gone, prop::kLeft), 0);
  EXPECT_EQ(getTextProperty(gone, prop::kEditContent), "");
  EXPECT_EQ(Handle(gone).width(), 0);
  EXPECT_EQ(EditBox(gone).text(), "");
  EXPECT_EQ(ComboBox(gone).count(), 0);
  EXPECT_EQ(ComboBox(gone).itemData(0), -1);
  EXPECT_FALSE(cloneControl(gone));
  EXPECT_FALSE(findControl("NoSuchControl"));
}

// Qt animates a bar whose range is 0..0 as busy; a maximum of 0 (an owner
// without albums, a failed listing) leaves the bar empty and still.
TEST_F(PropertiesTest, ProgressBarAtMaximumZeroStandsStill) {
  const ControlRef bar = find("Progress");
  setProperty(bar, prop::kProgressPosition, 30);
  // Setting the maximum to 0 also brings the earlier position of 30 down to 0.
  setProperty(bar, prop::kProgressMaximum, 0);
  EXPECT_EQ(getProperty(bar, prop::kProgressMaximum), 0);
  EXPECT_EQ(getProperty(bar, prop::kProgressPosition), 0);
  const testing::ProgressShown still = testing::progressShown(bar);
  // The bar as shown keeps its minimum below its maximum and sits at the minimum, so Qt does not
  // animate it as busy; a clone shows the same maximum.
  EXPECT_LT(still.minimum, still.maximum);
  EXPECT_EQ(still.value, still.minimum);
  EXPECT_EQ(testing::progressShown(cloneControl(bar)).maximum, still.maximum);

  setProperty(bar, prop::kProgressMaximum, 40);
  setProperty(bar, prop::kProgressPosition, 10);
  const testing::ProgressShown moving = testing::progressShown(bar);
  EXPECT_EQ(moving.minimum, 0);
  EXPECT_EQ(moving.maximum, 40);
  EXPECT_EQ(moving.value, 10);
}

// The count reads the bar's own figures, a maximum of 0 included, follows
// every change, and goes to a clone.
TEST_F(PropertiesTest, ProgressBarReadsItsCountWhileAsked) {
  const auto bar = handle<ProgressBar>("Progress");
  bar.setMaximum(0);
  EXPECT_EQ(testing::progressShown(bar.ref()).text, "");
  bar.showCount("缩略图 "_gbk);
  // The count is the caption followed by "position/maximum", and it is shown even when the maximum
  // is 0.
  EXPECT_EQ(testing::progressShown(bar.ref()).text, "缩略图 0/0");
  bar.setMaximum(2000);
  bar.advance(1234);
  EXPECT_EQ(testing::progressShown(bar.ref()).text, "缩略图 1234/2000");
  EXPECT_EQ(testing::progressShown(cloneControl(bar.ref())).text, "缩略图 1234/2000");
  // An empty caption leaves only the figures, hiding the count blanks the text, and none of this
  // changes the position.
  bar.showCount({});
  EXPECT_EQ(testing::progressShown(bar.ref()).text, "1234/2000");
  bar.hideCount();
  EXPECT_EQ(testing::progressShown(bar.ref()).text, "");
  EXPECT_EQ(bar.position(), 1234);
}

TEST_F(PropertiesTest, FocusGoesToTheControl) {
  handle<ScrollBar>("Bar").setFocus();
  EXPECT_EQ(focusedControl(), find("Bar"));
  handle<EditBox>("NameEdit").setFocus();
  EXPECT_EQ(focusedControl(), find("NameEdit"));
}

// A number that a kind lacks is the caller's mistake, as is a handle of
// another kind: a debug build says which and stops.
using PropertiesDeathTest = PropertiesTest;

TEST_F(PropertiesDeathTest, ANumberTheKindLacksStopsADebugBuild) {
#ifdef NDEBUG
  GTEST_SKIP() << "a release build reads 0 and ignores the write";
#else
  // A threadsafe death test starts the child afresh from the beginning, which is needed because Qt
  // runs threads.
  GTEST_FLAG_SET(death_test_style, "threadsafe");  // the child starts afresh: Qt runs threads
  // Every stop names the control in quotes and the property number it lacks. A typed handle used
  // on a control of the wrong kind reaches a property of that kind, and stops the same way.
  EXPECT_DEATH(setProperty(find("Cell"), 99, 5), "\"Cell\" .*has no property 99");
  EXPECT_DEATH(handle<ProgressBar>("Cell").setMaximum(40), "\"Cell\" .*has no property 12");
  EXPECT_DEATH(handle<CheckBox>("Cell").isChecked(), "\"Cell\" .*has no property 18");
  EXPECT_DEATH(handle<CheckBox>("Cell").caption(), "\"Cell\" .*has no property 11");
  EXPECT_DEATH(handle<Canvas>("Tick").setPicture("GIF89a"), "\"Tick\" .*has no property 10");
  EXPECT_DEATH(handle<EditBox>("GoButton").text(), "\"GoButton\" .*has no property 8");
  EXPECT_DEATH(Handle(find("Reload")).isVisible(), "\"Reload\" .*has no property 5");
#endif
}

// Desktops pick the size they draw: the window must offer the small ones for
// its title bar and the large ones for task switchers.
TEST_F(PropertiesTest, WindowCarriesPixvanesIconInEverySize) {
  QWidget* window = nullptr;
  for (QWidget* top : QApplication::topLevelWidgets()) {
    // The window is found as the visible top-level widget with the fixture's title.
    if (top->isVisible() && top->windowTitle() == "Toolkit 测试") window = top;
  }
  ASSERT_NE(window, nullptr);
  const QList<QSize> sizes = window->windowIcon().availableSizes();
  // Each of these square sizes must be offered by the window's icon.
  for (const int size : {16, 32, 48, 64, 128, 256}) {
    EXPECT_TRUE(sizes.contains(QSize(size, size))) << size;
  }
}

}  // namespace
}  // namespace pixvane::toolkit
