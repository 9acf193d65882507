/*
 * Produces JPEG bytes for pictures the service paints itself and for thumbnails of picture files
 * it is given. A scene is a drawing function in 800×600 coordinates. render paints it at any size
 * by scaling the painter, and jpegOf or jpegWithin encode the result. Numbered pictures draw their
 * number as seven-segment shapes built by numberPath and addDigit, so no font is needed. Pattern
 * pictures draw rings and stripes, and lower the JPEG quality until each size fits its byte
 * budget. thumbnailOf checks the declared size before decoding, then has the reader deliver the
 * image already at thumbnail size.
 */
#include "albumd/picture_art.h"

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QPainterPath>
#include <QThread>
#include <array>
#include <cstdint>
#include <functional>

namespace pixvane::albumd {

namespace {

constexpr int kJpegQuality = 85;
// Caps width times height as declared in a picture's header, so a file announcing a huge image is
// refused before any pixels are decoded.
constexpr std::int64_t kMaxSourcePixels = 100'000'000;

// The seven segments a to g of each digit, a bit each, a in bit 0.
constexpr std::array<std::uint8_t, 10> kDigitSegments = {0x3F, 0x06, 0x5B, 0x4F, 0x66,
                                                         0x6D, 0x7D, 0x07, 0x7F, 0x6F};

// Digits drawn as segments need no font, so the service runs on any machine.
void addDigit(QPainterPath& path, int digit, QRectF box) {
  // t is the segment thickness, a quarter of the digit's width. Horizontal segments are inset by
  // t/2 at each end and vertical ones start t/2 in, so neighbours meet at rounded ends. Example: a
  // 100×200 box gives t = 25, and segment a spans x+12.5 to x+87.5 and is 25 high.
  const qreal t = box.width() / 4;
  const qreal x = box.left();
  const qreal y = box.top();
  const qreal w = box.width();
  const qreal h = box.height();
  const std::array<QRectF, 7> segments = {
      QRectF(x + t / 2, y, w - t, t),                  // a
      QRectF(x + w - t, y + t / 2, t, h / 2 - t / 2),  // b
      QRectF(x + w - t, y + h / 2, t, h / 2 - t / 2),  // c
      QRectF(x + t / 2, y + h - t, w - t, t),          // d
      QRectF(x, y + h / 2, t, h / 2 - t / 2),          // e
      QRectF(x, y + t / 2, t, h / 2 - t / 2),          // f
      QRectF(x + t / 2, y + (h - t) / 2, w - t, t),    // g
  };
  for (std::size_t s = 0; s < segments.size(); ++s) {
    // Bit s of the digit's table entry selects segment s, in the order of the array above.
    if (kDigitSegments[static_cast<std::size_t>(digit)] & (1U << s)) {
      path.addRoundedRect(segments[s], t / 2, t / 2);
    }
  }
}

QPainterPath numberPath(int number, QRectF area) {
  const std::string digits = std::to_string(number);
  const qreal count = static_cast<qreal>(digits.size());
  // Digits are half as wide as high, with a gap of a quarter width between them.
  const qreal height = std::min(area.height(), area.width() / (count * 0.5 + (count - 1) * 0.125));
  const qreal width = height * 0.5;
  const qreal gap = width * 0.25;
  const qreal total = count * width + (count - 1) * gap;
  QPainterPath path;
  path.setFillRule(Qt::WindingFill);  // segments overlap at the corners
  // Starting half the row's width left of the centre centres the row horizontally; each digit box
  // is also centred vertically.
  qreal left = area.center().x() - total / 2;
  for (const char c : digits) {
    addDigit(path, c - '0', QRectF(left, area.center().y() - height / 2, width, height));
    left += width + gap;
  }
  return path;
}

std::string jpegOf(const QImage& image, int quality = kJpegQuality) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "jpeg");
  writer.setQuality(quality);
  writer.write(image);
  return bytes.toStdString();
}

std::string jpegWithin(const QImage& image, std::size_t budget) {
  std::string jpeg;
  // Tries qualities 85, 75, … 5 and stops at the first encoding within the budget. When none fits,
  // the quality-5 encoding is returned anyway.
  for (int quality = kJpegQuality; quality > 0; quality -= 10) {
    jpeg = jpegOf(image, quality);
    if (jpeg.size() <= budget) break;
  }
  return jpeg;
}

// Scenes are drawn in full-size coordinates; thumbnails are drawn again at
// their own size rather than scaled, since Qt scales images on threads of its own.
QImage render(const std::function<void(QPainter&)>& scene, int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  // Maps full-size coordinates onto the target size. For a 150×112 thumbnail the factors are
  // 0.1875 and about 0.1867, so scenes need no size-specific code.
  painter.scale(static_cast<qreal>(width) / kFullWidth, static_cast<qreal>(height) / kFullHeight);
  scene(painter);
  return image;
}

void paintNumbered(QPainter& painter, int number, int hue) {
  const QRect area(0, 0, kFullWidth, kFullHeight);
  QLinearGradient background(0, 0, kFullWidth, kFullHeight);
  // The gradient runs diagonally from a light shade to a dark one of the same hue; % 360 keeps the
  // hue in QColor's range.
  background.setColorAt(0, QColor::fromHsv(hue % 360, 90, 250));
  background.setColorAt(1, QColor::fromHsv(hue % 360, 230, 170));
  painter.fillRect(area, background);
  painter.setPen(QPen(QColor::fromHsv(hue % 360, 255, 90), 16));
  // A 16-pixel pen centred on a rectangle inset by 8 reaches exactly from the edge to 16 pixels
  // in.
  painter.drawRect(area.adjusted(8, 8, -8, -8));

  const QPainterPath digits = numberPath(number, QRectF(120, 110, 560, 380));
  // The shadow is the same path offset 10 pixels and mostly transparent. It is painted first so
  // the white digits cover it.
  painter.fillPath(digits.translated(10, 10), QColor(0, 0, 0, 90));
  painter.fillPath(digits, Qt::white);
}

void paintPattern(QPainter& painter, int variant) {
  // Multiplying by 47 spreads neighbouring variants across the colour wheel: variant 3 gives hue
  // 141, variant 4 gives 188.
  const int hue = (variant * 47) % 360;
  painter.fillRect(QRect(0, 0, kFullWidth, kFullHeight), QColor::fromHsv(hue, 120, 230));
  // Rings and stripes give the codec real detail to encode.
  for (int ring = 0; ring < 12; ++ring) {
    painter.setPen(QPen(QColor::fromHsv((hue + ring * 23) % 360, 200, 200 - ring * 8), 6));
    painter.drawEllipse(QPointF(kFullWidth / 2.0, kFullHeight / 2.0), 30.0 + ring * 28,
                        20.0 + ring * 22);
  }
  // Stripe spacing is 40 to 46 pixels depending on variant % 7. Each line slants 200 pixels right
  // over the picture's height.
  for (int stripe = 0; stripe < kFullWidth; stripe += 40 + variant % 7) {
    painter.setPen(QPen(QColor::fromHsv((hue + 180) % 360, 160, 180), 3));
    painter.drawLine(stripe, 0, stripe + 200, kFullHeight);
  }
}

}  // namespace

// The returned pointer is not needed; the call alone is Qt's first use on this thread.
void claimQtMainThread() { QThread::currentThread(); }

PicturePair paintNumberedPicture(int number, int hue) {
  // Captures by reference are fine because both renders finish before this function returns.
  const auto scene = [&](QPainter& painter) { paintNumbered(painter, number, hue); };
  // Both sizes use the fixed quality 85, with no byte budget.
  return PicturePair{jpegOf(render(scene, kFullWidth, kFullHeight)),
                     jpegOf(render(scene, kThumbnailWidth, kThumbnailHeight))};
}

PicturePair paintPatternPicture(int variant, std::size_t fullBudget, std::size_t thumbnailBudget) {
  const auto scene = [&](QPainter& painter) { paintPattern(painter, variant); };
  return PicturePair{jpegWithin(render(scene, kFullWidth, kFullHeight), fullBudget),
                     jpegWithin(render(scene, kThumbnailWidth, kThumbnailHeight), thumbnailBudget)};
}

std::optional<std::string> thumbnailOf(const std::string& pictureBytes) {
  // fromRawData does not copy, so pictureBytes must outlive the buffer and the reader; both are
  // locals of this call.
  QByteArray bytes =
      QByteArray::fromRawData(pictureBytes.data(), static_cast<qsizetype>(pictureBytes.size()));
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  // size() reads only the header; it is invalid when the format is not recognised. The product is
  // taken in 64 bits so large sides cannot overflow int.
  const QSize size = reader.size();
  if (!size.isValid() ||
      static_cast<std::int64_t>(size.width()) * size.height() > kMaxSourcePixels) {
    return std::nullopt;
  }
  // A picture that already fits gives no thumbnail, just as a failure does.
  if (size.width() <= kThumbnailWidth && size.height() <= kThumbnailHeight) return std::nullopt;
  // The largest size with the picture's aspect ratio within 150×112; for example, a 3000×3000
  // picture gives 112×112.
  reader.setScaledSize(size.scaled(kThumbnailWidth, kThumbnailHeight, Qt::KeepAspectRatio));
  const QImage thumbnail = reader.read();
  if (thumbnail.isNull()) return std::nullopt;
  return jpegOf(thumbnail);
}

}  // namespace pixvane::albumd
