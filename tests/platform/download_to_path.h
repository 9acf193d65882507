#pragma once
// Saving into a path, as the tests of single downloads want it: the folder
// opened for the one picture, and one attempt unless the test asks for more.

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/url_download.h"

namespace pixvane::testsupport {

inline platform::DownloadOutcome downloadToFile(std::string_view address,
                                                const std::filesystem::path& path,
                                                const platform::DownloadOptions& options = {
                                                    .mostAttempts = 1}) {
  const auto folder = platform::SaveFolder::open(path.parent_path().string());
  if (!folder) return {platform::DownloadResult::FileFailed};
  return folder->download(address, path.filename().string(), options);
}

}  // namespace pixvane::testsupport
