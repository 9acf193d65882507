#include "albumd/folder_content.h"

#include <algorithm>
#include <cctype>
#include <mutex>
#include <system_error>
#include <utility>

#include "albumd/open_file.h"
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

// A file that cannot be made into a thumbnail is its own thumbnail, so a test
// can put any bytes at all behind a thumbnail address.
class FilePicture final : public PictureSource {
 public:
  FilePicture(fs::path root, fs::path file) : root_(std::move(root)), file_(std::move(file)) {}

  Body body(PictureSize size) const override {
    Body whole;
    whole.file = OpenFile::open(root_, file_);
    if (!whole.file) return Body{};
    whole.contentType = contentTypeOf(file_);
    whole.tag = whole.file->tag();
    whole.modified = whole.file->modified();
    if (size == PictureSize::Full) return whole;
    // One request reads the file whole to make the thumbnail, once; the
    // others wait for it rather than read it too.
    const std::lock_guard lock(thumbnailLock_);
    if (!thumbnailTried_) {
      const std::string bytes = whole.slice(0, whole.size());
      thumbnailTried_ = bytes.size() == whole.size();
      std::optional<std::string> made = thumbnailTried_ ? thumbnailOf(bytes) : std::nullopt;
      if (made) {
        thumbnail_ = Body::tagged(std::make_shared<const std::string>(std::move(*made)));
        thumbnail_.modified = whole.modified;
      }
    }
    return thumbnail_.present() ? thumbnail_ : whole;
  }

 private:
  fs::path root_;
  fs::path file_;                     // below root_
  mutable std::mutex thumbnailLock_;  // guards the two below; any server thread
  mutable bool thumbnailTried_ = false;
  mutable Body thumbnail_;  // none when the file is its own thumbnail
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
