#pragma once
// A temporary file without a name that grows by appends and is read back by
// place: for bytes that must be kept but are seldom read, so that they lie on
// disk instead of in memory. Having no name, the file goes with its
// descriptor, also when the program is killed. One thread at a time.

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/descriptor.h"
#include "platform/text.h"

namespace pixvane::platform {

// Where appended bytes lie in the file.
struct FileSpan {
  std::uint64_t offset = 0;
  std::uint64_t length = 0;
};

class ScratchFile {
 public:
  // A new file in the first of $TMPDIR, /var/tmp and /tmp that takes one;
  // nothing when none does.
  static std::optional<ScratchFile> create();
  // A new file in `folder`; nothing when it cannot be made there.
  static std::optional<ScratchFile> createIn(const std::string& folder);

  // Where `bytes` now lie; nothing when they could not all be written (a
  // full disk), and then every earlier span still reads as it did.
  std::optional<FileSpan> append(std::string_view bytes);
  // The bytes at `span`; empty when they cannot all be read.
  Bytes read(FileSpan span) const;
  // Frees the room of the bytes at `span`, where the file system can (they
  // then read as zeros); for bytes nobody will read again.
  void release(FileSpan span);

 private:
  explicit ScratchFile(Descriptor file) : file_(std::move(file)) {}

  Descriptor file_;
  std::uint64_t end_ = 0;
};

}  // namespace pixvane::platform
