/*
 * Decodes up to three GIF pictures into a QAbstractButton subclass that paints the pressed, hover
 * or normal picture and raises Clicked and RightReleased. The control keeps an optional
 * transparent colour. Once that colour is set, it masks the widget to the pixels of the normal
 * picture that are neither that colour nor fully transparent. Cloning passes the already-decoded
 * pictures to a new widget and builds the mask again.
 */
#include "toolkit/controls/picture_button_control.h"

#include <QAbstractButton>
#include <QMouseEvent>
#include <QPainter>
#include <QRegion>

#include "toolkit/controls/properties.h"
#include "toolkit/runtime/events.h"
#include "toolkit/runtime/qt_values.h"

namespace pixvane::toolkit {
namespace {

// Indexes the picture array in the order normal, hover, pressed; kStateCount sizes it.
enum PictureState { kNormal, kHover, kPressed, kStateCount };

class PictureButtonWidget : public QAbstractButton {
 public:
  PictureButtonWidget(ControlRef ref, std::array<QImage, kStateCount> pictures, QWidget* parent)
      : QAbstractButton(parent), ref_(ref), pictures_(std::move(pictures)) {
    // A picture that answers the pointer: Tab passes it by, and a click
    // leaves the focus where the Clicked handler puts it.
    setFocusPolicy(Qt::NoFocus);
    connect(this, &QAbstractButton::clicked, this, [this] {
      raiseEvent({EventKind::Clicked, ref_}, this);
    });
  }

  const std::array<QImage, kStateCount>& pictures() const { return pictures_; }

 protected:
  void paintEvent(QPaintEvent*) override {
    // Pressed wins over hover, and hover wins over normal.
    const QImage& shown = picture(isDown() ? kPressed : underMouse() ? kHover : kNormal);
    QPainter(this).drawImage(0, 0, shown);
  }
  // Repaints on enter and leave so the hover picture appears and disappears.
  void enterEvent(QEnterEvent* event) override {
    QAbstractButton::enterEvent(event);
    update();
  }
  void leaveEvent(QEvent* event) override {
    QAbstractButton::leaveEvent(event);
    update();
  }
  // The right button is taken too, so that its release comes back here.
  void mousePressEvent(QMouseEvent* event) override {
    // Right presses are accepted but kept from QAbstractButton, so they neither press the button
    // nor emit clicked.
    if (event->button() == Qt::RightButton) {
      event->accept();
      return;
    }
    QAbstractButton::mousePressEvent(event);
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (event->button() != Qt::RightButton) {
      QAbstractButton::mouseReleaseEvent(event);
      return;
    }
    event->accept();
    // RightReleased fires only when hitButton accepts the release point, so dragging off before
    // releasing raises nothing.
    if (hitButton(event->position().toPoint())) {
      raiseEvent({EventKind::RightReleased, ref_}, this);
    }
  }

 private:
  // A state without its own picture shows the normal one.
  const QImage& picture(PictureState state) const {
    return pictures_[state].isNull() ? pictures_[kNormal] : pictures_[state];
  }

  ControlRef ref_;
  std::array<QImage, kStateCount> pictures_;
};

// Takes pictures in the order normal, hover, pressed. Extra entries are ignored, and missing or
// undecodable ones stay null images that paint replaces with the normal one. fromRawData wraps the
// bytes without copying them, and decoding finishes within this call.
std::array<QImage, kStateCount> decodePictures(const std::vector<Bytes>& pictures) {
  std::array<QImage, kStateCount> images;
  for (std::size_t state = 0; state < images.size() && state < pictures.size(); ++state) {
    const Bytes& bytes = pictures[state];
    images[state] = QImage::fromData(
        QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size())), "GIF");
  }
  return images;
}

// The pixels that stay: neither of `colour` nor fully transparent.
QRegion keptPixels(const QImage& picture, QColor colour) {
  const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
  // Only RGB is compared; the alpha bits are masked off both sides.
  const QRgb cut = colour.rgb() & RGB_MASK;
  std::vector<QRect> runs;
  for (int y = 0; y < image.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    // Splits each row into runs of kept pixels, each a one-pixel-high rect: a row kept at x=2..4
    // and x=7 gives (2,y,3,1) and (7,y,1,1).
    for (int x = 0; x < image.width();) {
      const auto kept = [&](int at) { return qAlpha(row[at]) != 0 && (row[at] & RGB_MASK) != cut; };
      if (!kept(x)) {
        ++x;
        continue;
      }
      const int start = x;
      while (x < image.width() && kept(x)) ++x;
      runs.emplace_back(start, y, x - start, 1);
    }
  }
  QRegion region;
  // setRects builds the region from all collected runs in one call.
  region.setRects(runs.data(), static_cast<int>(runs.size()));
  return region;
}

PictureButtonWidget& button(QWidget* widget) { return *static_cast<PictureButtonWidget*>(widget); }

}  // namespace

PictureButtonControl::PictureButtonControl(std::string name, ControlRef ref,
                                           const std::vector<Bytes>& pictures, QWidget* parent)
    : PictureButtonControl(std::move(name), ref,
                           new PictureButtonWidget(ref, decodePictures(pictures), parent)) {}

PictureButtonControl::PictureButtonControl(std::string name, ControlRef ref, QWidget* widget)
    : WidgetControl(ControlKind::PictureButton, std::move(name), ref, widget) {}

std::int64_t PictureButtonControl::number(int property) const {
  // -1 means not set, since transparentColour_ stays empty until the first write.
  if (property == prop::kPictureTransparentColour) return transparentColour_.value_or(-1);
  return WidgetControl::number(property);
}

void PictureButtonControl::setNumber(int property, std::int64_t value) {
  if (property != prop::kPictureTransparentColour) {
    WidgetControl::setNumber(property, value);
    return;
  }
  // Every written value is kept, and the mask is rebuilt at once from the normal picture.
  transparentColour_ = value;
  cutOut();
}

std::unique_ptr<Control> PictureButtonControl::makeClone(ControlRef ref) const {
  // The new widget shares the parent and the decoded pictures. The colour is then copied and
  // cutOut runs, because the mask belongs to the old widget.
  auto* widget = new PictureButtonWidget(ref, button(this->widget()).pictures(), parentWidget());
  auto clone = std::unique_ptr<PictureButtonControl>(new PictureButtonControl(name(), ref, widget));
  copyCommonTo(*clone);
  clone->transparentColour_ = transparentColour_;
  clone->cutOut();
  return clone;
}

void PictureButtonControl::cutOut() {
  // With no colour set, the widget's mask is left untouched.
  if (!transparentColour_) return;
  // Only the normal picture shapes the mask, so the hover and pressed pictures are clipped to its
  // outline.
  const QImage& normal = button(widget()).pictures()[kNormal];
  widget()->setMask(keptPixels(normal, qtColour(*transparentColour_)));
}

}  // namespace pixvane::toolkit
