#include "toolkit/controls/progress_control.h"

#include <QProgressBar>
#include <algorithm>

#include "toolkit/controls/properties.h"
#include "toolkit/runtime/qt_values.h"

namespace pixvane::toolkit {

ProgressControl::ProgressControl(std::string name, ControlRef ref, QWidget* parent)
    : WidgetControl(ControlKind::ProgressBar, std::move(name), ref, new QProgressBar(parent)) {
  showTimer_.setSingleShot(true);
  showTimer_.setInterval(kShowDelayMilliseconds);
  QObject::connect(&showTimer_, &QTimer::timeout, &showTimer_, [this] { showNow(); });
  showNow();
}

std::int64_t ProgressControl::number(int property) const {
  switch (property) {
    case prop::kProgressMaximum:
      return maximum_;
    case prop::kProgressPosition:
      return position_;
    case prop::kProgressCountShown:
      return countShown_ ? 1 : 0;
    default:
      return WidgetControl::number(property);
  }
}

// Qt would ignore a position outside the range and reset one that a new
// maximum leaves outside; a progress bar clamps instead.
void ProgressControl::setNumber(int property, std::int64_t value) {
  switch (property) {
    case prop::kProgressMaximum:
      maximum_ = std::max(toPixels(value), 0);
      break;
    case prop::kProgressPosition:
      position_ = toPixels(value);
      break;
    case prop::kProgressCountShown:
      countShown_ = value != 0;
      break;
    default:
      WidgetControl::setNumber(property, value);
      return;
  }
  position_ = std::clamp(position_, 0, maximum_);
  showSoon();
}

Text ProgressControl::text(int property) const {
  if (property == prop::kProgressCountPrefix) return textFromQt(countPrefix_);
  return WidgetControl::text(property);
}

void ProgressControl::setText(int property, std::string_view value) {
  if (property != prop::kProgressCountPrefix) {
    WidgetControl::setText(property, value);
    return;
  }
  // Converted once: the bar is drawn again at every step.
  countPrefix_ = qtString(value);
  showSoon();
}

std::unique_ptr<Control> ProgressControl::makeClone(ControlRef ref) const {
  auto clone = std::make_unique<ProgressControl>(name(), ref, parentWidget());
  copyCommonTo(*clone);
  clone->maximum_ = maximum_;
  clone->position_ = position_;
  clone->countShown_ = countShown_;
  clone->countPrefix_ = countPrefix_;
  clone->showNow();
  return clone;
}

void ProgressControl::showSoon() {
  if (!showTimer_.isActive()) showTimer_.start();
}

// Qt animates a bar whose range is 0..0 as busy; at maximum 0 ours stands
// empty and still, the position being 0 then.
void ProgressControl::showNow() {
  showTimer_.stop();
  auto* bar = static_cast<QProgressBar*>(widget());
  bar->setRange(0, std::max(maximum_, 1));
  bar->setValue(position_);
  // The count is written out here: Qt's own format would count a maximum
  // of 0 as 1.
  bar->setTextVisible(countShown_);
  if (countShown_) {
    bar->setFormat(countPrefix_ + QString::number(position_) + u'/' + QString::number(maximum_));
  }
}

}  // namespace pixvane::toolkit
