#pragma once
// What the final message of a batch download says: the counts, and for each
// picture not saved a line of the details with its reason.

#include <cstdint>
#include <vector>

#include "core/app_state.h"
#include "platform/text.h"
#include "platform/url_download.h"

namespace pixvane::download {

using platform::Text;

struct DownloadReport {
  Text message;
  // One line per picture not saved, in cell order: "(cell)name：reason",
  // up to a thousand and then a line with the count of the rest. Empty when
  // every picture was saved.
  Text details;
  std::vector<std::int32_t> unsavedCells;  // 1-based, for a retry
  // The button that queues unsavedCells again: "继续下载" when some were not
  // downloaded, "重试失败的图片" when all of them failed; empty when none.
  Text offer;
  std::int32_t saved = 0;
};

// Whether the picture was never dealt with (stopped, or abandoned at the end
// of the program): not downloaded, rather than failed.
bool isNotDownloaded(platform::DownloadResult result);

// The reason for a picture not saved, in plain words.
Text failureReason(const platform::DownloadOutcome& outcome);

// `outcomes` holds what became of each entry of state.downloadQueue, in its
// order; a picture never claimed counts as stopped.
DownloadReport reportOn(const core::AppState& state,
                        const std::vector<platform::DownloadOutcome>& outcomes, bool stopped);

}  // namespace pixvane::download
