#pragma once

#include <string_view>
#include <vector>

#include "platform/text.h"
#include "toolkit/toolkit.h"

namespace pixvane::core {

// Every message reaches the user this way, with the caption "提示".
// Window thread only.
// With the information icon and OK alone.
void showMessage(std::string_view text);
// With the warning icon and OK alone, for what went wrong.
void showWarning(std::string_view text);
// With `icon`, details to open and a button for each of `offers` beside OK:
// the index of the offer chosen, or -1 for OK.
int showMessage(std::string_view text, toolkit::Icon icon, std::string_view details,
                const std::vector<platform::Text>& offers);
// A question with a button for each of `answers`; `safeAnswer` is the
// default and what Esc means. The index of the answer chosen.
int askQuestion(std::string_view text, const std::vector<platform::Text>& answers, int safeAnswer);

}  // namespace pixvane::core
