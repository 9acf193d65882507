#pragma once
// Widgets that raise WheelScrolled for the wheel turns they get, instead of
// scrolling by themselves. The wheel goes to the widget under the pointer in
// Qt; one of these that has the focus takes the turns made anywhere in its
// window instead, as the wheel follows the focus where the program was
// designed. Window thread only.

class QWheelEvent;
class QWidget;

namespace pixvane::toolkit {

struct ControlRef;

class WheelTaker {
 public:
  virtual ~WheelTaker() = default;
  // Whether it takes wheel turns now.
  virtual bool takesWheel() const = 0;

 protected:
  // Raises WheelScrolled on `source` for the notches that `wheel` turned.
  static void raiseWheelScrolled(ControlRef source, QWheelEvent& wheel, QWidget* deliverer);
};

// Window thread, once: wheel turns go to a focused WheelTaker.
void routeWheelToFocus();

}  // namespace pixvane::toolkit
