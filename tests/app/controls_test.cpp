#include "core/controls.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/window_layout.h"
#include "core/control_names.h"
#include "tests/support/gui_test.h"

namespace pixvane::app {
namespace {

using ControlsTest = testsupport::GuiTest;

// The commands reach the window through Controls: a layout that lacks one of
// them is reported by its name, not left as a handle that names nothing.
TEST_F(ControlsTest, AControlTheLayoutLacksIsReportedByName) {
  for (const char* lacking :
       {core::name::kProgressBar, core::name::kCellCheckBox, core::name::kReloadItem}) {
    SCOPED_TRACE(lacking);
    toolkit::WindowLayout layout;
    layout.controls = windowControls();
    std::erase_if(layout.controls,
                  [lacking](const auto& control) { return control.name == lacking; });
    ASSERT_EQ(toolkit::loadMainWindow(layout), std::vector<std::string>{});
    std::vector<std::string> missing;
    const core::Controls found = core::Controls::find(missing);
    EXPECT_EQ(missing, std::vector<std::string>{lacking});
    EXPECT_TRUE(found.mainWindow);
    EXPECT_TRUE(found.gridScrollBar);
  }
}

}  // namespace
}  // namespace pixvane::app
