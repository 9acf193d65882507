#pragma once
// Saving the body behind an address into a file. The file appears under its
// name only when the whole body has arrived with a 2xx status; until then it
// is a part file (part_file.h), gone on any failure. Shares the program's
// cookie store, time-outs and redirect rules, and sends a request again on a
// fresh connection as HttpRequest::send() does.

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/descriptor.h"
#include "platform/http.h"
#include "platform/retry_loop.h"

namespace pixvane::platform {

enum class DownloadResult {
  Saved,
  BadAddress,        // not an http or https address
  ConnectFailed,     // no connection could be made
  TimedOut,          // the connection or the body took too long
  ConnectionBroken,  // the connection ended before the whole answer came
  ServerFailed,      // a status other than 2xx; DownloadOutcome::httpStatus says which
  TooLarge,          // the body grew past the largest allowed
  WebPage,           // a 2xx answer that is a web page, not a picture
  NameTaken,         // something was at the path when the file was to go there
  BadName,           // the file system refused the file's name
  DiskFull,          // no room left for the file
  FileFailed,        // the folder or the file could not be written otherwise
  OutOfMemory,       // memory ran out on the way
  Unexpected,        // an error that nothing above foresaw
  Abandoned,         // abandonDownloads() was called
  Stopped,           // the caller's stop flag was set
};

struct DownloadOutcome {
  DownloadResult result;
  long httpStatus = 0;  // the last answer's status, 0 when none came
  int attempts = 0;     // requests made for the picture
};

// A picture can be large, but one that grows past this fails rather than
// fill the disk.
inline constexpr std::uint64_t kLargestDownload = std::uint64_t{2} << 30;

// Up to this many requests for one picture, while its failures are worth
// another (see retry_rules.h).
inline constexpr int kPictureAttempts = 4;

struct DownloadOptions {
  HttpTimeouts timeouts{};
  std::uint64_t largestBytes = kLargestDownload;  // the whole picture, resumed parts included
  int mostAttempts = kPictureAttempts;
  GoneHosts* goneHosts = nullptr;  // the batch's, see retry_loop.h
  // Setting it from another thread ends the download, or its pause before
  // another attempt, within a second.
  const std::atomic<bool>* stop = nullptr;
};

// The folder that a batch download saves into, opened once, so that its
// pictures go into the folder that was chosen even if its path is made to
// lead elsewhere meanwhile. Copies share the open folder.
class SaveFolder {
 public:
  // Nothing when `path` (UTF-8) is no folder that can be opened; `*error`
  // then holds the errno.
  static std::optional<SaveFolder> open(std::string_view path, int* error = nullptr);

  enum class Entry { Free, Taken, Unknown };
  // Any kind of entry, a dangling link included, takes the name.
  Entry lookUp(const std::string& name) const;

  // Any thread; blocks until the picture is in the folder under `name` (a
  // UTF-8 path segment) or has failed. A transfer that breaks off is taken
  // up where it stopped. Whatever is at the name when the picture is to go
  // there, even if it came only while the body was arriving, stays as it is.
  DownloadOutcome download(std::string_view address, const std::string& name,
                           const DownloadOptions& options = {}) const;

 private:
  explicit SaveFolder(std::shared_ptr<const Descriptor> folder) : folder_(std::move(folder)) {}
  std::shared_ptr<const Descriptor> folder_;
};

// For the end of the program, from any thread: removes every temporary file
// of a download still running, makes those downloads fail soon, and refuses
// every later one, so that no partial file is left behind.
void abandonDownloads();

}  // namespace pixvane::platform
