#pragma once
// The Tab order that a window layout gives. Window thread only.

#include <string>
#include <vector>

namespace pixvane::toolkit {

// The named controls of the loaded window take turns at Tab in this order,
// the others none; a shape box among them takes the focus for its items.
// The first one gets the focus. Nothing changes for an empty list.
void applyTabOrder(const std::vector<std::string>& names);

}  // namespace pixvane::toolkit
