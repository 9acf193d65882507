#include "platform/url_download.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <random>
#include <set>
#include <string>
#include <utility>

#include "platform/curl_support.h"
#include "platform/request_target.h"
#include "platform/text.h"

namespace pixvane::platform {
namespace {

// Pictures arrive in pieces of up to this size and go to the file as they
// come: fewer, larger writes than the default, and no copy through stdio.
constexpr long kReceiveBufferBytes = 256 * 1024;
// Keeps the temporary name within the file system's limit of 255 bytes.
constexpr std::size_t kMaxNameBytesInTemporary = 200;

// The temporary files of the downloads in flight, for abandonDownloads().
// Never released: downloads may still be running as the program ends.
struct InFlight {
  std::mutex lock;
  std::set<std::string> temporaryFiles;  // guarded by lock
  bool abandoned = false;                // guarded by lock
  std::atomic<bool> cancel{false};       // read by the transfers
};

InFlight& inFlight() {
  static InFlight* const state = new InFlight;
  return *state;
}

// A descriptor closed when it goes; close() reports the last write errors.
class Descriptor {
 public:
  Descriptor() = default;
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() { close(); }
  Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Descriptor& operator=(Descriptor&& other) noexcept {
    close();
    fd_ = std::exchange(other.fd_, -1);
    return *this;
  }

  int get() const { return fd_; }
  bool close() { return fd_ < 0 || ::close(std::exchange(fd_, -1)) == 0; }

 private:
  int fd_ = -1;
};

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
  if (name.size() <= kMaxNameBytesInTemporary) return name;
  std::size_t end = kMaxNameBytesInTemporary;
  while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) --end;
  return name.substr(0, end);
}

// The hidden file ".<name>.pixvane-XXXXXX.part" next to the final path; it
// is removed when it goes unless it was moved onto the final path.
class PartFile {
 public:
  explicit PartFile(std::string_view finalPath) : finalPath_(finalPath) {
    const auto slash = finalPath.rfind('/');
    const std::string_view name =
        slash == std::string_view::npos ? finalPath : finalPath.substr(slash + 1);
    if (name.empty()) return;
    const std::string prefix = std::string(finalPath.substr(0, finalPath.size() - name.size())) +
                               "." + std::string(shortened(name)) + ".pixvane-";
    InFlight& state = inFlight();
    const std::lock_guard guard(state.lock);
    if (state.abandoned) {
      refused_ = true;
      return;
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
      std::string candidate = prefix + randomTag() + ".part";
      const int descriptor =
          ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      if (descriptor < 0) {
        if (errno == EEXIST) continue;
        return;
      }
      file_ = Descriptor(descriptor);
      path_ = std::move(candidate);
      state.temporaryFiles.insert(path_);
      return;
    }
  }

  ~PartFile() {
    if (path_.empty()) return;
    file_.close();
    InFlight& state = inFlight();
    const std::lock_guard guard(state.lock);
    ::unlink(path_.c_str());
    state.temporaryFiles.erase(path_);
  }

  PartFile(const PartFile&) = delete;
  PartFile& operator=(const PartFile&) = delete;

  bool refused() const { return refused_; }
  // The open file, or null when it could not be made.
  Descriptor* file() { return file_.get() < 0 ? nullptr : &file_; }

  // Moves the complete file onto the final path.
  bool commit() {
    if (!file_.close()) return false;
    InFlight& state = inFlight();
    const std::lock_guard guard(state.lock);
    if (::rename(path_.c_str(), finalPath_.c_str()) != 0) return false;
    state.temporaryFiles.erase(path_);
    path_.clear();
    return true;
  }

 private:
  std::string finalPath_;
  std::string path_;  // empty when nothing was created or it was committed
  Descriptor file_;
  bool refused_ = false;
};

// A short count fails the transfer as a write error.
std::size_t onData(char* data, std::size_t size, std::size_t count, void* file) {
  const int fd = static_cast<Descriptor*>(file)->get();
  std::size_t written = 0;
  while (written < size * count) {
    const ssize_t done = ::write(fd, data + written, size * count - written);
    if (done < 0 && errno == EINTR) continue;
    if (done <= 0) break;
    written += static_cast<std::size_t>(done);
  }
  return written;
}

bool isHttpAddress(std::string_view address) {
  return findText(address, "http://", 1, Case::IgnoreAscii) == 1 ||
         findText(address, "https://", 1, Case::IgnoreAscii) == 1;
}

}  // namespace

DownloadResult downloadToFile(std::string_view address, std::string_view path,
                              const HttpTimeouts& timeouts) {
  if (!isHttpAddress(address)) return DownloadResult::BadAddress;
  PartFile part(path);
  if (part.refused()) return DownloadResult::Abandoned;
  if (part.file() == nullptr) return DownloadResult::FileFailed;
  curl::EasyHandle handle = curl::sharedHandle();
  if (!handle) return DownloadResult::NetworkFailed;

  curl::TransferSettings settings;
  settings.url = percentEncodeRaw(address);
  settings.userAgent = kUserAgent;
  settings.timeouts = timeouts;
  settings.cancel = &inFlight().cancel;
  settings.failOnError = true;
  settings.onBody = onData;
  settings.bodyTarget = part.file();
  settings.receiveBufferBytes = kReceiveBufferBytes;
  CURL* easy = handle.get();
  const CURLcode code =
      curl::applySettings(easy, settings) ? curl_easy_perform(easy) : CURLE_FAILED_INIT;
  long status = 0;
  curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
  curl::recycle(std::move(handle));

  if (inFlight().cancel.load()) return DownloadResult::Abandoned;
  if (code == CURLE_WRITE_ERROR) return DownloadResult::FileFailed;
  if (code == CURLE_HTTP_RETURNED_ERROR || (code == CURLE_OK && (status < 200 || status > 299))) {
    return DownloadResult::ServerFailed;
  }
  if (code != CURLE_OK) return DownloadResult::NetworkFailed;
  return part.commit() ? DownloadResult::Saved : DownloadResult::FileFailed;
}

void abandonDownloads() {
  InFlight& state = inFlight();
  const std::lock_guard guard(state.lock);
  state.abandoned = true;
  state.cancel = true;
  for (const std::string& file : state.temporaryFiles) ::unlink(file.c_str());
}

}  // namespace pixvane::platform
