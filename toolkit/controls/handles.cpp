// The typed handles: each call forwards to the numbered property of its kind.

#include "toolkit/controls/combo_control.h"
#include "toolkit/controls/properties.h"
#include "toolkit/controls/registry.h"
#include "toolkit/toolkit.h"

namespace pixvane::toolkit {
namespace {

// Narrows the 64-bit property value for the int-returning getters.
int asInt(std::int64_t value) { return static_cast<int>(value); }

// The combo calls below go straight to the ComboControl rather than through numbered properties.
// When nothing is found they do nothing or return 0, -1 or empty text.
ComboControl* findCombo(ControlRef combo) { return registry().findAs<ComboControl>(combo); }

}  // namespace

int Handle::left() const { return asInt(getProperty(ref_, prop::kLeft)); }
int Handle::top() const { return asInt(getProperty(ref_, prop::kTop)); }
int Handle::width() const { return asInt(getProperty(ref_, prop::kWidth)); }
int Handle::height() const { return asInt(getProperty(ref_, prop::kHeight)); }
void Handle::setLeft(int left) const { setProperty(ref_, prop::kLeft, left); }
void Handle::setTop(int top) const { setProperty(ref_, prop::kTop, top); }
// Two separate property writes, left first, so the control passes through an in-between position.
void Handle::moveTo(int left, int top) const {
  setLeft(left);
  setTop(top);
}
void Handle::setHeight(int height) const { setProperty(ref_, prop::kHeight, height); }
// An unknown handle reads 0, so it reports not visible.
bool Handle::isVisible() const { return getProperty(ref_, prop::kVisible) != 0; }
void Handle::setVisible(bool visible) const { setProperty(ref_, prop::kVisible, visible ? 1 : 0); }
// Enabled state is stored inverted as kDisabled: setEnabled(true) writes 0. An unknown handle also
// reads 0 and so reports enabled.
bool Handle::isEnabled() const { return getProperty(ref_, prop::kDisabled) == 0; }
void Handle::setEnabled(bool enabled) const { setProperty(ref_, prop::kDisabled, enabled ? 0 : 1); }

Text EditBox::text() const { return getTextProperty(ref(), prop::kEditContent); }
void EditBox::setText(std::string_view text) const { setProperty(ref(), prop::kEditContent, text); }

void ComboBox::clear() const {
  if (ComboControl* found = findCombo(ref())) found->clear();
}
void ComboBox::addItem(std::string_view text, std::int64_t itemData) const {
  if (ComboControl* found = findCombo(ref())) found->add(text, itemData);
}
int ComboBox::count() const {
  const ComboControl* found = findCombo(ref());
  return found ? found->count() : 0;
}
std::int64_t ComboBox::itemData(int index) const {
  const ComboControl* found = findCombo(ref());
  // -1 when no combo is found; otherwise whatever the combo gives for that index.
  return found ? found->itemData(index) : -1;
}
Text ComboBox::itemText(int index) const {
  const ComboControl* found = findCombo(ref());
  return found ? found->itemText(index) : Text();
}
int ComboBox::selected() const { return asInt(getProperty(ref(), prop::kComboSelected)); }
void ComboBox::select(int index) const { setProperty(ref(), prop::kComboSelected, index); }

std::int64_t ProgressBar::maximum() const { return getProperty(ref(), prop::kProgressMaximum); }
void ProgressBar::setMaximum(std::int64_t maximum) const {
  setProperty(ref(), prop::kProgressMaximum, maximum);
}
std::int64_t ProgressBar::position() const { return getProperty(ref(), prop::kProgressPosition); }
void ProgressBar::setPosition(std::int64_t position) const {
  setProperty(ref(), prop::kProgressPosition, position);
}
// Goes through addToProperty, so a worker thread can advance the bar without waiting for the
// window thread.
void ProgressBar::advance(std::int64_t steps) const {
  addToProperty(ref(), prop::kProgressPosition, steps);
}
// The prefix is written before the count is shown, so the count never appears with the old prefix
// set by this call's order.
void ProgressBar::showCount(std::string_view prefix) const {
  setProperty(ref(), prop::kProgressCountPrefix, prefix);
  setProperty(ref(), prop::kProgressCountShown, 1);
}
void ProgressBar::hideCount() const { setProperty(ref(), prop::kProgressCountShown, 0); }

std::int64_t ScrollBar::minimum() const { return getProperty(ref(), prop::kScrollMinimum); }
std::int64_t ScrollBar::maximum() const { return getProperty(ref(), prop::kScrollMaximum); }
// Two separate writes, maximum first, each carried out on the window thread in this order.
void ScrollBar::setRange(std::int64_t minimum, std::int64_t maximum) const {
  setProperty(ref(), prop::kScrollMaximum, maximum);
  setProperty(ref(), prop::kScrollMinimum, minimum);
}
std::int64_t ScrollBar::position() const { return getProperty(ref(), prop::kScrollPosition); }
void ScrollBar::setPosition(std::int64_t position) const {
  setProperty(ref(), prop::kScrollPosition, position);
}
std::int64_t ScrollBar::pageStep() const { return getProperty(ref(), prop::kScrollPageStep); }
std::int64_t ScrollBar::lineStep() const { return getProperty(ref(), prop::kScrollLineStep); }
void ScrollBar::setSteps(std::int64_t pageStep, std::int64_t lineStep) const {
  setProperty(ref(), prop::kScrollPageStep, pageStep);
  setProperty(ref(), prop::kScrollLineStep, lineStep);
}

// The picture travels as raw file bytes through the text property path; picture() reads the same
// property back as Bytes.
void Canvas::setPicture(std::string_view fileBytes) const {
  setProperty(ref(), prop::kCanvasPicture, fileBytes);
}
Bytes Canvas::picture() const { return getTextProperty(ref(), prop::kCanvasPicture); }
// The stored number is cast to PictureMode as it is.
PictureMode Canvas::pictureMode() const {
  return static_cast<PictureMode>(getProperty(ref(), prop::kCanvasPictureMode));
}
void Canvas::setPictureMode(PictureMode mode) const {
  setProperty(ref(), prop::kCanvasPictureMode, static_cast<std::int64_t>(mode));
}
// Colours are kept as BGR integers; the 64-bit value is cast to uint32 before Colour::fromBgr.
Colour Canvas::backColour() const {
  return Colour::fromBgr(static_cast<std::uint32_t>(getProperty(ref(), prop::kCanvasBackColour)));
}
void Canvas::setBackColour(Colour colour) const {
  setProperty(ref(), prop::kCanvasBackColour, colour.bgr());
}
Colour Canvas::penColour() const {
  return Colour::fromBgr(static_cast<std::uint32_t>(getProperty(ref(), prop::kCanvasPenColour)));
}
void Canvas::setPenColour(Colour colour) const {
  setProperty(ref(), prop::kCanvasPenColour, colour.bgr());
}

Text CheckBox::caption() const { return getTextProperty(ref(), prop::kCheckCaption); }
void CheckBox::setCaption(std::string_view caption) const {
  setProperty(ref(), prop::kCheckCaption, caption);
}
bool CheckBox::isChecked() const { return getProperty(ref(), prop::kCheckChecked) != 0; }
void CheckBox::setChecked(bool checked) const {
  setProperty(ref(), prop::kCheckChecked, checked ? 1 : 0);
}
Colour CheckBox::backColour() const {
  return Colour::fromBgr(static_cast<std::uint32_t>(getProperty(ref(), prop::kCheckBackColour)));
}
void CheckBox::setBackColour(Colour colour) const {
  setProperty(ref(), prop::kCheckBackColour, colour.bgr());
}

// Until a transparent colour is set, the property reads -1, which the uint32 cast turns into
// 0xFFFFFFFF before Colour::fromBgr.
Colour PictureButton::transparentColour() const {
  return Colour::fromBgr(
      static_cast<std::uint32_t>(getProperty(ref(), prop::kPictureTransparentColour)));
}
void PictureButton::setTransparentColour(Colour colour) const {
  setProperty(ref(), prop::kPictureTransparentColour, colour.bgr());
}

// Menu items keep their visibility under kMenuItemVisible, not under the kVisible that
// Handle::isVisible reads.
bool MenuItem::isShown() const { return getProperty(ref(), prop::kMenuItemVisible) != 0; }
void MenuItem::setShown(bool shown) const {
  setProperty(ref(), prop::kMenuItemVisible, shown ? 1 : 0);
}

}  // namespace pixvane::toolkit
