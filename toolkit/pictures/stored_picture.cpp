#include "toolkit/pictures/stored_picture.h"

#include <optional>

namespace pixvane::toolkit {

struct PictureStore::Shared {
  std::uint64_t budget;
  std::uint64_t liveBytes = 0;
  std::optional<platform::ScratchFile> file;  // made with the first picture, gone with the last
  bool noFile = false;                        // none could be made: memory it is

  platform::ScratchFile* scratch() {
    if (!file && !noFile) {
      file = platform::ScratchFile::create();
      noFile = !file;
    }
    return file ? &*file : nullptr;
  }
};

// A grid has one a picture: kept small.
struct StoredPicture::Entry {
  PictureStore::Shared* store;
  platform::FileSpan span;  // in the file, unless inMemory holds the bytes
  std::unique_ptr<const platform::Bytes> inMemory;

  std::uint64_t size() const { return inMemory ? inMemory->size() : span.length; }

  explicit Entry(PictureStore::Shared* owner) : store(owner) {}
  ~Entry() {
    store->liveBytes -= size();
    if (!inMemory && store->file) store->file->release(span);
    // The last picture gone, the file goes too.
    if (store->liveBytes == 0) {
      store->file.reset();
      store->noFile = false;
    }
  }
  Entry(const Entry&) = delete;
  Entry& operator=(const Entry&) = delete;
};

PictureStore::PictureStore(std::uint64_t budget) : shared_(std::make_unique<Shared>()) {
  shared_->budget = budget;
}

PictureStore::~PictureStore() = default;

StoredPicture PictureStore::store(std::string_view bytes) {
  StoredPicture picture;
  if (bytes.empty() || bytes.size() > shared_->budget - shared_->liveBytes) return picture;
  auto entry = std::make_shared<StoredPicture::Entry>(shared_.get());
  std::optional<platform::FileSpan> span;
  if (platform::ScratchFile* file = shared_->scratch()) span = file->append(bytes);
  if (span) {
    entry->span = *span;
  } else {
    entry->inMemory = std::make_unique<const platform::Bytes>(bytes);
  }
  shared_->liveBytes += bytes.size();
  picture.entry_ = std::move(entry);
  return picture;
}

std::uint64_t PictureStore::liveBytes() const { return shared_->liveBytes; }

namespace {

// Never released: canvases may live until the program ends.
PictureStore& canvasStore() {
  static auto* const store = new PictureStore(kLargestPictureStore);
  return *store;
}

}  // namespace

StoredPicture::StoredPicture(std::string_view bytes) : StoredPicture(canvasStore().store(bytes)) {}

platform::Bytes StoredPicture::bytes() const {
  if (!entry_) return {};
  if (entry_->inMemory) return *entry_->inMemory;
  return entry_->store->file ? entry_->store->file->read(entry_->span) : platform::Bytes();
}

}  // namespace pixvane::toolkit
