/*
 * A canvas item paints its background colour and, when it holds picture bytes, a picture drawn for
 * its mode and size. Decoded results sit in a shared cache under pictureKey_. Changes to the
 * bytes, mode or size replace that key, which drops the old entry and leads the next paint to
 * decode again. paint never decodes itself: on a cache miss it starts a background decode, and the
 * result is kept only if the canvas still exists and still has the same key. drawnPicture instead
 * hands cachedPicture a function that draws the picture directly.
 */
#include "toolkit/items/canvas_item.h"

#include <QPainter>

#include "toolkit/controls/properties.h"
#include "toolkit/controls/registry.h"
#include "toolkit/items/item_layer.h"
#include "toolkit/pictures/background_decoder.h"
#include "toolkit/pictures/picture_cache.h"
#include "toolkit/pictures/picture_format.h"
#include "toolkit/runtime/events.h"
#include "toolkit/runtime/qt_values.h"

namespace pixvane::toolkit {

CanvasItem::CanvasItem(std::string name, ControlRef ref)
    : ItemControl(ControlKind::Canvas, std::move(name), ref), pictureKey_(newPictureKey()) {}

// The key is released so that the cache holds no entry for a canvas that has gone.
CanvasItem::~CanvasItem() { forgetPicture(pictureKey_); }

std::int64_t CanvasItem::number(int property) const {
  switch (property) {
    case prop::kCanvasBackColour:
      return backColour_;
    case prop::kCanvasPictureMode:
      return static_cast<std::int64_t>(mode_);
    case prop::kCanvasPenColour:
      return penColour_;
    default:
      return ItemControl::number(property);
  }
}

void CanvasItem::setNumber(int property, std::int64_t value) {
  switch (property) {
    case prop::kCanvasBackColour:
      // The background colour is not part of the decoded picture, so repainting is enough and the
      // key stays.
      backColour_ = value;
      repaint();
      break;
    case prop::kCanvasPictureMode:
      // An unchanged mode keeps the cached picture.
      if (mode_ == pictureModeFrom(value)) return;
      mode_ = pictureModeFrom(value);
      pictureChanged();
      break;
    case prop::kCanvasPenColour:
      // paint does not use the pen colour, so nothing is repainted.
      penColour_ = value;
      break;
    case prop::kWidth:
    case prop::kHeight:
      ItemControl::setNumber(property, value);
      // The picture is drawn for the canvas size, so width and height invalidate it, while left
      // and top do not.
      pictureChanged();
      break;
    default:
      ItemControl::setNumber(property, value);
  }
}

Text CanvasItem::text(int property) const {
  return property == prop::kCanvasPicture ? picture_.bytes() : ItemControl::text(property);
}

void CanvasItem::setText(int property, std::string_view value) {
  if (property != prop::kCanvasPicture) {
    ItemControl::setText(property, value);
    return;
  }
  // Only a picture is kept: other bytes would only take room and show nothing.
  picture_ =
      detectPictureFormat(value) == PictureFormat::None ? StoredPicture() : StoredPicture(value);
  pictureChanged();
}

std::unique_ptr<Control> CanvasItem::makeClone(ControlRef ref) const {
  auto clone = std::make_unique<CanvasItem>(name(), ref);
  copyCommonTo(*clone);
  clone->backColour_ = backColour_;
  clone->penColour_ = penColour_;
  clone->mode_ = mode_;
  // The clone shares the bytes but keeps the key its constructor gave it, so it decodes on its
  // own.
  clone->picture_ = picture_;
  return clone;
}

void CanvasItem::pictureChanged() {
  forgetPicture(pictureKey_);
  // The new key has never been used, so nothing stale can be found under it.
  pictureKey_ = newPictureKey();
  repaint();
}

const DrawnPicture& CanvasItem::drawnPicture() const {
  return cachedPicture(pictureKey_,
                       [this] { return drawPicture(picture_.bytes(), mode_, rect().size()); });
}

void CanvasItem::paint(QPainter& painter, const QWidget&) const {
  painter.fillRect(rect(), qtColour(backColour_));
  // With no bytes, only the background shows.
  if (picture_.empty()) return;
  const DrawnPicture* picture = keptPicture(pictureKey_);
  if (!picture) {
    decodeLater();
    return;
  }
  // A null image means decoding produced nothing to draw, so only the background shows.
  if (picture->image.isNull()) return;
  if (picture->tiled) {
    QBrush tiles(picture->image);
    // The brush transform anchors the tiles at the canvas's top-left corner rather than at the
    // host's origin.
    tiles.setTransform(QTransform::fromTranslate(rect().left(), rect().top()));
    painter.fillRect(rect(), tiles);
  } else {
    // The placement is relative to the canvas, which is how the centred mode offsets the image.
    painter.drawImage(rect().topLeft() + picture->placement.topLeft(), picture->image);
  }
}

// Until the picture is decoded the canvas shows its background. A canvas
// painted again meanwhile does not read its bytes again.
void CanvasItem::decodeLater() const {
  // Only one decode runs per key at a time.
  if (decodePending(pictureKey_)) return;
  decodeInBackground(
      pictureKey_,
      [bytes = picture_.bytes(), mode = mode_, area = rect().size()] {
        return drawPicture(bytes, mode, area);
      },
      [canvas = ref()](std::uint64_t key, DrawnPicture picture) {
        // A canvas that has gone, or that draws something else by now, has
        // no use for it.
        auto* item = registry().findAs<CanvasItem>(canvas);
        // The canvas is looked up by reference because it may have been destroyed, or its key
        // replaced, before decoding finishes.
        if (!item || item->pictureKey_ != key) return;
        keepPicture(key, std::move(picture));
        item->repaint();
      });
}

// Events are raised with the layer's host widget as the deliverer, since the item has no widget of
// its own.
void CanvasItem::leftPressed() { raiseEvent({EventKind::LeftPressed, ref()}, &layer()->host()); }

void CanvasItem::rightReleased() {
  raiseEvent({EventKind::RightReleased, ref()}, &layer()->host());
}

}  // namespace pixvane::toolkit
