#pragma once
// Keys act in the window they were pressed in. Window thread only.

namespace pixvane::toolkit {

// Window thread, once: a key released in another window than the one it was
// pressed in reaches nothing there. A message box or a menu closes on the
// press of Enter or Esc; the release that follows must not act again on the
// control behind it, or the message that Enter there shows would come back.
void keepKeysInTheirWindow();

}  // namespace pixvane::toolkit
