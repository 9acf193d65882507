/*
 * Makes a uniquely named folder under the system temporary directory and removes it with its
 * contents when the object goes. It also sums the sizes of regular files that this process holds
 * open directly inside the folder, read through /proc/self/fd.
 */
#include "tests/support/temp_folder.h"

#include <stdlib.h>
#include <sys/stat.h>

#include <string>
#include <system_error>

namespace pixvane::testsupport {

TempFolder::TempFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "pixvane-test-XXXXXX").string();
  // mkdtemp replaces the XXXXXX in place, which is why pattern must be writable.
  if (mkdtemp(pattern.data()) == nullptr) throw std::system_error(errno, std::generic_category());
  path_ = pattern;
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  // A test may have made the folder unwritable; give it back before removing.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ignored);
  std::filesystem::remove_all(path_, ignored);
}

std::uintmax_t TempFolder::openFileBytes() const {
  namespace fs = std::filesystem;
  std::uintmax_t bytes = 0;
  std::error_code ignored;
  for (const fs::directory_entry& fd : fs::directory_iterator("/proc/self/fd", ignored)) {
    const fs::path target = fs::read_symlink(fd.path(), ignored);
    // Only files directly in the folder count. A file opened there and unlinked still reads as
    // ".../name (deleted)", whose parent is the folder.
    if (target.parent_path() != path_) continue;
    struct stat status {};
    // stat follows the fd link to the open file itself, so unlinked files keep their size. For
    // example, open files of 100 and 250 bytes give 350.
    if (::stat(fd.path().c_str(), &status) == 0 && S_ISREG(status.st_mode)) {
      bytes += static_cast<std::uintmax_t>(status.st_size);
    }
  }
  return bytes;
}

}  // namespace pixvane::testsupport
