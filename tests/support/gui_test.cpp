/*
 * Hooks the toolkit's test seam to the GuiTest fixture. SetUp routes the end of the run time into
 * exitCode and answers each dialog: message boxes are recorded in UTF-8 and answered by
 * messageChoice, folder dialogs take folderAnswers front first, and menus are recorded and
 * answered by menuChoice. TearDown unloads the main window and removes both hooks.
 */
#include "tests/support/gui_test.h"

#include "platform/encoding.h"

namespace pixvane::testsupport {

ShownMessage shownMessage(const toolkit::testing::MessageRequest& box) {
  std::vector<std::string> buttons;
  for (const toolkit::Text& button : box.buttons) buttons.push_back(platform::utf8FromText(button));
  return {platform::utf8FromText(box.text),
          platform::utf8FromText(box.caption),
          box.icon,
          platform::utf8FromText(box.details),
          std::move(buttons),
          platform::utf8FromText(box.safeAnswer)};
}

toolkit::Text pressedIn(const ShownMessage& box,
                        const std::function<std::string(const ShownMessage&)>& choice) {
  return choice ? platform::textFromUtf8(choice(box)) : toolkit::Text();
}

void GuiTest::SetUp() {
  // A function-local static runs its initialiser once per process, so the run time starts only for
  // the first test.
  static const bool started = [] {
    toolkit::startRunTime();
    return true;
  }();
  (void)started;
  toolkit::testing::setEndHandler([this](int code) { exitCode = code; });
  toolkit::testing::Responder responder;
  responder.message = [this](const toolkit::testing::MessageRequest& box) {
    messages.push_back(shownMessage(box));
    // The choice sees the copy just stored in messages.
    return pressedIn(messages.back(), messageChoice);
  };
  responder.folder = [this](const toolkit::Text&) {
    // An empty Text is the dialog's cancel.
    if (folderAnswers.empty()) return toolkit::Text();
    std::string answer = folderAnswers.front();
    folderAnswers.erase(folderAnswers.begin());
    return platform::textFromUtf8(answer);
  };
  responder.menu = [this](const std::vector<toolkit::ControlRef>& items) {
    shownMenus.push_back(items);
    return menuChoice ? menuChoice(items) : toolkit::ControlRef{};
  };
  toolkit::testing::setResponder(std::move(responder));
}

void GuiTest::TearDown() {
  toolkit::testing::unloadMainWindow();
  // Clearing the hooks stops lambdas that capture `this` from being called after the fixture is
  // gone.
  toolkit::testing::setResponder({});
  toolkit::testing::setEndHandler({});
}

}  // namespace pixvane::testsupport
