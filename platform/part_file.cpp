#include "platform/part_file.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <random>
#include <set>
#include <utility>

namespace pixvane::platform {
namespace {

// Keeps the hidden name within the file system's limit of 255 bytes.
constexpr std::size_t kMaxNameBytesInHidden = 200;

// The hidden files of the downloads in flight, by folder descriptor and name.
// Never released: downloads may still be running as the program ends.
struct InFlight {
  std::mutex lock;
  std::set<std::pair<int, std::string>> hiddenFiles;  // guarded by lock
  bool abandoned = false;                             // guarded by lock
};

InFlight& inFlight() {
  static InFlight* const state = new InFlight;
  return *state;
}

std::string randomTag() {
  static constexpr char kLetters[] =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  thread_local std::mt19937_64 generator{std::random_device{}()};
  std::uniform_int_distribution<std::size_t> pick(0, sizeof(kLetters) - 2);
  std::string tag(6, ' ');
  for (char& c : tag) c = kLetters[pick(generator)];
  return tag;
}

// A name cut short in the middle of a UTF-8 sequence would not be UTF-8.
std::string_view shortened(std::string_view name) {
  if (name.size() <= kMaxNameBytesInHidden) return name;
  std::size_t end = kMaxNameBytesInHidden;
  while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) --end;
  return name.substr(0, end);
}

// Names the unnamed file `file` as `name` in `folder`; fails with EEXIST when
// the name is taken. Through /proc, which any user may; a process without it
// mounted may still name the descriptor itself if it has the right to.
bool linkUnnamed(int file, int folder, const std::string& name) {
  const std::string self = "/proc/self/fd/" + std::to_string(file);
  if (::linkat(AT_FDCWD, self.c_str(), folder, name.c_str(), AT_SYMLINK_FOLLOW) == 0) return true;
  if (errno != ENOENT) return false;
  return ::linkat(file, "", folder, name.c_str(), AT_EMPTY_PATH) == 0;
}

}  // namespace

PartFile::PartFile(std::shared_ptr<const Descriptor> folder, std::string_view name)
    : folder_(std::move(folder)), finalName_(name) {
  InFlight& state = inFlight();
  const std::lock_guard guard(state.lock);
  if (state.abandoned) {
    refused_ = true;
    return;
  }
  const int at = folder_->get();
  const int unnamed = ::openat(at, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
  if (unnamed >= 0) {
    file_ = Descriptor(unnamed);
    return;
  }
  // Without unnamed files on this file system (or kernel), a hidden one.
  if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
    error_ = errno;
    return;
  }
  const std::string prefix = "." + std::string(shortened(name)) + ".pixvane-";
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string candidate = prefix + randomTag() + ".part";
    const int hidden =
        ::openat(at, candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (hidden < 0) {
      if (errno == EEXIST) continue;
      error_ = errno;
      return;
    }
    file_ = Descriptor(hidden);
    hiddenName_ = std::move(candidate);
    state.hiddenFiles.emplace(at, hiddenName_);
    return;
  }
  error_ = EEXIST;
}

PartFile::~PartFile() {
  file_.close();
  if (hiddenName_.empty()) return;
  InFlight& state = inFlight();
  const std::lock_guard guard(state.lock);
  ::unlinkat(folder_->get(), hiddenName_.c_str(), 0);
  state.hiddenFiles.erase({folder_->get(), hiddenName_});
}

bool PartFile::empty() {
  if (::ftruncate(file_.get(), 0) == 0 && ::lseek(file_.get(), 0, SEEK_SET) == 0) return true;
  error_ = errno;
  return false;
}

PartFile::Commit PartFile::commit() {
  const int at = folder_->get();
  if (hiddenName_.empty()) {
    if (!linkUnnamed(file_.get(), at, finalName_)) {
      error_ = errno;
      return error_ == EEXIST ? Commit::NameTaken : Commit::Failed;
    }
    // A write error that only closing reports spoils the named file too.
    if (file_.close()) return Commit::Done;
    error_ = errno;
    ::unlinkat(at, finalName_.c_str(), 0);
    return Commit::Failed;
  }
  if (!file_.close()) {
    error_ = errno;
    return Commit::Failed;
  }
  InFlight& state = inFlight();
  const std::lock_guard guard(state.lock);
  const char* from = hiddenName_.c_str();
  const char* to = finalName_.c_str();
  if (::renameat2(at, from, at, to, RENAME_NOREPLACE) == 0) {
    state.hiddenFiles.erase({at, hiddenName_});
    hiddenName_.clear();
    return Commit::Done;
  }
  // A file system that cannot rename so can still refuse a second name that
  // is taken; the hidden name then goes with this object.
  if ((errno == EINVAL || errno == ENOSYS) && ::linkat(at, from, at, to, 0) == 0) {
    return Commit::Done;
  }
  error_ = errno;
  return error_ == EEXIST ? Commit::NameTaken : Commit::Failed;
}

void abandonPartFiles() {
  InFlight& state = inFlight();
  const std::lock_guard guard(state.lock);
  state.abandoned = true;
  for (const auto& [folder, name] : state.hiddenFiles) ::unlinkat(folder, name.c_str(), 0);
}

}  // namespace pixvane::platform
