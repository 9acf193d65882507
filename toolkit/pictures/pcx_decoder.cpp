/*
 * Decodes a PCX file into 0xFFRRGGBB pixels. readHeader checks the fixed 128-byte header and the
 * size limits, RunReader expands the run-length stream that follows it, and decodePcx reads each
 * scan line plane by plane into one buffer before turning it into a row. One-plane 8-bit pictures
 * look colours up in paletteOf's table, three-plane pictures take red, green and blue from
 * successive planes, and 1-bit pictures map set bits to white. When the data runs out, the reader
 * yields zero bytes, so the remaining rows come from value zero.
 */
#include "toolkit/pictures/pcx_decoder.h"

#include <algorithm>
#include <array>
#include <span>

namespace pixvane::toolkit {
namespace {

constexpr std::size_t kHeaderSize = 128;
constexpr std::size_t kPaletteSize = 768;
constexpr unsigned char kPaletteMarker = 0x0C;
constexpr std::uint32_t kOpaque = 0xFF000000;
constexpr std::uint32_t kBlack = kOpaque;
constexpr std::uint32_t kWhite = 0xFFFFFFFF;

struct Header {
  int bitsPerPixel = 0;
  int planes = 0;
  int width = 0;
  int height = 0;
  int bytesPerLine = 0;
  int pixelBytes = 0;  // the leading bytes of each plane's line that hold pixels
};

// The caller must keep index inside bytes; readHeader's size check and paletteOf's size check do
// this.
unsigned byteAt(std::string_view bytes, std::size_t index) {
  return static_cast<unsigned char>(bytes[index]);
}

// A little-endian 16-bit value from index and index + 1.
unsigned word(std::string_view bytes, std::size_t index) {
  return byteAt(bytes, index) | (byteAt(bytes, index + 1) << 8);
}

std::optional<Header> readHeader(std::string_view bytes) {
  // The 128-byte minimum keeps every fixed-offset read below in range.
  if (bytes.size() < kHeaderSize || byteAt(bytes, 0) != 0x0A || byteAt(bytes, 2) != 0x01) {
    return std::nullopt;
  }
  Header header;
  header.bitsPerPixel = static_cast<int>(byteAt(bytes, 3));
  header.planes = static_cast<int>(byteAt(bytes, 65));
  header.bytesPerLine = static_cast<int>(word(bytes, 66));
  const unsigned xMin = word(bytes, 4), yMin = word(bytes, 6);
  const unsigned xMax = word(bytes, 8), yMax = word(bytes, 10);
  // The subtraction is unsigned and would wrap if max were below min, so such headers are refused.
  if (xMax < xMin || yMax < yMin) return std::nullopt;
  // Bounds are inclusive: xMin 0 and xMax 639 give a width of 640, and equal bounds give 1.
  header.width = static_cast<int>(xMax - xMin + 1);
  header.height = static_cast<int>(yMax - yMin + 1);

  const bool supported = (header.bitsPerPixel == 8 && (header.planes == 1 || header.planes == 3)) ||
                         (header.bitsPerPixel == 1 && header.planes == 1);
  if (!supported) return std::nullopt;
  // The sides are checked first, then their product in 64 bits, since two sides of up to 65536
  // would overflow an int.
  if (header.width > kPcxLargestSide || header.height > kPcxLargestSide ||
      std::int64_t{header.width} * header.height > kPcxMostPixels) {
    return std::nullopt;
  }
  // Pixel bytes per plane line, rounded up: a 1-bit picture 13 pixels wide needs (13 + 7) / 8 = 2
  // bytes.
  header.pixelBytes = (header.width * header.bitsPerPixel + 7) / 8;
  // This keeps the padding that decodePcx computes (bytesPerLine minus pixelBytes) from going
  // negative.
  if (header.bytesPerLine < header.pixelBytes) return std::nullopt;
  return header;
}

// Run-length decoding as one stream: some encoders let a run cross the end
// of a scan line, so the run in progress carries over to the next line.
class RunReader {
 public:
  explicit RunReader(std::string_view data) : data_(data) {}

  // Fills `bytes`; bytes past the end of the data are zero.
  void read(std::span<unsigned char> bytes) {
    for (auto& out : bytes) {
      if (runLeft_ == 0 && !startRun()) {
        out = 0;
        continue;
      }
      out = runValue_;
      --runLeft_;
    }
  }

  // Passes over the next `count` bytes (a line's padding) a whole run at a
  // time: the header's line length is not bounded by the picture's size, so
  // the cost must follow the data, not what the header claims.
  void skip(std::size_t count) {
    // A new run starts only once the current one is used up; if the data ends first, the loop
    // stops with count still left over.
    while (count > 0 && (runLeft_ != 0 || startRun())) {
      // The step takes as much of the run as is wanted: with a run of 50 and 20 to skip, 30 of the
      // run remain for the next read.
      const std::size_t step = std::min<std::size_t>(count, runLeft_);
      runLeft_ -= static_cast<unsigned>(step);
      count -= step;
    }
  }

 private:
  // Runs of length zero are skipped.
  bool startRun() {
    // A code with both top bits set starts a run whose length is its low six bits, and the next
    // byte is the value to repeat. Any other byte stands for itself once.
    while (next_ < data_.size()) {
      const unsigned code = byteAt(data_, next_++);
      if ((code & 0xC0) != 0xC0) {
        runValue_ = static_cast<unsigned char>(code);
        runLeft_ = 1;
        return true;
      }
      // A run code as the very last byte has no value after it, so the stream ends there.
      if (next_ >= data_.size()) return false;
      runValue_ = static_cast<unsigned char>(byteAt(data_, next_++));
      runLeft_ = code & 0x3F;
      if (runLeft_ != 0) return true;
    }
    return false;
  }

  std::string_view data_;
  // The index of the next unread byte in data_.
  std::size_t next_ = 0;
  unsigned char runValue_ = 0;
  // The bytes still to come from the current run; 0 means a new run must be started.
  unsigned runLeft_ = 0;
};

// A marked palette fills the last 768 bytes, three bytes per entry in red, green, blue order, with
// the marker just before them. The size check keeps the marker at or after the end of the header.
std::array<std::uint32_t, 256> paletteOf(std::string_view bytes) {
  std::array<std::uint32_t, 256> palette{};
  const bool marked = bytes.size() >= kHeaderSize + 1 + kPaletteSize &&
                      byteAt(bytes, bytes.size() - kPaletteSize - 1) == kPaletteMarker;
  for (std::size_t i = 0; i < palette.size(); ++i) {
    if (marked) {
      // Entry i starts 3 × i bytes into the table, so entry 2 is at size − 768 + 6.
      const std::size_t at = bytes.size() - kPaletteSize + 3 * i;
      palette[i] = kOpaque | (byteAt(bytes, at) << 16) | (byteAt(bytes, at + 1) << 8) |
                   byteAt(bytes, at + 2);
    } else {
      // Without the marker, entry i is grey level i in each channel.
      const auto grey = static_cast<std::uint32_t>(i);
      palette[i] = kOpaque | (grey << 16) | (grey << 8) | grey;
    }
  }
  return palette;
}

}  // namespace

std::optional<Pixels> decodePcx(std::string_view bytes) {
  const auto header = readHeader(bytes);
  if (!header) return std::nullopt;

  Pixels pixels;
  pixels.width = header->width;
  pixels.height = header->height;
  pixels.argb.resize(static_cast<std::size_t>(pixels.width) * pixels.height);
  // Only one-plane 8-bit pictures index a palette; the other modes never read it.
  const auto palette = header->bitsPerPixel == 8 && header->planes == 1
                           ? paletteOf(bytes)
                           : std::array<std::uint32_t, 256>{};

  // Pixel data starts right after the header, which readHeader has already shown to be present.
  RunReader runs(bytes.substr(kHeaderSize));
  const auto planeSize = static_cast<std::size_t>(header->pixelBytes);
  const auto padding = static_cast<std::size_t>(header->bytesPerLine) - planeSize;
  // One buffer holds a whole scan line, with plane p at offset p × planeSize.
  std::vector<unsigned char> line(planeSize * static_cast<std::size_t>(header->planes));
  for (int y = 0; y < pixels.height; ++y) {
    // Each plane is followed by its padding, which is skipped through the same run stream, so a
    // run that crosses the padding stays in step.
    for (std::size_t plane = 0; plane < line.size(); plane += planeSize) {
      runs.read(std::span(line).subspan(plane, planeSize));
      runs.skip(padding);
    }
    std::uint32_t* row = pixels.argb.data() + static_cast<std::size_t>(y) * pixels.width;
    for (int x = 0; x < pixels.width; ++x) {
      const auto column = static_cast<std::size_t>(x);
      if (header->bitsPerPixel == 1) {
        // The most significant bit is the leftmost pixel: column 10 is bit 7 − 2 = 5 of byte 1.
        const bool set = (line[column / 8] >> (7 - column % 8)) & 1;
        row[x] = set ? kWhite : kBlack;
      } else if (header->planes == 1) {
        row[x] = palette[line[column]];
      } else {
        // The three planes hold red, green and blue in that order, and the same column of each
        // makes one pixel.
        row[x] = kOpaque | (std::uint32_t{line[column]} << 16) |
                 (std::uint32_t{line[planeSize + column]} << 8) | line[2 * planeSize + column];
      }
    }
  }
  return pixels;
}

}  // namespace pixvane::toolkit
