#include "platform/url_download.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <new>
#include <string>
#include <utility>

#include "platform/curl_support.h"
#include "platform/part_file.h"
#include "platform/request_target.h"
#include "platform/retry_loop.h"
#include "platform/text.h"
#include "platform/web_page_check.h"

namespace pixvane::platform {
namespace {

// Pictures arrive in pieces of up to this size and go to the file as they
// come: fewer, larger writes than the default, and no copy through stdio.
constexpr long kReceiveBufferBytes = 256L * 1024;

// Set by abandonDownloads(); read by every transfer. Never released.
std::atomic<bool>& abandoned() {
  static auto* const flag = new std::atomic<bool>(false);
  return *flag;
}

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

// Where a picture's body goes, over all the attempts at it. The first bytes
// wait in `head` until they tell whether the body is a web page, so that a
// page never reaches the file; once they are written, a transfer that
// breaks off can be taken up at `taken`.
struct FileSink {
  PartFile& part;
  std::uint64_t largest;
  CURL* transfer = nullptr;
  std::uint64_t taken = 0;  // bytes of the picture accepted, in head or file
  bool headWritten = false;
  std::string head{};
  // The ETag or Last-Modified of the answer that began the file, which a
  // resumed request asks the server to hold to.
  std::string validator{};

  // Of the attempt in progress.
  std::uint64_t askedFrom = 0;  // the range asked for, 0 for the whole picture
  bool answerChecked = false;
  bool overflowed = false;
  bool webPage = false;
  bool wrongRange = false;
  bool unaskedCoding = false;
  int writeError = 0;

  bool resumable() const { return headWritten && taken > 0; }

  // Ahead of each attempt: from where the file stands, or from nothing.
  void startAttempt() {
    answerChecked = overflowed = webPage = wrongRange = unaskedCoding = false;
    writeError = 0;
    askedFrom = resumable() ? taken : 0;
    if (askedFrom == 0) startOver();
  }

  bool startOver() {
    taken = 0;
    headWritten = false;
    head.clear();
    validator.clear();
    if (part.empty()) return true;
    writeError = part.error();
    return false;
  }

  bool sentAsText() const {
    const char* contentType = nullptr;
    return curl_easy_getinfo(transfer, CURLINFO_CONTENT_TYPE, &contentType) == CURLE_OK &&
           contentType != nullptr && isTextContentType(contentType);
  }

  // Before the answer's first byte: a part that fits the bytes already in
  // the file is appended; any other answer starts the picture over.
  bool checkAnswer() {
    answerChecked = true;
    if (curl::usesUnaskedCoding(transfer)) {
      unaskedCoding = true;
      return false;
    }
    long status = 0;
    curl_easy_getinfo(transfer, CURLINFO_RESPONSE_CODE, &status);
    if (askedFrom > 0 && status == 206) {
      wrongRange = contentRangeStart(curl::lastHeader(transfer, "Content-Range")) != askedFrom;
      return !wrongRange;
    }
    if (askedFrom > 0 && !startOver()) return false;
    // A weak ETag cannot ask for a part; the date then serves.
    validator = curl::lastHeader(transfer, "ETag");
    if (validator.empty() || validator.starts_with("W/")) {
      validator = curl::lastHeader(transfer, "Last-Modified");
    }
    return true;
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
    writeError = writeAll(*part.file(), data, bytes);
    return writeError == 0;
  }

  // After the whole body: an empty one, or one too short to judge before its
  // end, is judged now.
  CURLcode finish() {
    if (!answerChecked && !checkAnswer()) return CURLE_WRITE_ERROR;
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
  if (!sink.answerChecked && !sink.checkAnswer()) return 0;
  if (bytes > sink.largest - sink.taken) {
    sink.overflowed = true;
    return 0;
  }
  sink.taken += bytes;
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

struct Attempt {
  DownloadResult result;
  AttemptReport report;
};

// One request for the picture, from where the file stands.
Attempt attemptOnce(std::string_view address, FileSink& sink, const DownloadOptions& options) {
  curl::EasyHandle handle = curl::sharedHandle();
  if (!handle) return {DownloadResult::ConnectionBroken, {}};
  sink.startAttempt();
  if (sink.writeError != 0) return {fileFailure(sink.writeError), {}};

  curl::TransferSettings settings;
  settings.url = percentEncodeRaw(address);
  curl::HeaderList headers;
  if (sink.askedFrom > 0 && !sink.validator.empty()) {
    headers.reset(curl_slist_append(nullptr, ("If-Range: " + sink.validator).c_str()));
    if (!headers) return {DownloadResult::OutOfMemory, {}};
  }
  if (!curl::appendCookieLine(headers, settings.url)) return {DownloadResult::OutOfMemory, {}};
  settings.userAgent = kUserAgent;
  settings.timeouts = options.timeouts;
  settings.cancel = &abandoned();
  settings.stop = options.stop;
  settings.failOnError = true;
  settings.headers = headers.get();
  if (sink.askedFrom > 0) settings.range = std::to_string(sink.askedFrom) + "-";
  settings.onBody = onData;
  settings.bodyTarget = &sink;
  settings.receiveBufferBytes = kReceiveBufferBytes;
  CURLcode code = CURLE_FAILED_INIT;
  AttemptReport report;
  if (curl::applySharedSettings(handle, settings)) {
    sink.transfer = handle.get();
    code = curl::perform(handle.get(), settings);
    report = curl::attemptReport(handle.get(), code);
    if (code == CURLE_OK && report.status >= 200 && report.status <= 299) code = sink.finish();
  }
  curl::recycle(std::move(handle));

  const long status = report.status;
  const auto finalResult = [&report](DownloadResult result) {
    report.fault = TransferFault::Final;
    return Attempt{result, report};
  };
  if (abandoned().load()) return finalResult(DownloadResult::Abandoned);
  if (options.stop != nullptr && options.stop->load()) return finalResult(DownloadResult::Stopped);
  if (sink.overflowed) return finalResult(DownloadResult::TooLarge);
  if (sink.webPage) return finalResult(DownloadResult::WebPage);
  // The same server would send the same coding again.
  if (sink.unaskedCoding) return finalResult(DownloadResult::ConnectionBroken);
  // The part that came does not fit the bytes on disk, or the server cannot
  // give it: the next attempt asks for the whole picture.
  if (sink.wrongRange || (sink.askedFrom > 0 && status == 416)) {
    sink.taken = 0;
    report.fault = TransferFault::Broken;
    return {sink.wrongRange ? DownloadResult::ConnectionBroken : DownloadResult::ServerFailed,
            report};
  }
  if (code == CURLE_WRITE_ERROR) return finalResult(fileFailure(sink.writeError));
  if (code == CURLE_OK && (status < 200 || status > 299)) {
    return {DownloadResult::ServerFailed, report};
  }
  if (code != CURLE_OK) return {transferFailure(code, status), report};
  return {DownloadResult::Saved, report};
}

DownloadOutcome download(std::string_view address, const std::shared_ptr<const Descriptor>& folder,
                         const std::string& name, const DownloadOptions& options) {
  if (!isHttpAddress(address)) return {DownloadResult::BadAddress};
  PartFile part(folder, name);
  if (part.refused()) return {DownloadResult::Abandoned};
  if (part.file() == nullptr) return {fileFailure(part.error())};

  FileSink sink{part, options.largestBytes};
  DownloadResult result = DownloadResult::Stopped;
  const RetryPlan plan{
      options.mostAttempts, options.goneHosts, std::nullopt, {&abandoned(), options.stop}};
  const RetryOutcome retried = retryTransfer(hostKey(address), plan, [&] {
    const Attempt attempt = attemptOnce(address, sink, options);
    result = attempt.result;
    return attempt.report;
  });
  if (retried.hostGone) return {DownloadResult::ConnectFailed};
  DownloadOutcome outcome{result, retried.last.status, retried.attempts};
  // A picture stopped while it waited for another attempt was not downloaded.
  if (result != DownloadResult::Saved) {
    if (abandoned().load())
      outcome.result = DownloadResult::Abandoned;
    else if (plan.stop.raised())
      outcome.result = DownloadResult::Stopped;
    return outcome;
  }
  switch (part.commit()) {
    case PartFile::Commit::Done:
      return outcome;
    case PartFile::Commit::NameTaken:
      outcome.result = DownloadResult::NameTaken;
      return outcome;
    case PartFile::Commit::Failed:
      break;
  }
  outcome.result = fileFailure(part.error());
  return outcome;
}

}  // namespace

std::optional<SaveFolder> SaveFolder::open(std::string_view path, int* error) {
  const std::string folder(path);
  const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) {
    if (error != nullptr) *error = errno;
    return std::nullopt;
  }
  return SaveFolder(std::make_shared<const Descriptor>(descriptor));
}

SaveFolder::Entry SaveFolder::lookUp(const std::string& name) const {
  struct stat status {};
  if (::fstatat(folder_->get(), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0) {
    return Entry::Taken;
  }
  return errno == ENOENT ? Entry::Free : Entry::Unknown;
}

DownloadOutcome SaveFolder::download(std::string_view address, const std::string& name,
                                     const DownloadOptions& options) const {
  try {
    return platform::download(address, folder_, name, options);
  } catch (const std::bad_alloc&) {
    return {DownloadResult::OutOfMemory};  // the part file went with the unwinding
  }
}

void abandonDownloads() {
  abandoned() = true;
  abandonPartFiles();
}

}  // namespace pixvane::platform
