#pragma once
// A real temporary folder, removed with everything in it when it goes.

#include <cstdint>
#include <filesystem>

namespace pixvane::testsupport {

class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // The bytes of the files in the folder that this process holds open,
  // unnamed ones (unlinked, or made without a name) included.
  std::uintmax_t openFileBytes() const;

 private:
  std::filesystem::path path_;
};

}  // namespace pixvane::testsupport
