#pragma once
// Pictures made by the service: numbered demo pictures, patterned pictures of
// realistic size for generated albums, and thumbnails of picture files. JPEG
// bytes out; Qt's painter and codecs stay inside. Any thread, once
// claimQtMainThread() has run.

#include <cstddef>
#include <optional>
#include <string>

namespace pixvane::albumd {

// Without an application object, Qt takes the first thread that uses it for
// the main thread and gives that thread its image plugins. Plugins left to a
// painter that ends before the process free its thread data twice at exit,
// which corrupts the heap. Call this on the main thread before any other
// thread paints or decodes.
void claimQtMainThread();

struct PicturePair {
  std::string full;
  std::string thumbnail;
};

inline constexpr int kFullWidth = 800;
inline constexpr int kFullHeight = 600;
inline constexpr int kThumbnailWidth = 150;
inline constexpr int kThumbnailHeight = 112;

// A picture in the colour of `hue` (0..359) with `number` drawn large on it.
PicturePair paintNumberedPicture(int number, int hue);

// One of a few patterned pictures, told apart by `variant`, each size encoded at
// the best quality that keeps it within its byte budget where one can.
PicturePair paintPatternPicture(int variant, std::size_t fullBudget, std::size_t thumbnailBudget);

// A thumbnail of a picture file's bytes, or none when the bytes do not decode,
// declare an unreasonable size, or already fit a thumbnail.
std::optional<std::string> thumbnailOf(const std::string& pictureBytes);

}  // namespace pixvane::albumd
