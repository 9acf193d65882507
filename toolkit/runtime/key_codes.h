#pragma once
// Windows virtual key codes, which the key events carry, and Qt's keys.

#include <Qt>

#include "toolkit/toolkit.h"

class QKeyEvent;

namespace pixvane::toolkit {

// 0 for a key that has no code here.
int virtualKeyFromQt(int qtKey);
// Qt::Key_unknown for a code that has no key here.
int qtKeyFromVirtualKey(int virtualKey);

// `key` as the event of `kind` raised by `source` carries it.
Event keyEvent(EventKind kind, ControlRef source, const QKeyEvent& key);
Qt::KeyboardModifiers qtModifiers(KeyModifiers modifiers);

}  // namespace pixvane::toolkit
