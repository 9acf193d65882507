#include "albumd/folder_content.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <mutex>
#include <system_error>
#include <utility>

#include "albumd/picture_art.h"

namespace pixvane::albumd {

namespace fs = std::filesystem;

namespace {

std::string contentTypeOf(const fs::path& file) {
  std::string extension = file.extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (extension == ".jpg" || extension == ".jpeg") return "image/jpeg";
  if (extension == ".png") return "image/png";
  if (extension == ".gif") return "image/gif";
  if (extension == ".bmp") return "image/bmp";
  return "application/octet-stream";
}

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(FileDescriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  FileDescriptor& operator=(FileDescriptor&& other) noexcept {
    std::swap(fd_, other.fd_);
    return *this;
  }

  int get() const { return fd_; }
  explicit operator bool() const { return fd_ >= 0; }

 private:
  int fd_;
};

// Opens `relative` below `root` one step at a time, following no link at any
// step, so that a link put into the tree after the start leads nowhere.
// Non-blocking, so that a pipe put there does not hold the server thread.
FileDescriptor openBelow(const fs::path& root, const fs::path& relative) {
  FileDescriptor at(::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  for (auto step = relative.begin(); at && step != relative.end(); ++step) {
    const int kind = std::next(step) == relative.end() ? O_NONBLOCK : O_DIRECTORY;
    at =
        FileDescriptor(::openat(at.get(), step->c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | kind));
  }
  return at;
}

struct FileBytes {
  std::shared_ptr<const std::string> bytes;  // null for anything but a regular file
  std::chrono::system_clock::time_point modified;
};

// The bytes of a regular file below the root, and when they last changed.
FileBytes readFile(const fs::path& root, const fs::path& relative) {
  const FileDescriptor file = openBelow(root, relative);
  struct stat status {};
  if (!file || ::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode)) return {};
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(status.st_size));
  char buffer[65536];
  for (;;) {
    const ssize_t got = ::read(file.get(), buffer, sizeof buffer);
    if (got < 0) return {};
    if (got == 0) break;
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
  const auto modified = std::chrono::seconds(status.st_mtim.tv_sec) +
                        std::chrono::nanoseconds(status.st_mtim.tv_nsec);
  return FileBytes{std::make_shared<const std::string>(std::move(bytes)),
                   std::chrono::system_clock::time_point(
                       std::chrono::duration_cast<std::chrono::system_clock::duration>(modified))};
}

// A file that cannot be made into a thumbnail is its own thumbnail, so a test
// can put any bytes at all behind a thumbnail address.
class FilePicture final : public PictureSource {
 public:
  FilePicture(fs::path root, fs::path file) : root_(std::move(root)), file_(std::move(file)) {}

  Body body(PictureSize size) const override {
    const FileBytes file = readFile(root_, file_);
    if (!file.bytes) return Body{};
    Body whole = Body::tagged(file.bytes, contentTypeOf(file_));
    whole.modified = file.modified;
    if (size == PictureSize::Full) return whole;
    {
      const std::lock_guard lock(thumbnailLock_);
      if (thumbnail_.bytes) return thumbnail_;
    }
    std::optional<std::string> made = thumbnailOf(*file.bytes);
    if (!made) return whole;
    Body thumbnail = Body::tagged(std::make_shared<const std::string>(std::move(*made)));
    thumbnail.modified = file.modified;
    const std::lock_guard lock(thumbnailLock_);
    if (!thumbnail_.bytes) thumbnail_ = std::move(thumbnail);
    return thumbnail_;
  }

 private:
  fs::path root_;
  fs::path file_;                     // below root_
  mutable std::mutex thumbnailLock_;  // guards thumbnail_; any server thread
  mutable Body thumbnail_;
};

struct Entry {
  fs::path path;
  Text name;
};

// The entries of `folder` that are folders (or regular files), in name order.
// Links are left out: they could lead out of the root.
std::vector<Entry> entriesOf(const fs::path& folder, bool folders, FolderContent& content) {
  std::vector<Entry> entries;
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
    const std::string utf8 = entry.path().filename().string();
    if (utf8.front() == '.') continue;
    if (entry.is_symlink(error)) {
      content.skipped.push_back(entry.path().string() + ": a symbolic link");
      continue;
    }
    if (folders ? !entry.is_directory(error) : !entry.is_regular_file(error)) continue;
    std::optional<Text> name = gbkFromUtf8(utf8);
    if (!name) {
      content.skipped.push_back(entry.path().string() + ": not valid UTF-8");
      continue;
    }
    if (folders && reservedSegment(*name)) {
      content.skipped.push_back(entry.path().string() + ": a name the addresses cannot carry");
      continue;
    }
    entries.push_back(Entry{entry.path(), std::move(*name)});
  }
  std::sort(entries.begin(), entries.end(),
            [](const Entry& a, const Entry& b) { return a.path.filename() < b.path.filename(); });
  return entries;
}

}  // namespace

FolderContent loadFolderTree(const fs::path& root) {
  FolderContent content;
  std::error_code error;
  if (!fs::is_directory(root, error)) {
    content.error = root.string() + ": not a folder";
    return content;
  }
  for (const Entry& ownerFolder : entriesOf(root, true, content)) {
    Owner owner{ownerFolder.name, {}};
    for (const Entry& albumFolder : entriesOf(ownerFolder.path, true, content)) {
      Album album(albumFolder.name, albumFolder.name);
      for (const Entry& file : entriesOf(albumFolder.path, false, content)) {
        album.addPicture(file.name, pictureNameOf(file.name),
                         std::make_shared<FilePicture>(root, fs::path(ownerFolder.path.filename()) /
                                                                 albumFolder.path.filename() /
                                                                 file.path.filename()));
      }
      owner.albums.push_back(std::move(album));
    }
    content.owners.push_back(std::move(owner));
  }
  return content;
}

}  // namespace pixvane::albumd
