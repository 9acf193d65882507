#pragma once
// Base fixture for tests that need the real toolkit (offscreen): starts the
// run time once per process, turns endRunTime into a recorded exit code,
// answers dialogs through the toolkit's seam and unloads the main window
// after each test.

#include <gtest/gtest.h>

#include <functional>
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
  std::string details;               // UTF-8
  std::vector<std::string> buttons;  // UTF-8: the offers beside OK, or a question's answers
  std::string safeAnswer;            // UTF-8: a question's default; empty for a box with OK
};
ShownMessage shownMessage(const toolkit::testing::MessageRequest& box);
// What a responder answers for `box`: the caption that `choice` gives, or
// Esc when there is no choice.
toolkit::Text pressedIn(const ShownMessage& box,
                        const std::function<std::string(const ShownMessage&)>& choice);

class GuiTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Every message box shown so far, in order.
  std::vector<ShownMessage> messages;
  // The caption of the button to press in a message box (UTF-8); by default,
  // and for any text that is not one of its buttons, Esc.
  std::function<std::string(const ShownMessage&)> messageChoice;
  // The folder dialog's next answers, used front first (empty = cancel).
  std::vector<std::string> folderAnswers;
  // Chooses which menu item to pick when a menu pops up; none by default.
  std::function<toolkit::ControlRef(const std::vector<toolkit::ControlRef>&)> menuChoice;
  std::vector<std::vector<toolkit::ControlRef>> shownMenus;
  std::optional<int> exitCode;
};

}  // namespace pixvane::testsupport
