#pragma once
// A canvas's picture file bytes, kept in a scratch file on disk rather than
// in memory: a grid of 100,000 cells would otherwise hold half a gigabyte of
// thumbnails, of which it decodes the few it shows. The pictures of a store
// share one file, which goes when the last of them goes (when an album's
// cells are destroyed, or the program ends); a picture's room is taken back
// when its last copy goes (its cell reloaded or destroyed). Bytes that cannot
// go to disk stay in memory. A store holds at most its budget of live bytes,
// on disk and in memory together: past it a picture is not kept, so no
// server can fill the disk or the memory with thumbnails. Window thread only.

#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/scratch_file.h"
#include "platform/text.h"

namespace pixvane::toolkit {

// The canvases' store: live bytes of pictures at most.
inline constexpr std::uint64_t kLargestPictureStore = std::uint64_t{512} << 20;

class StoredPicture {
 public:
  StoredPicture() = default;  // no picture
  // In the canvases' store.
  explicit StoredPicture(std::string_view bytes);

  bool empty() const { return !entry_; }
  // The bytes as they were stored; empty when the file cannot be read.
  platform::Bytes bytes() const;

 private:
  friend class PictureStore;
  struct Entry;
  std::shared_ptr<const Entry> entry_;  // shared by copies; the room goes with the last
};

// A store outlives its pictures.
class PictureStore {
 public:
  explicit PictureStore(std::uint64_t budget);
  ~PictureStore();
  PictureStore(const PictureStore&) = delete;
  PictureStore& operator=(const PictureStore&) = delete;
  // No picture for no bytes, or for bytes past the budget.
  StoredPicture store(std::string_view bytes);
  std::uint64_t liveBytes() const;

 private:
  friend class StoredPicture;
  struct Shared;
  std::unique_ptr<Shared> shared_;
};

}  // namespace pixvane::toolkit
