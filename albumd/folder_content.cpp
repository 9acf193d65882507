#include "albumd/folder_content.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <mutex>
#include <system_error>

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

std::shared_ptr<const std::string> readFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return nullptr;
  return std::make_shared<const std::string>(std::istreambuf_iterator<char>(in),
                                             std::istreambuf_iterator<char>());
}

// A file that cannot be made into a thumbnail is its own thumbnail, so a test
// can put any bytes at all behind a thumbnail address.
class FilePicture final : public PictureSource {
 public:
  explicit FilePicture(fs::path file) : file_(std::move(file)) {}

  Body body(PictureSize size) const override {
    std::shared_ptr<const std::string> bytes = readFile(file_);
    if (size == PictureSize::Full || !bytes) return Body(bytes, contentTypeOf(file_));
    {
      const std::lock_guard lock(thumbnailLock_);
      if (thumbnail_) return Body(thumbnail_);
    }
    std::optional<std::string> made = thumbnailOf(*bytes);
    if (!made) return Body(bytes, contentTypeOf(file_));
    const std::lock_guard lock(thumbnailLock_);
    if (!thumbnail_) thumbnail_ = std::make_shared<const std::string>(std::move(*made));
    return Body(thumbnail_);
  }

 private:
  fs::path file_;
  mutable std::mutex thumbnailLock_;  // guards thumbnail_; any server thread
  mutable std::shared_ptr<const std::string> thumbnail_;
};

struct Entry {
  fs::path path;
  Text name;
};

// The entries of `folder` that are folders (or regular files), in name order.
std::vector<Entry> entriesOf(const fs::path& folder, bool folders, FolderContent& content) {
  std::vector<Entry> entries;
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
    const std::string utf8 = entry.path().filename().string();
    if (utf8.front() == '.') continue;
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
                         std::make_shared<FilePicture>(file.path));
      }
      owner.albums.push_back(std::move(album));
    }
    content.owners.push_back(std::move(owner));
  }
  return content;
}

}  // namespace pixvane::albumd
