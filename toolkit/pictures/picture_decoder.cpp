#include "toolkit/pictures/picture_decoder.h"

#include <QBuffer>
#include <QImageReader>
#include <algorithm>
#include <optional>

#include "toolkit/pictures/pcx_decoder.h"
#include "toolkit/pictures/picture_format.h"

namespace pixvane::toolkit {
namespace {

const char* qtFormatName(PictureFormat format) {
  switch (format) {
    case PictureFormat::Bmp:
      return "bmp";
    case PictureFormat::Jpeg:
      return "jpeg";
    case PictureFormat::Ico:
    case PictureFormat::Cur:
      return "ico";
    case PictureFormat::Gif:
      return "gif";
    default:
      return "";
  }
}

// Where the picture goes at which size, from its natural size.
QRect placementFor(PictureMode mode, QSize natural, QSize area) {
  if (mode != PictureMode::Centred) return QRect(QPoint(0, 0), natural);
  const PictureRect r =
      centredPictureRect(area.width(), area.height(), natural.width(), natural.height());
  return QRect(r.left, r.top, r.width, r.height);
}

// The part of a top-left or tiled picture that can be seen.
QRect visiblePart(QSize natural, QSize area) {
  return QRect(0, 0, std::min(natural.width(), area.width()),
               std::min(natural.height(), area.height()));
}

DrawnPicture finish(QImage image, QRect placement, PictureMode mode) {
  if (image.isNull() || placement.isEmpty()) return {};
  image.convertTo(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                          : QImage::Format_RGB32);
  return {std::move(image), placement, mode == PictureMode::Tiled};
}

// From a picture decoded at its natural size.
DrawnPicture fromNatural(const QImage& natural, PictureMode mode, QSize area) {
  if (natural.isNull()) return {};
  const QRect placement = placementFor(mode, natural.size(), area);
  QImage image =
      mode == PictureMode::Centred
          ? natural.scaled(placement.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
          : natural.copy(visiblePart(natural.size(), area));
  return finish(std::move(image), placement, mode);
}

DrawnPicture drawPcx(std::string_view bytes, PictureMode mode, QSize area) {
  const std::optional<Pixels> pixels = decodePcx(bytes);
  if (!pixels) return {};
  const QImage natural(reinterpret_cast<const uchar*>(pixels->argb.data()), pixels->width,
                       pixels->height, QImage::Format_RGB32);
  return fromNatural(natural, mode, area);
}

DrawnPicture drawWithQt(std::string_view bytes, PictureFormat format, PictureMode mode,
                        QSize area) {
  QByteArray data = QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
  QBuffer buffer(&data);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, qtFormatName(format));
  // Only the decoder that the leading bytes named may read them.
  reader.setAutoDetectImageFormat(false);
  reader.setDecideFormatFromContent(false);

  const QSize natural = reader.size();
  // Without a size from the header, decode once (within the allocation limit).
  if (natural.isEmpty()) return fromNatural(reader.read(), mode, area);
  // Otherwise let the decoder scale or cut, so a huge picture is never held whole
  // where the decoder can avoid it.
  const QRect placement = placementFor(mode, natural, area);
  QSize expected = natural;
  if (mode == PictureMode::Centred) {
    if (placement.size() != natural) reader.setScaledSize(placement.size());
    expected = placement.size();
  } else if (natural.width() > area.width() || natural.height() > area.height()) {
    reader.setClipRect(visiblePart(natural, area));
    expected = visiblePart(natural, area).size();
  }
  QImage image = reader.read();
  // The size a decoder announces is a claim: a GIF announces its first
  // frame's size but decodes to its screen's, which may be far larger. Then
  // the picture is placed and cut by what was decoded.
  if (image.size() != expected) return fromNatural(image, mode, area);
  return finish(std::move(image), placement, mode);
}

}  // namespace

DrawnPicture drawPicture(std::string_view bytes, PictureMode mode, QSize area) {
  if (area.isEmpty()) return {};
  const PictureFormat format = detectPictureFormat(bytes);
  switch (format) {
    case PictureFormat::None:
      return {};
    case PictureFormat::Pcx:
      return drawPcx(bytes, mode, area);
    default:
      return drawWithQt(bytes, format, mode, area);
  }
}

}  // namespace pixvane::toolkit
