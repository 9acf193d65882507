/*
 * Writes JPEG comment segments right after the start-of-image marker. Each segment is the marker
 * FF FE, then a two-byte big-endian length that counts itself, then the text. padJpeg grows a
 * picture to a given size by inserting such segments one after another.
 */
#include "albumd/jpeg_comment.h"

namespace pixvane::albumd {

namespace {

constexpr std::size_t kMarkerBytes = 2;
constexpr std::size_t kSegmentHeader = 4;            // marker and length
constexpr std::size_t kMaxCommentText = 0xFFFF - 2;  // the length counts itself

bool startsImage(const std::string& jpeg) {
  return jpeg.size() >= kMarkerBytes && static_cast<unsigned char>(jpeg[0]) == 0xFF &&
         static_cast<unsigned char>(jpeg[1]) == 0xD8;
}

}  // namespace

std::optional<std::size_t> insertComment(std::string& jpeg, std::string_view text) {
  if (!startsImage(jpeg) || text.size() > kMaxCommentText) return std::nullopt;
  // Text of 10 bytes gives a length of 12, written as 0x00 0x0C.
  const std::size_t length = text.size() + 2;
  std::string segment{'\xFF', '\xFE', static_cast<char>(length >> 8),
                      static_cast<char>(length & 0xFF)};
  segment += text;
  jpeg.insert(kMarkerBytes, segment);
  // The text sits after the 2-byte start-of-image marker and the 4-byte segment header, so at
  // offset 6.
  return kMarkerBytes + kSegmentHeader;
}

void padJpeg(std::string& jpeg, std::size_t size) {
  while (jpeg.size() + kSegmentHeader <= size) {
    std::size_t text = std::min(size - jpeg.size() - kSegmentHeader, kMaxCommentText);
    // Leave room for one more whole segment rather than a remainder too small for one.
    const std::size_t left = size - jpeg.size() - kSegmentHeader - text;
    // A remainder of 1 to 3 bytes arises only once the text is capped at kMaxCommentText.
    // Shortening the text by 4 leaves 5 to 7 bytes, room for one more segment.
    if (left > 0 && left < kSegmentHeader) text -= kSegmentHeader;
    if (!insertComment(jpeg, std::string(text, ' '))) return;
  }
}

}  // namespace pixvane::albumd
