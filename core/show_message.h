#pragma once

#include <string_view>

namespace pixvane::core {

// Every message reaches the user this way: caption "提示", information icon.
// Window thread only.
void showMessage(std::string_view text);

}  // namespace pixvane::core
