#include "tests/support/gui_test.h"

#include "platform/encoding.h"

namespace pixvane::testsupport {

ShownMessage shownMessage(const toolkit::testing::MessageRequest& box) {
  return {platform::utf8FromText(box.text), platform::utf8FromText(box.caption), box.icon,
          platform::utf8FromText(box.details), platform::utf8FromText(box.extraButton)};
}

void GuiTest::SetUp() {
  static const bool started = [] {
    toolkit::startRunTime();
    return true;
  }();
  (void)started;
  toolkit::testing::setEndHandler([this](int code) { exitCode = code; });
  toolkit::testing::Responder responder;
  responder.message = [this](const toolkit::testing::MessageRequest& box) {
    messages.push_back(shownMessage(box));
    return messageChoice && messageChoice(messages.back());
  };
  responder.folder = [this](const toolkit::Text&) {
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
  toolkit::testing::setResponder({});
  toolkit::testing::setEndHandler({});
}

}  // namespace pixvane::testsupport
