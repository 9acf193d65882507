/*
 * Converts this program's texts, colours and sizes into the forms Qt takes, passing texts through
 * UTF-8 on their way to and from QString.
 */
#include "toolkit/runtime/qt_values.h"

#include <algorithm>
#include <limits>

#include "platform/encoding.h"

namespace pixvane::toolkit {

QString qtString(std::string_view text) { return qtStringFromUtf8(platform::utf8FromText(text)); }

Text textFromQt(const QString& string) {
  const QByteArray utf8 = string.toUtf8();
  return platform::textFromUtf8(std::string_view(utf8.constData(), utf8.size()));
}

QString qtStringFromUtf8(std::string_view utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

QColor qtColour(std::int64_t colour) {
  // The low byte is red, the next green and the next blue, and any higher bits are dropped. For
  // example, 0x00FF8000 gives red 0, green 0x80 and blue 0xFF.
  const auto bgr = static_cast<std::uint32_t>(colour);
  return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                static_cast<int>((bgr >> 16) & 0xFF));
}

int toPixels(std::int64_t value) {
  // Clamps rather than wraps: where int is 32 bits, 5000000000 becomes 2147483647.
  return static_cast<int>(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(),
                                                   std::numeric_limits<int>::max()));
}

}  // namespace pixvane::toolkit
