/*
 * Wraps the toolkit's message and question boxes so every one carries the same caption.
 */
#include "core/show_message.h"

#include "platform/encoding.h"

namespace pixvane::core {

using namespace platform::literals;

void showMessage(std::string_view text) {
  toolkit::messageBox(text, toolkit::Icon::Information, "提示"_gbk);
}

void showWarning(std::string_view text) {
  toolkit::messageBox(text, toolkit::Icon::Warning, "提示"_gbk);
}

// Returns whatever the toolkit returns: the chosen offer's index, or -1 for OK.
int showMessage(std::string_view text, toolkit::Icon icon, std::string_view details,
                const std::vector<platform::Text>& offers) {
  return toolkit::messageBox(text, icon, "提示"_gbk, details, offers);
}

// The caption is added between the text and the answers; the rest passes through unchanged.
int askQuestion(std::string_view text, const std::vector<platform::Text>& answers, int safeAnswer) {
  return toolkit::askQuestion(text, "提示"_gbk, answers, safeAnswer);
}

}  // namespace pixvane::core
