#pragma once

#include <string_view>

namespace pixvane::core {

// Every message reaches the user this way: caption "提示", information icon.
// Window thread only.
void showMessage(std::string_view text);
// The same with the warning icon, for what went wrong.
void showWarning(std::string_view text);
// The same with details to open and an offer beside OK; true when the user
// took the offer.
bool showMessage(std::string_view text, std::string_view details, std::string_view offer);

}  // namespace pixvane::core
