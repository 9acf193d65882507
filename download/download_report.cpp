#include "download/download_report.h"

#include "core/failure_words.h"
#include "download/file_names.h"
#include "platform/encoding.h"

namespace pixvane::download {
namespace {

using namespace platform::literals;
using platform::DownloadResult;
using platform::wholeNumber;

// A text box takes seconds to lay out a hundred thousand lines, and nobody
// reads that many; the rest are counted in a last line.
constexpr std::size_t kMostDetailLines = 1000;
// A line stays within 300 characters: the longest name, its cell number and
// the longest reason with its count of attempts fit.
constexpr int kLongestNameInDetails = 260;

// The name as it was saved, made safe (so it shows as one line that is
// what it is) and cut short when a server made it long.
Text nameInDetails(std::string_view address) {
  const Text name = safeFileName(fileNameOf(address));
  const Text kept = platform::leftChars(name, kLongestNameInDetails);
  return kept.size() == name.size() ? name : kept + "…"_gbk;
}

// The count of failures is part of the message, so that a failed picture is
// never reported as saved.
Text countsMessage(std::int32_t saved, std::int32_t failed, std::int32_t notDownloaded,
                   bool stopped) {
  if (stopped) {
    return "下载已停止：已成功下载"_gbk + wholeNumber(saved) + "张图片，"_gbk +
           wholeNumber(failed) + "张图片下载失败，"_gbk + wholeNumber(notDownloaded) +
           "张图片未下载。"_gbk;
  }
  Text message = "已成功下载"_gbk + wholeNumber(saved);
  if (failed == 0) return message + "张图片。"_gbk;
  return message + "张图片，"_gbk + wholeNumber(failed) + "张图片下载失败。"_gbk;
}

// A picture that failed after retries says how often it was asked for.
Text attemptsNote(const platform::DownloadOutcome& outcome) {
  if (outcome.attempts < 2 || isNotDownloaded(outcome.result)) return {};
  return "（已尝试"_gbk + wholeNumber(outcome.attempts) + "次）"_gbk;
}

}  // namespace

bool isNotDownloaded(DownloadResult result) {
  return result == DownloadResult::Stopped || result == DownloadResult::Abandoned;
}

Text failureReason(const platform::DownloadOutcome& outcome) {
  switch (outcome.result) {
    case DownloadResult::ServerFailed:
      return core::troubleWords(core::TransferTrouble::ServerFailed, outcome.httpStatus);
    case DownloadResult::TimedOut:
      return core::troubleWords(core::TransferTrouble::TimedOut);
    case DownloadResult::ConnectionBroken:
      return core::troubleWords(core::TransferTrouble::ConnectionBroken);
    case DownloadResult::ConnectFailed:
      return core::troubleWords(core::TransferTrouble::ConnectFailed);
    case DownloadResult::BadName:
    case DownloadResult::NameTaken:
      return "文件名无效"_gbk;
    case DownloadResult::FileFailed:
      return "无法写入文件夹"_gbk;
    case DownloadResult::DiskFull:
      return "磁盘已满"_gbk;
    case DownloadResult::WebPage:
      return "服务器返回了网页而不是图片"_gbk;
    case DownloadResult::TooLarge:
      return "图片太大"_gbk;
    case DownloadResult::BadAddress:
      return "图片地址无效"_gbk;
    case DownloadResult::OutOfMemory:
      return "内存不足"_gbk;
    case DownloadResult::Unexpected:
      return "意外错误"_gbk;
    case DownloadResult::Saved:
    case DownloadResult::Stopped:
    case DownloadResult::Abandoned:
      break;
  }
  return "已停止"_gbk;
}

DownloadReport reportOn(const core::AppState& state,
                        const std::vector<platform::DownloadOutcome>& outcomes, bool stopped) {
  DownloadReport report;
  std::int32_t saved = 0;
  std::int32_t notDownloaded = 0;
  for (std::size_t k = 0; k < outcomes.size(); ++k) {
    const DownloadResult result = outcomes[k].result;
    if (result == DownloadResult::Saved) {
      ++saved;
      continue;
    }
    if (isNotDownloaded(result)) ++notDownloaded;
    const std::int32_t cell = state.downloadQueue[k];
    report.unsavedCells.push_back(cell);
    if (report.unsavedCells.size() > kMostDetailLines) continue;
    // The cell's number as its caption shows it.
    report.details += "("_gbk + wholeNumber(cell) + ")"_gbk +
                      nameInDetails(state.pictureFullUrls[cell - 1]) + "："_gbk +
                      failureReason(outcomes[k]) + attemptsNote(outcomes[k]) + "\n"_gbk;
  }
  if (report.unsavedCells.size() > kMostDetailLines) {
    report.details +=
        "……另有"_gbk +
        wholeNumber(static_cast<std::int64_t>(report.unsavedCells.size() - kMostDetailLines)) +
        "张图片未保存"_gbk;
  } else if (!report.details.empty()) {
    report.details.pop_back();  // the last line's break
  }
  const auto failed = static_cast<std::int32_t>(report.unsavedCells.size()) - notDownloaded;
  report.message = countsMessage(saved, failed, notDownloaded, stopped);
  report.saved = saved;
  if (notDownloaded > 0) {
    report.offer = "继续下载"_gbk;
  } else if (failed > 0) {
    report.offer = "重试失败的图片"_gbk;
  }
  return report;
}

}  // namespace pixvane::download
