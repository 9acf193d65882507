/*
 * Opens a regular file below the root by walking each path step with openat and O_NOFOLLOW. It
 * keeps the descriptor and the stat taken at opening, and serves reads in 64 KiB pieces through
 * pread. Every piece is checked against that first stat, so a file truncated or rewritten while an
 * answer streams ends the read with false instead of mixing versions. FileDescriptor closes each
 * directory as the walk moves past it. OpenFile owns the final descriptor, which closes when the
 * last shared_ptr to it goes.
 */
#include "albumd/open_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <utility>

#include "albumd/hash.h"

namespace pixvane::albumd {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kPieceSize = std::size_t{64} * 1024;

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(FileDescriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  // Swapping hands the descriptor held before to `other`, whose destructor closes it. In this way
  // each assignment in openBelow closes the directory just passed.
  FileDescriptor& operator=(FileDescriptor&& other) noexcept {
    std::swap(fd_, other.fd_);
    return *this;
  }

  int get() const { return fd_; }
  int release() { return std::exchange(fd_, -1); }
  explicit operator bool() const { return fd_ >= 0; }

 private:
  int fd_;
};

// Opens `relative` below `root` one step at a time, following no link at any
// step. Non-blocking, so that a pipe put there does not hold the server thread.
FileDescriptor openBelow(const fs::path& root, const fs::path& relative) {
  // Only the steps below `root` are held to O_NOFOLLOW; `root` itself is opened as given.
  FileDescriptor at(::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  for (auto step = relative.begin(); at && step != relative.end(); ++step) {
    // Every step but the last must be a directory. An empty `relative` leaves the root directory
    // open, which open then refuses as not a regular file.
    const int kind = std::next(step) == relative.end() ? O_NONBLOCK : O_DIRECTORY;
    at =
        FileDescriptor(::openat(at.get(), step->c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | kind));
  }
  return at;
}

bool sameVersion(const struct stat& a, const struct stat& b) {
  // Size and modification time, to the nanosecond, stand for the version.
  return a.st_size == b.st_size && a.st_mtim.tv_sec == b.st_mtim.tv_sec &&
         a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

}  // namespace

std::shared_ptr<const OpenFile> OpenFile::open(const fs::path& root, const fs::path& relative) {
  FileDescriptor file = openBelow(root, relative);
  struct stat status {};
  if (!file || ::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode)) return nullptr;
  // release keeps the FileDescriptor from closing the descriptor that OpenFile now owns.
  return std::shared_ptr<const OpenFile>(new OpenFile(file.release(), status));
}

OpenFile::~OpenFile() { ::close(descriptor_); }

std::size_t OpenFile::size() const { return static_cast<std::size_t>(status_.st_size); }

std::chrono::system_clock::time_point OpenFile::modified() const {
  const auto since = std::chrono::seconds(status_.st_mtim.tv_sec) +
                     std::chrono::nanoseconds(status_.st_mtim.tv_nsec);
  return std::chrono::system_clock::time_point(
      std::chrono::duration_cast<std::chrono::system_clock::duration>(since));
}

std::string OpenFile::tag() const {
  char version[96];
  // Device and inode name the file and the modification time names its change; versionTag receives
  // these with the size.
  std::snprintf(version, sizeof version, "%ju:%ju:%jd.%ld", std::uintmax_t{status_.st_dev},
                std::uintmax_t{status_.st_ino}, std::intmax_t{status_.st_mtim.tv_sec},
                status_.st_mtim.tv_nsec);
  return versionTag(version, size());
}

bool OpenFile::read(std::size_t offset, std::size_t length,
                    const std::function<bool(std::string_view)>& take) const {
  // The range is clamped to the file. With size 1000, offset 900 and length 500, end is 1000, so
  // 100 bytes are read. An offset past the end reads nothing and returns true.
  const std::size_t end = std::min(size(), offset + std::min(length, size()));
  // One buffer of at most a piece, smaller for a short range, is reused for every pread.
  std::string piece(std::min(kPieceSize, end - std::min(offset, end)), '\0');
  for (std::size_t at = offset; at < end;) {
    const ssize_t got = ::pread(descriptor_, piece.data(), std::min(piece.size(), end - at),
                                static_cast<off_t>(at));
    struct stat now {};
    // A read of 0 before the end means the file shrank. The stat after every piece catches any
    // change of size or time since opening.
    if (got <= 0 || ::fstat(descriptor_, &now) != 0 || !sameVersion(now, status_)) return false;
    if (!take(std::string_view(piece.data(), static_cast<std::size_t>(got)))) return false;
    at += static_cast<std::size_t>(got);
  }
  return true;
}

}  // namespace pixvane::albumd
