#pragma once
// A regular file of the folder tree, held open while an answer is sent from
// it and read a piece at a time, so that no answer holds more than a piece of
// a file in memory however large the file and however slow its reader.

#include <sys/stat.h>

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace pixvane::albumd {

class OpenFile {
 public:
  // The regular file at `relative` below `root`, reached through no link at
  // any step, so that a link put into the tree later leads nowhere; none for
  // anything else.
  static std::shared_ptr<const OpenFile> open(const std::filesystem::path& root,
                                              const std::filesystem::path& relative);
  ~OpenFile();
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;

  std::size_t size() const;
  std::chrono::system_clock::time_point modified() const;
  // Names the version at hand: the file's identity, size and change time.
  std::string tag() const;
  // Hands `take` the bytes from `offset`, at most `length` of them, in pieces
  // read one at a time into one buffer. False when `take` refuses a piece, or
  // when the file is cut short or changed since it was opened: the bytes
  // would not be the version that tag() names.
  bool read(std::size_t offset, std::size_t length,
            const std::function<bool(std::string_view)>& take) const;

 private:
  OpenFile(int descriptor, const struct stat& status) : descriptor_(descriptor), status_(status) {}

  int descriptor_;
  struct stat status_;  // as it was opened
};

}  // namespace pixvane::albumd
