#pragma once
// Saving the body behind an address into a file. The file appears under its
// name only when the whole body has arrived with a 2xx status; until then it
// is a hidden temporary file in the same folder, removed on any failure.
// Shares the program's cookie store, time-outs and redirect rules, and sends
// a request again on a fresh connection as HttpRequest::send() does.

#include <atomic>
#include <cstdint>
#include <string_view>

#include "platform/http.h"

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
  Abandoned,         // abandonDownloads() was called
  Stopped,           // the caller's stop flag was set
};

struct DownloadOutcome {
  DownloadResult result;
  long httpStatus = 0;  // the last answer's status, 0 when none came
};

// A picture can be large, but one that grows past this fails rather than
// fill the disk.
inline constexpr std::uint64_t kLargestDownload = std::uint64_t{2} << 30;

// Any thread; blocks until the file is in place or the attempt has failed.
// `path` is UTF-8. Whatever is at `path` when the file is to go there, even
// if it came only while the body was arriving, stays as it is. Setting
// `*stop` from another thread ends the download within a second.
DownloadOutcome downloadToFile(std::string_view address, std::string_view path,
                               const HttpTimeouts& timeouts = {},
                               std::uint64_t largestBytes = kLargestDownload,
                               const std::atomic<bool>* stop = nullptr);

// For the end of the program, from any thread: removes every temporary file
// of a download still running, makes those downloads fail soon, and refuses
// every later one, so that no partial file is left behind.
void abandonDownloads();

}  // namespace pixvane::platform
