#pragma once
// The main window's life: loading it from its layout, closing and
// destroying it, and unloading it for tests. Window thread only.

class QWidget;

namespace pixvane::toolkit {

// The window's close event: raises CanClose (a window without a CanClose
// handler is destroyed); true when the close may go ahead, which is when the
// window is now due to be destroyed.
bool mainWindowMayClose(QWidget* window);

// Destroys the main window: raises Destroyed once the event being handled
// has been, then destroys every control and ends the event loop once no
// handler runs any more.
void destroyMainWindowLater();

// Destroys every control at once, raising nothing.
void unloadEverything();

}  // namespace pixvane::toolkit
