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
      {"Cell", 99, 5, 0},  // a number the kind does not have
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << c.control << " property " << c.property << " := " << c.value);
    setProperty(find(c.control), c.property, c.value);
    EXPECT_EQ(getProperty(find(c.control), c.property), c.expected);
  }
}

TEST_F(PropertiesTest, LayoutPlacesControlsInTheirParents) {
  EXPECT_EQ(getProperty(find("Group"), prop::kLeft), -4);
  EXPECT_EQ(getProperty(find("Group"), prop::kTop), -11);
  EXPECT_EQ(getProperty(find("GoButton"), prop::kWidth), 64);
  EXPECT_EQ(getProperty(find("Cell"), prop::kVisible), 0);
  EXPECT_EQ(getProperty(find("MainWindow"), prop::kLeft), 50);
  EXPECT_EQ(getProperty(find("MainWindow"), prop::kWidth), 640);
  EXPECT_EQ(testing::parentOf(find("Cell")), find("Page"));
  EXPECT_EQ(testing::parentOf(find("Page")), find("Viewport"));
  EXPECT_EQ(testing::accessibleName(find("NameLabel")), "输入百度用户名  ↓");
  EXPECT_EQ(testing::accessibleName(find("GoButton")), "列出相册");
}

TEST_F(PropertiesTest, TextsRoundTripAsCodePage936) {
  setProperty(find("NameEdit"), prop::kEditContent, "张三 abc"_gbk);
  EXPECT_EQ(getTextProperty(find("NameEdit"), prop::kEditContent), "张三 abc"_gbk);
  EXPECT_EQ(testing::accessibleName(find("NameEdit")), "张三 abc");

  setProperty(find("Tick"), prop::kCheckCaption, "(7)风景.jpg"_gbk);
  EXPECT_EQ(getTextProperty(find("Tick"), prop::kCheckCaption), "(7)风景.jpg"_gbk);

  const Bytes picture("GIF89a\0\x01\xFF", 9);
  setProperty(find("Cell"), prop::kCanvasPicture, picture);
  EXPECT_EQ(getTextProperty(find("Cell"), prop::kCanvasPicture), picture);
}

TEST_F(PropertiesTest, ComboKeepsEntriesInTheOrderAdded) {
  const ControlRef albums = find("Albums");
  comboAddItem(albums, "旅行(12)"_gbk, 7);
  comboAddItem(albums, "abc(3)"_gbk, 2);
  comboAddItem(albums, "家(1)"_gbk, 9);
  EXPECT_EQ(comboCount(albums), 3);
  EXPECT_EQ(getProperty(albums, prop::kComboSelected), -1);  // adding selects nothing
  EXPECT_EQ(comboItemText(albums, 0), "旅行(12)"_gbk);
  EXPECT_EQ(comboItemData(albums, 2), 9);
  EXPECT_EQ(comboItemData(albums, 3), -1);
  EXPECT_EQ(comboItemData(albums, -1), -1);
  setProperty(albums, prop::kComboSelected, 1);
  EXPECT_EQ(getProperty(albums, prop::kComboSelected), 1);
  comboClear(albums);
  EXPECT_EQ(comboCount(albums), 0);
  EXPECT_EQ(getProperty(albums, prop::kComboSelected), -1);
}

TEST_F(PropertiesTest, UnknownControlsReadNothing) {
  const ControlRef gone{123456789};
  setProperty(gone, prop::kLeft, 5);
  EXPECT_EQ(getProperty(gone, prop::kLeft), 0);
  EXPECT_EQ(getTextProperty(gone, prop::kEditContent), "");
  EXPECT_FALSE(cloneControl(gone));
  EXPECT_FALSE(findControl("NoSuchControl"));
}

TEST_F(PropertiesTest, FocusGoesToTheControl) {
  setFocus(find("Bar"));
  EXPECT_EQ(focusedControl(), find("Bar"));
  setFocus(find("NameEdit"));
  EXPECT_EQ(focusedControl(), find("NameEdit"));
}

// Desktops pick the size they draw: the window must offer the small ones for
// its title bar and the large ones for task switchers.
TEST_F(PropertiesTest, WindowCarriesPixvanesIconInEverySize) {
  QWidget* window = nullptr;
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (top->isVisible() && top->windowTitle() == "Toolkit 测试") window = top;
  }
  ASSERT_NE(window, nullptr);
  const QList<QSize> sizes = window->windowIcon().availableSizes();
  for (const int size : {16, 32, 48, 64, 128, 256}) {
    EXPECT_TRUE(sizes.contains(QSize(size, size))) << size;
  }
}

}  // namespace
}  // namespace pixvane::toolkit
