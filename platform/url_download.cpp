#include "platform/url_download.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <new>
#include <random>
#include <set>
#include <string>
#include <utility>

#include "platform/curl_support.h"
#include "platform/descriptor.h"
#include "platform/request_target.h"
#include "platform/text.h"
#include "platform/web_page_check.h"

namespace pixvane::platform {
namespace {

// Pictures arrive in pieces of up to this size and go to the file as they
// come: fewer, larger writes than the default, and no copy through stdio.
constexpr long kReceiveBufferBytes = 256L * 1024;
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
        error_ = errno;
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
  // The errno of the last failure to make, close or move the file.
  int error() const { return error_; }

  enum class Commit { Done, NameTaken, Failed };

  // Moves the complete file onto the final path if nothing is there. The
  // name was free when the download began, but another program may have
  // taken it since; a plain rename would replace what it put there.
  Commit commit() {
    if (!file_.close()) {
      error_ = errno;
      return Commit::Failed;
    }
    InFlight& state = inFlight();
    const std::lock_guard guard(state.lock);
    const char* from = path_.c_str();
    const char* to = finalPath_.c_str();
    if (::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0) {
      state.temporaryFiles.erase(path_);
      path_.clear();
      return Commit::Done;
    }
    // A file system that cannot rename so can still refuse a second name
    // that is taken; the temporary name then goes with this object.
    if ((errno == EINVAL || errno == ENOSYS) && ::link(from, to) == 0) return Commit::Done;
    error_ = errno;
    return error_ == EEXIST ? Commit::NameTaken : Commit::Failed;
  }

 private:
  std::string finalPath_;
  std::string path_;  // empty when nothing was created or it was committed
  Descriptor file_;
  bool refused_ = false;
  int error_ = 0;
};

// The errno of the failure, or 0 when every byte was written.
int writeAll(Descriptor& file, const char* data, std::size_t bytes) {
  std::size_t written = 0;
  while (written < bytes) {
    const ssize_t done = ::write(file.get(), data + written, bytes - written);
    if (done < 0 && errno == EINTR) continue;
    if (done < 0) return errno;
    if (done == 0) return EIO;
    written += static_cast<std::size_t>(done);
  }
  return 0;
}

// Where the body goes, and how many more bytes of it may come. The first
// bytes wait in `head` until they tell whether the body is a web page, so
// that a page never reaches the file.
struct FileSink {
  Descriptor& file;
  std::uint64_t room;
  CURL* transfer;
  bool overflowed = false;
  bool webPage = false;
  int writeError = 0;
  bool headWritten = false;
  std::string head{};

  bool sentAsText() const {
    const char* contentType = nullptr;
    return curl_easy_getinfo(transfer, CURLINFO_CONTENT_TYPE, &contentType) == CURLE_OK &&
           contentType != nullptr && isTextContentType(contentType);
  }

  // False when the body turned out to be a web page or could not be written.
  bool judgeHead(bool complete) {
    if (headWritten) return true;
    switch (judgeBodyStart(head, complete)) {
      case WebPageVerdict::Undecided:
        return true;
      case WebPageVerdict::WebPage:
        webPage = true;
        return false;
      case WebPageVerdict::NotWebPage:
        headWritten = true;
        return write(head.data(), head.size());
    }
    return false;
  }

  bool write(const char* data, std::size_t bytes) {
    writeError = writeAll(file, data, bytes);
    return writeError == 0;
  }

  // After the whole body: an empty one, or one too short to judge before its
  // end, is judged now.
  CURLcode finish() {
    if (!headWritten && sentAsText()) {
      webPage = true;
      return CURLE_WRITE_ERROR;
    }
    return judgeHead(true) ? CURLE_OK : CURLE_WRITE_ERROR;
  }
};

// A short count fails the transfer as a write error.
std::size_t onData(char* data, std::size_t size, std::size_t count, void* target) {
  auto& sink = *static_cast<FileSink*>(target);
  const std::size_t bytes = size * count;
  if (bytes > sink.room) {
    sink.overflowed = true;
    return 0;
  }
  sink.room -= bytes;
  if (sink.headWritten) return sink.write(data, bytes) ? bytes : 0;
  if (sink.head.empty() && sink.sentAsText()) {
    sink.webPage = true;
    return 0;
  }
  sink.head.append(data, bytes);
  return sink.judgeHead(false) ? bytes : 0;
}

// A file system's refusal, in the words the user is given.
DownloadResult fileFailure(int error) {
  switch (error) {
    case ENOSPC:
    case EDQUOT:
      return DownloadResult::DiskFull;
    case ENAMETOOLONG:
    case EILSEQ:
      return DownloadResult::BadName;
    default:
      return DownloadResult::FileFailed;
  }
}

// Why a transfer that wrote nothing wrong still failed.
DownloadResult transferFailure(CURLcode code, long status) {
  switch (code) {
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
      return DownloadResult::ConnectFailed;
    case CURLE_OPERATION_TIMEDOUT:
      return DownloadResult::TimedOut;
    default:
      break;
  }
  // An error status, or a redirect that was not followed.
  if (status != 0 && (status < 200 || status > 299)) return DownloadResult::ServerFailed;
  return DownloadResult::ConnectionBroken;
}

bool isHttpAddress(std::string_view address) {
  return findText(address, "http://", 1, Case::IgnoreAscii) == 1 ||
         findText(address, "https://", 1, Case::IgnoreAscii) == 1;
}

DownloadOutcome download(std::string_view address, std::string_view path,
                         const HttpTimeouts& timeouts, std::uint64_t largestBytes,
                         const std::atomic<bool>* stop) {
  if (!isHttpAddress(address)) return {DownloadResult::BadAddress};
  PartFile part(path);
  if (part.refused()) return {DownloadResult::Abandoned};
  if (part.file() == nullptr) return {fileFailure(part.error())};
  curl::EasyHandle handle = curl::sharedHandle();
  if (!handle) return {DownloadResult::ConnectionBroken};

  FileSink sink{*part.file(), largestBytes, nullptr};
  curl::TransferSettings settings;
  settings.url = percentEncodeRaw(address);
  settings.userAgent = kUserAgent;
  settings.timeouts = timeouts;
  settings.cancel = &inFlight().cancel;
  settings.stop = stop;
  settings.failOnError = true;
  settings.onBody = onData;
  settings.bodyTarget = &sink;
  settings.receiveBufferBytes = kReceiveBufferBytes;
  CURLcode code = CURLE_FAILED_INIT;
  long status = 0;
  if (curl::applySharedSettings(handle, settings)) {
    sink.transfer = handle.get();
    code = curl::perform(handle.get(), settings);
    curl_easy_getinfo(handle.get(), CURLINFO_RESPONSE_CODE, &status);
    if (code == CURLE_OK && status >= 200 && status <= 299) code = sink.finish();
  }
  curl::recycle(std::move(handle));

  const auto outcome = [status](DownloadResult result) { return DownloadOutcome{result, status}; };
  if (inFlight().cancel.load()) return outcome(DownloadResult::Abandoned);
  if (stop != nullptr && stop->load()) return outcome(DownloadResult::Stopped);
  if (sink.overflowed) return outcome(DownloadResult::TooLarge);
  if (sink.webPage) return outcome(DownloadResult::WebPage);
  if (code == CURLE_WRITE_ERROR) return outcome(fileFailure(sink.writeError));
  if (code == CURLE_OK && (status < 200 || status > 299)) {
    return outcome(DownloadResult::ServerFailed);
  }
  if (code != CURLE_OK) return outcome(transferFailure(code, status));
  switch (part.commit()) {
    case PartFile::Commit::Done:
      return outcome(DownloadResult::Saved);
    case PartFile::Commit::NameTaken:
      return outcome(DownloadResult::NameTaken);
    case PartFile::Commit::Failed:
      break;
  }
  return outcome(fileFailure(part.error()));
}

}  // namespace

DownloadOutcome downloadToFile(std::string_view address, std::string_view path,
                               const HttpTimeouts& timeouts, std::uint64_t largestBytes,
                               const std::atomic<bool>* stop) {
  try {
    return download(address, path, timeouts, largestBytes, stop);
  } catch (const std::bad_alloc&) {
    return {DownloadResult::OutOfMemory};  // the temporary file went with the unwinding
  }
}

void abandonDownloads() {
  InFlight& state = inFlight();
  const std::lock_guard guard(state.lock);
  state.abandoned = true;
  state.cancel = true;
  for (const std::string& file : state.temporaryFiles) ::unlink(file.c_str());
}

}  // namespace pixvane::platform
