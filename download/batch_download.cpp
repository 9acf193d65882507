#include "download/batch_download.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "core/desktop_opener.h"
#include "core/run_guard.h"
#include "core/show_message.h"
#include "core/worker_pool.h"
#include "download/download_report.h"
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

// Window thread: one pass of the workers over state.downloadQueue into
// state.saveFolder, which Esc and "停止下载" can stop. What became of each
// entry, in queue order.
std::vector<platform::DownloadOutcome> saveQueue(core::AppState& state,
                                                 const core::Controls& controls) {
  const auto queued = static_cast<std::int32_t>(state.downloadQueue.size());
  controls.progressBar.setMaximum(queued);
  controls.progressBar.setPosition(0);
  controls.progressBar.showCount({});
  // Shared with the workers, as the pool shares its run with them.
  // Braces, not make_shared: clang 14 cannot build an aggregate from parentheses.
  const std::shared_ptr<DownloadRun> run(new DownloadRun{
      state, controls.progressBar,
      platform::SaveFolder::open(platform::utf8FromText(folderPrefix(state.saveFolder)))});
  run->outcomes.assign(state.downloadQueue.size(), {platform::DownloadResult::Stopped});
  state.downloadStopRequested = false;
  state.downloading = true;
  controls.stopItem.setEnabled(true);
  core::runWorkerPool(state, queued, [run](std::int32_t k) { downloadWorker(*run, k); });
  controls.stopItem.setEnabled(false);
  state.downloading = false;
  return run->outcomes;
}

// The closing message of one pass over the queue. "打开文件夹" is offered once
// any picture of the command is in the folder, and hands the folder to the
// desktop's opener. True when the user took the offer to queue the pictures
// not saved again.
bool offerTaken(const core::AppState& state, const DownloadReport& report, bool anySaved) {
  const Text openFolder = "打开文件夹"_gbk;
  std::vector<Text> buttons;
  if (!report.offer.empty()) buttons.push_back(report.offer);
  if (anySaved) buttons.push_back(openFolder);
  const toolkit::Icon icon =
      report.unsavedCells.empty() ? toolkit::Icon::Information : toolkit::Icon::Warning;
  const int chosen = core::showMessage(report.message, icon, report.details, buttons);
  if (chosen < 0) return false;
  if (buttons[static_cast<std::size_t>(chosen)] != openFolder) return true;
  core::openOnDesktop(state.saveFolder);
  return false;
}

// Saves state.downloadQueue into a folder that the user picks, then the
// pictures not saved again for as long as the user asks. The buttons come
// back, and the caller's run guard ends, only after the last message.
void runDownload(core::AppState& state, const core::Controls& controls) {
  enableCommands(controls, false);
  controls.progressBar.setMaximum(static_cast<std::int32_t>(state.downloadQueue.size()));
  state.saveFolder = toolkit::browseForFolder("选择保存路径"_gbk);
  if (state.saveFolder.empty()) {
    core::showMessage("没有选择保存路径！"_gbk);
  } else {
    std::int64_t saved = 0;
    for (;;) {
      const std::vector<platform::DownloadOutcome> outcomes = saveQueue(state, controls);
      DownloadReport report = reportOn(state, outcomes, state.downloadStopRequested.load());
      saved += report.saved;
      if (!offerTaken(state, report, saved > 0)) break;
      state.downloadQueue = std::move(report.unsavedCells);
    }
  }
  controls.progressBar.hideCount();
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
