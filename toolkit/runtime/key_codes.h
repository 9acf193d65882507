#pragma once
// Windows virtual key codes, which the edit box's KeyReleased event carries,
// and Qt's keys.

namespace pixvane::toolkit {

// 0 for a key that has no code here.
int virtualKeyFromQt(int qtKey);
// Qt::Key_unknown for a code that has no key here.
int qtKeyFromVirtualKey(int virtualKey);

}  // namespace pixvane::toolkit
