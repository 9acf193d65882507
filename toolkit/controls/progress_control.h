#pragma once
// A progress bar from 0 to its maximum (property 12); the position
// (property 13) is kept within 0..maximum. A maximum of 0 shows an empty
// bar. While property 14 is 1, the bar reads "<prefix>k/N": property 15, the
// position and the maximum. Window thread only.
//
// The properties change at once; the widget follows within
// kShowDelayMilliseconds. Qt paints a bar whose text changes right away,
// and steps come by the thousand a second.

#include <QString>
#include <QTimer>

#include "toolkit/controls/widget_control.h"

namespace pixvane::toolkit {

class ProgressControl : public WidgetControl {
 public:
  ProgressControl(std::string name, ControlRef ref, QWidget* parent);

  std::int64_t number(int property) const override;
  void setNumber(int property, std::int64_t value) override;
  Text text(int property) const override;
  void setText(int property, std::string_view value) override;
  std::unique_ptr<Control> makeClone(ControlRef ref) const override;

  // Brings the widget up to date now.
  void showNow();

 private:
  void showSoon();

  int maximum_ = 100;
  int position_ = 0;
  bool countShown_ = false;
  QString countPrefix_;
  // Often enough for the eye; painting at every step would cost the window
  // thread more than the work it counts.
  static constexpr int kShowDelayMilliseconds = 50;
  QTimer showTimer_;  // single shot, set while the widget lags behind
};

}  // namespace pixvane::toolkit
