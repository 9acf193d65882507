#pragma once
// Base fixture for tests that need the real toolkit (offscreen): starts the
// run time once per process, turns endRunTime into a recorded exit code,
// answers dialogs through the toolkit's seam and unloads the main window
// after each test.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "toolkit/testing.h"
#include "toolkit/toolkit.h"

namespace pixvane::testsupport {

struct ShownMessage {
  std::string text;     // UTF-8
  std::string caption;  // UTF-8
  toolkit::Icon icon = toolkit::Icon::None;
  std::string details;      // UTF-8
  std::string extraButton;  // UTF-8
};
ShownMessage shownMessage(const toolkit::testing::MessageRequest& box);

class GuiTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Every message box shown so far, in order.
  std::vector<ShownMessage> messages;
  // Whether to choose a message box's extra button; never by default.
  std::function<bool(const ShownMessage&)> messageChoice;
  // The folder dialog's next answers, used front first (empty = cancel).
  std::vector<std::string> folderAnswers;
  // Chooses which menu item to pick when a menu pops up; none by default.
  std::function<toolkit::ControlRef(const std::vector<toolkit::ControlRef>&)> menuChoice;
  std::vector<std::vector<toolkit::ControlRef>> shownMenus;
  std::optional<int> exitCode;
};

}  // namespace pixvane::testsupport
