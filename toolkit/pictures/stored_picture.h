#pragma once
// A canvas's picture file bytes, kept in a scratch file on disk rather than
// in memory: a grid of 100,000 cells would otherwise hold half a gigabyte of
// thumbnails, of which it decodes the few it shows. Every stored picture
// shares one file, which goes when the last of them goes (when an album's
// cells are destroyed, or the program ends). Bytes that cannot go to disk stay
// in memory. Window thread only.

#include <memory>
#include <string_view>

#include "platform/scratch_file.h"
#include "platform/text.h"

namespace pixvane::toolkit {

class StoredPicture {
 public:
  StoredPicture() = default;  // no picture
  explicit StoredPicture(std::string_view bytes);

  bool empty() const { return !file_ && !inMemory_; }
  // The bytes as they were stored; empty when the file cannot be read.
  platform::Bytes bytes() const;

 private:
  std::shared_ptr<platform::ScratchFile> file_;  // null when the bytes are in memory
  platform::FileSpan span_;
  std::shared_ptr<const platform::Bytes> inMemory_;  // a pointer: rarely there
};

}  // namespace pixvane::toolkit
