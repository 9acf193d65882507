#include "download/batch_download.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "core/run_guard.h"
#include "core/show_message.h"
#include "core/worker_pool.h"
#include "download/download_worker.h"
#include "download/file_names.h"
#include "platform/encoding.h"

namespace pixvane::download {
namespace {

using namespace platform::literals;

void enableCommands(const core::Controls& controls, bool enabled) {
  controls.listPicturesButton.setEnabled(enabled);
  controls.downloadSelectedButton.setEnabled(enabled);
  controls.downloadAllButton.setEnabled(enabled);
}

// The count of failures is part of the report, so that a failed picture is
// never reported as saved.
Text downloadReport(std::int32_t saved, std::int32_t failed, std::int32_t notDownloaded,
                    bool stopped) {
  using platform::wholeNumber;
  if (stopped) {
    return "下载已停止：已成功下载"_gbk + wholeNumber(saved) + "张图片，"_gbk +
           wholeNumber(failed) + "张图片下载失败，"_gbk + wholeNumber(notDownloaded) +
           "张图片未下载。"_gbk;
  }
  Text report = "已成功下载"_gbk + wholeNumber(saved);
  if (failed == 0) return report + "张图片。"_gbk;
  return report + "张图片，"_gbk + wholeNumber(failed) + "张图片下载失败。"_gbk;
}

// Window thread: the workers' run, with Esc and "停止下载" able to stop it.
void runWorkers(core::AppState& state, const core::Controls& controls, std::int32_t queued,
                const std::shared_ptr<DownloadRun>& run) {
  state.downloadStopRequested = false;
  state.downloading = true;
  controls.stopItem.setEnabled(true);
  core::runWorkerPool(state, queued, [run](std::int32_t k) { downloadWorker(*run, k); });
  controls.stopItem.setEnabled(false);
  state.downloading = false;
}

// Saves state.downloadQueue into a folder that the user picks. The buttons
// come back, and the caller's run guard ends, only after the last message.
void runDownload(core::AppState& state, const core::Controls& controls) {
  enableCommands(controls, false);
  const auto queued = static_cast<std::int32_t>(state.downloadQueue.size());
  controls.progressBar.setMaximum(queued);
  state.saveFolder = toolkit::browseForFolder("选择保存路径"_gbk);
  if (state.saveFolder.empty()) {
    core::showMessage("没有选择保存路径！"_gbk);
  } else {
    // Shared with the workers, as the pool shares its run with them.
    // Braces, not make_shared: clang 14 cannot build an aggregate from parentheses.
    const std::shared_ptr<DownloadRun> run(new DownloadRun{
        state, controls.progressBar, platform::utf8FromText(folderPrefix(state.saveFolder))});
    runWorkers(state, controls, queued, run);
    const std::int32_t failed = run->failed.load();
    const std::int32_t notDownloaded = run->notDownloaded.load();
    core::showMessage(downloadReport(queued - failed - notDownloaded, failed, notDownloaded,
                                     state.downloadStopRequested.load()));
  }
  controls.progressBar.setPosition(0);
  enableCommands(controls, true);
}

// What both commands share: one run at a time, a listed album, a queue that
// `fill` leaves non-empty, then the run.
template <typename FillQueue>
void downloadQueued(core::AppState& state, const core::Controls& controls, FillQueue fill) {
  const auto guard = core::RunGuard::enterOrRefuse(state);
  if (!guard) return;
  if (state.pictureFullUrls.empty()) {
    core::showMessage("没有可以下载的图片"_gbk);
    return;
  }
  state.downloadQueue.clear();
  fill(state.downloadQueue);
  if (state.downloadQueue.empty()) {
    core::showMessage("没有选中的图片！"_gbk);
    return;
  }
  runDownload(state, controls);
}

}  // namespace

void stopDownload(core::AppState& state) {
  if (state.downloading) state.downloadStopRequested = true;
}

void downloadAll(core::AppState& state, const core::Controls& controls) {
  downloadQueued(state, controls, [&state](std::vector<std::int32_t>& queue) {
    for (std::size_t n = 1; n <= state.pictureFullUrls.size(); ++n) {
      queue.push_back(static_cast<std::int32_t>(n));
    }
  });
}

void downloadSelected(core::AppState& state, const core::Controls& controls) {
  downloadQueued(state, controls, [&state](std::vector<std::int32_t>& queue) {
    // Cells and pictures are kept in step; should they ever differ, a cell
    // without a picture is never queued.
    const std::size_t cells = std::min(state.cellCheckBoxes.size(), state.pictureFullUrls.size());
    for (std::size_t n = 1; n <= cells; ++n) {
      if (state.cellCheckBoxes[n - 1].isChecked()) {
        queue.push_back(static_cast<std::int32_t>(n));
      }
    }
  });
}

}  // namespace pixvane::download
