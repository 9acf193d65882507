/*
 * Builds made-up owners in memory. demoOwner paints every picture of a fixed set of albums on its
 * own. generatedOwner paints a few pattern pictures once and shares their bytes among all its
 * pictures, each told apart by a number stamped into a JPEG comment reserved while the pattern was
 * padded. Painting runs on several threads through paintAll, which fills a vector by index.
 */
#include "albumd/generated_content.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <string_view>
#include <thread>

#include "albumd/jpeg_comment.h"
#include "albumd/picture_art.h"

namespace pixvane::albumd {

namespace {

struct DemoAlbum {
  std::string_view id;  // UTF-8
  std::string_view name;
  int pictures;
  int hue;
};

constexpr std::array<DemoAlbum, 4> kDemoAlbums = {{
    {"holiday", "Holiday", 45, 20},
    {"small", "Small album", 6, 200},
    {"风景", "风景照片", 12, 110},
    {"empty", "Empty album", 0, 0},
}};

constexpr std::size_t kDemoDigits = 4;
constexpr int kPatternVariants = 16;
constexpr std::size_t kFullBytes = 150'000;
constexpr std::size_t kThumbnailBytes = 6'000;
constexpr std::string_view kStampPrefix = "pixvane-albumd picture ";
constexpr std::size_t kStampDigits = 8;

Text padded(std::size_t number, std::size_t digits) {
  Text text = std::to_string(number);
  if (text.size() < digits) text.insert(0, digits - text.size(), '0');
  return text;
}

std::size_t digitsFor(std::size_t count) {
  // Numbers are padded to at least four digits, more when the count needs them: 45 gives "0045"
  // and 12345 gives "12345".
  return std::max(kDemoDigits, std::to_string(count).size());
}

Text blankStamp() { return Text(kStampPrefix) + Text(kStampDigits, '0'); }

// What a picture may take before its stamp's comment segment.
std::size_t budgetFor(std::size_t size) { return size - (blankStamp().size() + 4); }

// A picture whose bytes are shared, with room for its stamp.
Body stamped(std::string jpeg, std::size_t size) {
  // budgetFor keeps back the stamp text and 4 more bytes for the comment segment that
  // insertComment adds next.
  padJpeg(jpeg, budgetFor(size));
  const std::size_t textAt = insertComment(jpeg, blankStamp()).value_or(0);
  Body body = Body::tagged(std::make_shared<const std::string>(std::move(jpeg)));
  // stampAt points past the prefix, at the eight zeros; when no comment could be inserted it
  // counts from 0.
  body.stampAt = textAt + kStampPrefix.size();
  return body;
}

struct SharedPattern {
  Body full;
  Body thumbnail;
};

// Painting is most of the start-up time: spread it over the cores.
std::vector<PicturePair> paintAll(int count, const std::function<PicturePair(int)>& paint) {
  std::vector<PicturePair> pictures(static_cast<std::size_t>(std::max(count, 0)));
  std::atomic<int> next = 0;
  // At least one thread, never more than there are pictures. 16 patterns on 8 cores use 8 threads,
  // and 6 pictures use 6. An empty album still starts one, which finds nothing to do.
  const int threads =
      std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, std::max(count, 1));
  std::vector<std::thread> painters;
  painters.reserve(static_cast<std::size_t>(threads));
  for (int t = 0; t < threads; ++t) {
    painters.emplace_back([&] {
      // Each thread claims the next index from the shared counter, so every index is painted once,
      // into its own slot of the pre-sized vector.
      for (int i = next++; i < count; i = next++) pictures[static_cast<std::size_t>(i)] = paint(i);
    });
  }
  // Joining before returning keeps the references captured to pictures, next and paint valid.
  for (std::thread& painter : painters) painter.join();
  return pictures;
}

// Shared by every picture of the pattern, which keeps it alive.
using PatternRef = std::shared_ptr<const SharedPattern>;

std::vector<PatternRef> paintPatterns() {
  std::vector<PatternRef> patterns;
  for (PicturePair& painted : paintAll(kPatternVariants, [](int variant) {
         return paintPatternPicture(variant, budgetFor(kFullBytes), budgetFor(kThumbnailBytes));
       })) {
    patterns.push_back(std::make_shared<const SharedPattern>(
        SharedPattern{stamped(std::move(painted.full), kFullBytes),
                      stamped(std::move(painted.thumbnail), kThumbnailBytes)}));
  }
  return patterns;
}

class PatternPicture final : public PictureSource {
 public:
  PatternPicture(PatternRef pattern, std::size_t number)
      : pattern_(std::move(pattern)), stamp_(padded(number, kStampDigits)) {}

  Body body(PictureSize size) const override {
    Body body = size == PictureSize::Full ? pattern_->full : pattern_->thumbnail;
    body.stamp = stamp_;
    // Appending the number keeps tags apart among pictures painted from one pattern, for example
    // "...-00000007".
    body.tag += "-" + stamp_;
    return body;
  }

 private:
  PatternRef pattern_;
  std::string stamp_;
};

}  // namespace

Text pictureFileName(std::size_t number, std::size_t digits, bool oddNames) {
  Text n = padded(number, digits);
  if (!oddNames) return n + ".jpg";
  // Numbers 4 and 5 of each run of 8 both become "same.jpg", and 7 becomes "same(1).jpg", so names
  // repeat within an album; 8, 16 and so on take the default.
  switch (number % 8) {
    case 1:
      return "photo " + n + ".jpg";
    case 2:
      return "a.b." + n + ".jpg";
    case 3:
      return n;
    case 4:
    case 5:
      return "same.jpg";
    case 6:
      return gbk("图片") + n + ".jpg";
    case 7:
      return "same(1).jpg";
    default:
      return "Diving " + n + ".JPG";
  }
}

Owner demoOwner(const Text& name, bool oddNames) {
  Owner owner{name, {}};
  for (const DemoAlbum& demo : kDemoAlbums) {
    std::vector<PicturePair> painted = paintAll(demo.pictures, [&demo](int index) {
      // Picture numbers start at 1, and the second argument steps by 29 per picture from the
      // album's value.
      return paintNumberedPicture(index + 1, demo.hue + (index + 1) * 29);
    });
    Album album(gbk(demo.id), gbk(demo.name));
    for (std::size_t number = 1; number <= painted.size(); ++number) {
      PicturePair& pair = painted[number - 1];
      const Text fileName = pictureFileName(number, kDemoDigits, oddNames);
      album.addPicture(
          fileName, pictureNameOf(fileName),
          std::make_shared<MemoryPicture>(std::move(pair.full), std::move(pair.thumbnail)));
    }
    owner.albums.push_back(std::move(album));
  }
  return owner;
}

Owner generatedOwner(const Text& name, const std::vector<std::size_t>& albumSizes, bool oddNames) {
  Owner owner{name, {}};
  // With no albums the patterns are not painted at all.
  if (albumSizes.empty()) return owner;
  const std::vector<PatternRef> patterns = paintPatterns();
  for (const std::size_t size : albumSizes) {
    Text id = "g" + std::to_string(size);
    // Equal sizes would give equal ids: a second album of 100 becomes "g100-2", a third "g100-3".
    for (int copy = 2; owner.findAlbum(id) != nullptr; ++copy) {
      id = "g" + std::to_string(size) + "-" + std::to_string(copy);
    }
    Album album(id, "Generated " + std::to_string(size));
    const std::size_t digits = digitsFor(size);
    for (std::size_t number = 1; number <= size; ++number) {
      const Text fileName = pictureFileName(number, digits, oddNames);
      // Shifted by the album's position: album 0 picture 1 uses pattern 0, album 1 picture 1 uses
      // pattern 1, and with 16 patterns picture 17 reuses picture 1's.
      const PatternRef& pattern = patterns[(number - 1 + owner.albums.size()) % patterns.size()];
      album.addPicture(fileName, pictureNameOf(fileName),
                       std::make_shared<PatternPicture>(pattern, number));
    }
    owner.albums.push_back(std::move(album));
  }
  return owner;
}

}  // namespace pixvane::albumd
