#include "app/frame_picture.h"

#include <map>
#include <utility>
#include <vector>

namespace pixvane::app {
namespace {

using browser::kFrameBorder;

constexpr std::uint8_t kBorderIndex = 0;
constexpr std::uint8_t kWhiteIndex = 1;

// Writes LZW codes least significant bit first, in sub-blocks of at most 255
// bytes, as GIF wants them.
class CodeWriter {
 public:
  void write(int code, int width) {
    bits_ |= static_cast<std::uint32_t>(code) << count_;
    count_ += width;
    while (count_ >= 8) {
      bytes_.push_back(static_cast<char>(bits_ & 0xFF));
      bits_ >>= 8;
      count_ -= 8;
    }
  }

  platform::Bytes finishBlocks() {
    if (count_ > 0) bytes_.push_back(static_cast<char>(bits_ & 0xFF));
    platform::Bytes blocks;
    for (std::size_t at = 0; at < bytes_.size(); at += 255) {
      const std::size_t size = std::min<std::size_t>(255, bytes_.size() - at);
      blocks.push_back(static_cast<char>(size));
      blocks.append(bytes_, at, size);
    }
    blocks.push_back('\0');
    return blocks;
  }

 private:
  std::uint32_t bits_ = 0;
  int count_ = 0;
  platform::Bytes bytes_;
};

platform::Bytes lzwEncode(const std::vector<std::uint8_t>& pixels) {
  constexpr int kMinCodeSize = 2;
  constexpr int kClear = 1 << kMinCodeSize;
  constexpr int kEnd = kClear + 1;
  constexpr int kMaxCode = 4095;

  CodeWriter writer;
  std::map<std::pair<int, std::uint8_t>, int> table;
  int width = kMinCodeSize + 1;
  int next = kEnd + 1;
  writer.write(kClear, width);

  int prefix = pixels.front();
  for (std::size_t i = 1; i < pixels.size(); ++i) {
    const auto key = std::make_pair(prefix, pixels[i]);
    if (const auto found = table.find(key); found != table.end()) {
      prefix = found->second;
      continue;
    }
    writer.write(prefix, width);
    if (next <= kMaxCode) {
      table.emplace(key, next);
      // The decoder learns each entry one code later, so the width grows
      // once the entry just added fills the current width.
      if (next == (1 << width) && width < 12) ++width;
      ++next;
    } else {
      writer.write(kClear, width);
      table.clear();
      width = kMinCodeSize + 1;
      next = kEnd + 1;
    }
    prefix = pixels[i];
  }
  writer.write(prefix, width);
  writer.write(kEnd, width);

  platform::Bytes data(1, static_cast<char>(kMinCodeSize));
  return data + writer.finishBlocks();
}

void appendWord(platform::Bytes& out, int value) {
  out.push_back(static_cast<char>(value & 0xFF));
  out.push_back(static_cast<char>((value >> 8) & 0xFF));
}

}  // namespace

platform::Bytes framePicture(Rgb border) {
  std::vector<std::uint8_t> pixels(std::size_t{kFrameWidth} * kFrameHeight, kBorderIndex);
  for (int y = kFrameBorder; y < kFrameHeight - kFrameBorder; ++y) {
    for (int x = kFrameBorder; x < kFrameWidth - kFrameBorder; ++x)
      pixels[y * kFrameWidth + x] = kWhiteIndex;
  }

  platform::Bytes gif = "GIF89a";
  appendWord(gif, kFrameWidth);
  appendWord(gif, kFrameHeight);
  gif += '\x80';  // global colour table of 2 entries, 1 bit per colour
  gif += '\x00';  // background colour index
  gif += '\x00';  // no aspect ratio
  gif += {static_cast<char>(border.red), static_cast<char>(border.green),
          static_cast<char>(border.blue)};
  gif += {'\xFF', '\xFF', '\xFF'};
  // Graphic control extension: white is the transparent colour.
  gif += {'\x21', '\xF9', '\x04', '\x01', '\x00', '\x00', static_cast<char>(kWhiteIndex), '\x00'};
  // Image descriptor: the whole canvas, no local colour table.
  gif += '\x2C';
  appendWord(gif, 0);
  appendWord(gif, 0);
  appendWord(gif, kFrameWidth);
  appendWord(gif, kFrameHeight);
  gif += '\x00';
  gif += lzwEncode(pixels);
  gif += '\x3B';
  return gif;
}

}  // namespace pixvane::app
