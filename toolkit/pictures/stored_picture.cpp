#include "toolkit/pictures/stored_picture.h"

namespace pixvane::toolkit {
namespace {

// The file that the stored pictures share, made again once they have all gone.
std::shared_ptr<platform::ScratchFile> sharedFile() {
  static std::weak_ptr<platform::ScratchFile> current;
  if (auto file = current.lock()) return file;
  auto made = platform::ScratchFile::create();
  if (!made) return nullptr;
  auto file = std::make_shared<platform::ScratchFile>(std::move(*made));
  current = file;
  return file;
}

}  // namespace

StoredPicture::StoredPicture(std::string_view bytes) {
  if (bytes.empty()) return;
  if (auto file = sharedFile()) {
    if (const auto span = file->append(bytes)) {
      file_ = std::move(file);
      span_ = *span;
      return;
    }
  }
  inMemory_ = std::make_shared<const platform::Bytes>(bytes);
}

platform::Bytes StoredPicture::bytes() const {
  if (file_) return file_->read(span_);
  return inMemory_ ? *inMemory_ : platform::Bytes();
}

}  // namespace pixvane::toolkit
