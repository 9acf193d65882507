/*
 * Tests cloning in the toolkit: copies of the "Cell" canvas, the "Tick" check box and the "Page"
 * container made with cloneControl. They check the properties and parent a clone takes, that a
 * clone raises the template's bound events under its own reference, and how hit-testing follows
 * position, visibility and stacking. They also cover reparenting with setParent, destroying a
 * container with everything in it, and what Qt's accessibility interfaces report for clones. Every
 * test starts from the layout that SetUp loads, with both templates painted white and the record
 * of raised events emptied, so counts on raised cover only what the test itself triggers.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QWidget>
#include <string>
#include <vector>

#include "platform/encoding.h"
#include "tests/toolkit/toolkit_fixture.h"

namespace pixvane::toolkit {
namespace {

using namespace platform::literals;

// Set on both templates in SetUp, then compared with each clone's own background colour to show
// that the colour is carried over.
constexpr Colour kWhite = Colour::rgb(255, 255, 255);

class CloneTest : public ToolkitTest {
 protected:
  // The base SetUp runs first and load next, because the handles exist only after loading; raised
  // is cleared last, so nothing recorded while loading or colouring reaches a test.
  void SetUp() override {
    ToolkitTest::SetUp();
    load();
    handle<Canvas>("Cell").setBackColour(kWhite);
    handle<CheckBox>("Tick").setBackColour(kWhite);
    raised.clear();
  }
};

TEST_F(CloneTest, ClonesKeepTheTemplatesPropertiesAndParent) {
  // An empty ControlRef converts to false; this is how a refused clone shows up below.
  const ControlRef canvas = cloneControl(find("Cell"));
  const ControlRef box = cloneControl(find("Tick"));
  ASSERT_TRUE(canvas);
  ASSERT_TRUE(box);
  // The clone is a new control, not the template handed back.
  EXPECT_NE(canvas, find("Cell"));
  EXPECT_EQ(testing::parentOf(canvas), find("Page"));
  EXPECT_EQ(Canvas(canvas).backColour(), kWhite);
  // A clone keeps the template's size and place but starts hidden; the tests call show to place a
  // clone and make it visible.
  EXPECT_EQ(getProperty(canvas, prop::kWidth), 150);
  EXPECT_EQ(getProperty(canvas, prop::kTop), 13);
  EXPECT_EQ(getProperty(canvas, prop::kVisible), 0);
  EXPECT_EQ(getTextProperty(box, prop::kCheckCaption), "横五纵三隔四"_gbk);
  EXPECT_EQ(CheckBox(box).backColour(), kWhite);
  // Clones of menus and of the window are refused.
  EXPECT_FALSE(cloneControl(find("All")));
  EXPECT_FALSE(cloneControl(find("MainWindow")));
}

// A clone raises the handlers bound to its template's name, yet reports itself as both source and
// eventSource.
TEST_F(CloneTest, ClonesRaiseTheTemplatesEventsAsThemselves) {
  const ControlRef canvas = cloneControl(find("Cell"));
  const ControlRef box = cloneControl(find("Tick"));
  show(canvas, 12, 12);
  show(box, 12, 155);

  testing::pressLeft(canvas);
  testing::releaseRight(canvas);
  testing::releaseRight(box);
  testing::click(box);
  // Four actions give four events: the press and the right release on the canvas, then the right
  // release and the click on the box (a box's press raises nothing of its own).
  ASSERT_EQ(raised.size(), 4u);
  const EventKind expected[] = {EventKind::LeftPressed, EventKind::RightReleased,
                                EventKind::RightReleased, EventKind::Clicked};
  const ControlRef sources[] = {canvas, canvas, box, box};
  for (std::size_t i = 0; i < raised.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(raised[i].kind, expected[i]);
    EXPECT_EQ(raised[i].source, sources[i]);
    EXPECT_EQ(raised[i].eventSource, sources[i]);
  }
  // Outside any handler, eventSource() is the empty reference again.
  EXPECT_EQ(eventSource(), ControlRef{});
}

// The handler bound to "Tick" also runs for the clone, and inside it kCheckChecked already holds
// the new state: it goes 0 to 1, then 1 to 0, then 0 to 1.
TEST_F(CloneTest, CheckBoxClickTogglesBeforeClicked) {
  std::vector<std::int64_t> checkedInHandler;
  WindowLayout window = layout();
  window.bindings.push_back({"Tick", EventKind::Clicked, [&](const Event&) {
                               checkedInHandler.push_back(
                                   getProperty(eventSource(), prop::kCheckChecked));
                             }});
  load(window);
  const ControlRef box = cloneControl(find("Tick"));
  show(box, 12, 155);
  testing::click(box);
  testing::click(box);
  testing::click(box);
  EXPECT_EQ(checkedInHandler, (std::vector<std::int64_t>{1, 0, 1}));
  EXPECT_EQ(getProperty(box, prop::kCheckChecked), 1);
  // The template's checked state stays 0, because each clone toggles only its own.
  EXPECT_EQ(getProperty(find("Tick"), prop::kCheckChecked), 0);
}

// A clone is stacked just below its template, so while both sit at the same spot the template
// takes the press; hiding the template lets the press through to the clone.
TEST_F(CloneTest, ACloneLiesRightUnderItsTemplate) {
  const ControlRef canvas = find("Cell");
  show(canvas, 12, 12);
  const ControlRef clone = cloneControl(canvas);
  testing::pressLeft(canvas);  // both stand at 12,12: the template is on top
  setProperty(canvas, prop::kVisible, 0);
  testing::pressLeft(canvas);  // a hidden control's place: the clone now
  ASSERT_EQ(raised.size(), 2u);
  EXPECT_EQ(raised[0].source, canvas);
  EXPECT_EQ(raised[1].source, clone);
}

// A hidden clone takes no input at its place; both the press and the release go to the Page that
// holds it.
TEST_F(CloneTest, HiddenClonesTakeNoInputButTheirContainerDoes) {
  const ControlRef canvas = cloneControl(find("Cell"));
  show(canvas, 12, 12);
  setProperty(canvas, prop::kVisible, 0);
  testing::pressLeft(canvas);
  testing::releaseRight(canvas);
  ASSERT_EQ(raised.size(), 2u);
  EXPECT_EQ(raised[0].kind, EventKind::LeftPressed);
  EXPECT_EQ(raised[0].source, find("Page"));
  EXPECT_EQ(raised[1].kind, EventKind::RightReleased);
  EXPECT_EQ(raised[1].source, find("Page"));
}

// Lays out ten canvas-and-box pairs three to a row, 166 pixels apart across and 179 down, with
// each box 143 pixels below its canvas; for n = 4, left = 12 + 166 = 178 and top = 12 + 179 = 191.
TEST_F(CloneTest, EachCellOfAGridIsHitByItsOwnPosition) {
  std::vector<ControlRef> cells;
  for (int n = 0; n < 10; ++n) {
    const ControlRef canvas = cloneControl(find("Cell"));
    const ControlRef box = cloneControl(find("Tick"));
    const int left = 12 + 166 * (n % 3);
    // For n = 9, top = 12 + 179 * 3 = 549, well past the page's height.
    const int top = 12 + 179 * (n / 3);
    show(canvas, left, top);
    show(box, left, top + 143);
    cells.push_back(canvas);
    cells.push_back(box);
  }
  for (const ControlRef cell : cells) testing::pressLeft(cell);
  // Cells beyond the page's 380 pixels are clipped, but a press at their
  // place in the page still finds them.
  ASSERT_EQ(raised.size(), 10u);  // check boxes raise nothing on a press
  // cells holds each canvas followed by its box, so the nth event must come from the canvas at
  // index 2n.
  for (std::size_t n = 0; n < raised.size(); ++n) EXPECT_EQ(raised[n].source, cells[2 * n]);
}

// A clone of the Page goes under the same parent with the same height but holds none of the
// template's children: the red canvas stays in the template.
TEST_F(CloneTest, ShapeBoxCloneHasNoChildren) {
  const ControlRef page = find("Page");
  const ControlRef canvas = find("Cell");
  Canvas(canvas).setBackColour(Colour::rgb(255, 0, 0));
  show(canvas, 12, 12);
  const ControlRef pageClone = cloneControl(page);
  ASSERT_TRUE(pageClone);
  EXPECT_EQ(testing::parentOf(pageClone), find("Viewport"));
  EXPECT_EQ(getProperty(pageClone, prop::kHeight), 380);
  EXPECT_EQ(testing::parentOf(canvas), page);

  // The clone stands where the page does, under it. The canvas's centre in
  // the window: page at 12,58 (group -4,-11, viewport 16,69), canvas at 12,12.
  const QPoint canvasCentre(12 + 12 + 75, 58 + 12 + 71);
  // Saves a screenshot of the window to a file and reads back the pixel at the canvas centre;
  // EXPECT_TRUE records a failed grab without leaving the lambda.
  const auto colourAtCanvas = [&] {
    const std::string png = ::testing::TempDir() + "pages.png";
    EXPECT_TRUE(testing::grabWindow(png));
    return QImage(QString::fromStdString(png)).pixelColor(canvasCentre);
  };
  EXPECT_EQ(colourAtCanvas(), QColor(255, 0, 0));
  setProperty(page, prop::kVisible, 0);
  // With the template page hidden, the empty clone under it shows at that pixel instead of the red
  // canvas.
  EXPECT_NE(colourAtCanvas(), QColor(255, 0, 0));
  // Input there reaches the empty clone, not the template's canvas.
  testing::pressLeft(pageClone);
  ASSERT_EQ(raised.size(), 1u);
  EXPECT_EQ(raised[0].source, pageClone);
  EXPECT_EQ(raised[0].eventSource, pageClone);
}

// setParent keeps the left and top a control already had and reads them against the new parent;
// the frame keeps 300 and stays hidden.
TEST_F(CloneTest, SetParentMovesAndKeepsLeftAndTop) {
  const ControlRef pageClone = cloneControl(find("Page"));
  show(pageClone, 0, 200);
  const ControlRef canvas = cloneControl(find("Cell"));
  const ControlRef frame = find("Frame");
  show(canvas, 12, 12);
  setParent(Handle(canvas), Handle(pageClone));
  setParent(Handle(frame), Handle(pageClone));
  EXPECT_EQ(testing::parentOf(canvas), pageClone);
  EXPECT_EQ(testing::parentOf(frame), pageClone);
  EXPECT_EQ(getProperty(canvas, prop::kLeft), 12);
  EXPECT_EQ(getProperty(canvas, prop::kTop), 12);
  EXPECT_EQ(getProperty(frame, prop::kLeft), 300);
  EXPECT_EQ(getProperty(frame, prop::kVisible), 0);

  // The canvas, now inside the page clone placed at 0,200, still takes a press at its own place.
  testing::pressLeft(canvas);
  ASSERT_EQ(raised.size(), 1u);
  EXPECT_EQ(raised[0].source, canvas);

  // Back into the first page; a container never goes into itself.
  setParent(Handle(frame), Handle(find("Page")));
  EXPECT_EQ(testing::parentOf(frame), find("Page"));
  // Page sits inside Viewport, so moving Viewport into Page is ignored and Viewport stays in
  // Group.
  setParent(Handle(find("Viewport")), Handle(find("Page")));
  EXPECT_EQ(testing::parentOf(find("Viewport")), find("Group"));
}

// Destroying a container also destroys what setParent put in it; the properties of a destroyed
// control read as 0 and its parent reads as empty.
TEST_F(CloneTest, DestroyingAPageDestroysWhatItHolds) {
  const ControlRef pageClone = cloneControl(find("Page"));
  const ControlRef canvas = cloneControl(find("Cell"));
  setParent(Handle(canvas), Handle(pageClone));
  Handle(pageClone).destroy();
  EXPECT_EQ(getProperty(pageClone, prop::kHeight), 0);
  EXPECT_EQ(getProperty(canvas, prop::kWidth), 0);
  EXPECT_EQ(testing::parentOf(canvas), ControlRef{});
  EXPECT_EQ(getProperty(find("Cell"), prop::kWidth), 150);  // the template stays
}

// The accessible name follows kCheckCaption, given here as GBK and read back as Unicode text, and
// the accessible checked state follows both a click and setProperty.
TEST_F(CloneTest, AssistiveTechnologySeesEveryCell) {
  const ControlRef box = cloneControl(find("Tick"));
  show(box, 12, 155);
  setProperty(box, prop::kCheckCaption, "(7)abc.jpg"_gbk);
  EXPECT_EQ(testing::accessibleName(box), "(7)abc.jpg");
  EXPECT_FALSE(testing::accessibleChecked(box));
  testing::click(box);
  EXPECT_TRUE(testing::accessibleChecked(box));
  setProperty(box, prop::kCheckChecked, 0);
  EXPECT_FALSE(testing::accessibleChecked(box));
  EXPECT_EQ(testing::accessibleName(find("Tick")), "横五纵三隔四");
}

// Cells are cloned in their numbers' order, and from the 601st on moved into
// a second page stacked under the first; a screen reader meets them as a
// person reads the grid: page by page, row by row.
TEST_F(CloneTest, AssistiveTechnologyReadsCellsPageByPage) {
  // With 600 cells to a page and 5 to a row, a page holds 120 rows; the 601st cell is the first
  // one on the second page.
  constexpr int kCellsPerPage = 600;
  constexpr int kCellsPerRow = 5;
  constexpr int kCells = kCellsPerPage + 1;
  // The second page is shown at 0,380, directly below the first page's 380 pixels.
  const ControlRef secondPage = cloneControl(find("Page"));
  show(secondPage, 0, 380);
  std::vector<std::string> captions;
  ControlRef lastBox;
  for (int n = 1; n <= kCells; ++n) {
    const ControlRef canvas = cloneControl(find("Cell"));
    lastBox = cloneControl(find("Tick"));
    if (n > kCellsPerPage) {
      setParent(Handle(canvas), Handle(secondPage));
      setParent(Handle(lastBox), Handle(secondPage));
    }
    // The row restarts on each page: n = 600 gives (599 % 600) / 5 = 119, so top = 12 + 119 * 179
    // = 21313; n = 601 gives (600 % 600) / 5 = 0, so top 12 and left 12 on the second page.
    const int left = 12 + (n - 1) % kCellsPerRow * 166;
    const int top = 12 + (n - 1) % kCellsPerPage / kCellsPerRow * 179;
    show(canvas, left, top);
    show(lastBox, left, top + 143);
    captions.push_back("(" + std::to_string(n) + ")");
    setProperty(lastBox, prop::kCheckCaption, captions.back());
  }
  setProperty(lastBox, prop::kCheckChecked, 1);

  std::vector<std::string> read;
  for (const std::string& name : testing::accessibleNamesInOrder()) {
    // Only the cell captions begin with '('; other accessible names in the window are dropped.
    if (name.starts_with('(')) read.push_back(name);
  }
  EXPECT_EQ(read, captions);
  EXPECT_TRUE(testing::accessibleChecked(lastBox));
}

// Finds the page's accessible interface the way a screen reader does, then checks the canvas's
// role, its screen rectangle, its parent, the index lookup in both directions, and an invisible
// state that follows kVisible.
TEST_F(CloneTest, CanvasesAreAccessibleChildrenOfTheirPage) {
  const ControlRef canvas = cloneControl(find("Cell"));
  show(canvas, 178, 191);
  QWidget* window = nullptr;
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (top->isVisible() && top->windowTitle() == "Toolkit 测试") window = top;
  }
  ASSERT_NE(window, nullptr);
  // The page's interface, found where a screen reader would look for it.
  const QPoint canvasOnScreen = window->mapToGlobal(QPoint(12 + 178 + 75, 58 + 191 + 71));
  QAccessibleInterface* page = QAccessible::queryAccessibleInterface(window);
  // Descends through childAt at the canvas point and stops before the Graphic level, or on null,
  // so page ends as the last interface above the canvas.
  for (QAccessibleInterface* deeper = page; deeper && deeper->role() != QAccessible::Graphic;
       deeper = deeper->childAt(canvasOnScreen.x(), canvasOnScreen.y())) {
    page = deeper;
  }
  ASSERT_NE(page, nullptr);
  QAccessibleInterface* found = page->childAt(canvasOnScreen.x(), canvasOnScreen.y());
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->role(), QAccessible::Graphic);
  EXPECT_EQ(found->rect(), QRect(window->mapToGlobal(QPoint(12 + 178, 58 + 191)), QSize(150, 143)));
  EXPECT_EQ(found->parent(), page);
  EXPECT_GE(page->indexOfChild(found), 0);
  EXPECT_EQ(page->child(page->indexOfChild(found)), found);
  EXPECT_FALSE(found->state().invisible);
  setProperty(canvas, prop::kVisible, 0);
  EXPECT_TRUE(found->state().invisible);
}

// A handler bound to "Page" destroys whichever control raised it; here that is the page clone,
// destroyed while its own mouse handling is still under way.
TEST_F(CloneTest, AHandlerMayDestroyTheControlThatRaisedItsEvent) {
  WindowLayout window = layout();
  window.bindings.push_back({"Page", EventKind::RightReleased,
                             [](const Event& event) { Handle(event.source).destroy(); }});
  load(window);
  const ControlRef pageClone = cloneControl(find("Page"));
  // Hiding the template page leaves the clone below it as what input lands on.
  setProperty(find("Page"), prop::kVisible, 0);
  const ControlRef canvas = cloneControl(find("Cell"));
  setParent(Handle(canvas), Handle(pageClone));
  // The canvas is hidden: the release reaches the page clone, whose handler
  // destroys it while its own mouse handling is still running.
  testing::releaseRight(canvas);
  // The destruction takes effect at once: both the clone and the canvas inside it read 0.
  EXPECT_EQ(getProperty(pageClone, prop::kHeight), 0);
  EXPECT_EQ(getProperty(canvas, prop::kWidth), 0);
  processEvents();
  // After the event loop runs, the rest of the window is still there, with the Viewport at its 500
  // width.
  EXPECT_EQ(getProperty(find("Viewport"), prop::kWidth), 500);
}

}  // namespace
}  // namespace pixvane::toolkit
