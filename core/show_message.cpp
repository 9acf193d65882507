#include "core/show_message.h"

#include "platform/encoding.h"
#include "toolkit/toolkit.h"

namespace pixvane::core {

using namespace platform::literals;

void showMessage(std::string_view text) {
  toolkit::messageBox(text, toolkit::Icon::Information, "提示"_gbk);
}

void showWarning(std::string_view text) {
  toolkit::messageBox(text, toolkit::Icon::Warning, "提示"_gbk);
}

bool showMessage(std::string_view text, std::string_view details, std::string_view offer) {
  return toolkit::messageBox(text, toolkit::Icon::Information, "提示"_gbk, details, offer);
}

}  // namespace pixvane::core
