/*
 * Checks the report built after a download. reportOn takes the state's picture addresses and
 * download queue, with one outcome per queued picture, and gives the summary message, the unsaved
 * cells and a details text with one line per unsaved picture. The tests pin the limits of the
 * details: how many lines they hold, how long each line may be, and that a picture's name cannot
 * add lines.
 */
#include "download/download_report.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/encoding.h"

namespace pixvane::download {
namespace {

using platform::DownloadOutcome;
using platform::DownloadResult;

// A hundred thousand failures would take the details box seconds to lay out.
TEST(DownloadReportTest, DetailsStopAtAThousandLinesAndCountTheRest) {
  const auto state = core::allocateState();
  std::vector<DownloadOutcome> outcomes;
  // 1003 pictures with only picture 2 saved give 1002 failures, two more than the details show.
  for (int n = 1; n <= 1003; ++n) {
    state->pictureFullUrls.push_back("http://h/" + std::to_string(n) + ".jpg");
    state->downloadQueue.push_back(n);
    outcomes.push_back(n == 2 ? DownloadOutcome{DownloadResult::Saved}
                              : DownloadOutcome{DownloadResult::ServerFailed, 404});
  }

  const DownloadReport report = reportOn(*state, outcomes, false);

  EXPECT_EQ(platform::utf8FromText(report.message), "已成功下载1张图片，1002张图片下载失败。");
  EXPECT_EQ(report.unsavedCells.size(), 1002u);
  const std::string details = platform::utf8FromText(report.details);
  // The first two lines skip picture 2, which was saved; each line is numbered by the picture's
  // position in the queue.
  EXPECT_EQ(details.substr(0, details.find('\n', details.find('\n') + 1)),
            "(1)1.jpg：服务器返回404\n(3)3.jpg：服务器返回404");
  EXPECT_EQ(details.substr(details.rfind('\n') + 1), "……另有2张图片未保存");
  // 1000 newlines mean 1001 lines: 1000 failures, then the line counting the other 2 (1002 −
  // 1000).
  EXPECT_EQ(std::count(details.begin(), details.end(), '\n'), 1000);
}

// Each line of the details is one line of at most 300 characters, whatever
// the server named its pictures.
TEST(DownloadReportTest, EachDetailsLineIsOneShortLine) {
  const auto state = core::allocateState();
  // The name imitates a details line after a line separator; the expected first line shows the
  // separator as an underscore, so the fake entry stays inside line one.
  const std::string forged = "x\u2028(99)fake.jpg\uFF1A\u670D\u52A1\u5668\u8FD4\u56DE404";
  state->pictureFullUrls = {platform::textFromUtf8("http://h/" + forged),
                            "http://h/" + std::string(20000, 'n') + ".jpg"};
  state->downloadQueue = {1, 2};
  const DownloadReport report = reportOn(
      *state, {{DownloadResult::ConnectionBroken}, {DownloadResult::ServerFailed, 503, 4}}, false);
  const std::string details = platform::utf8FromText(report.details);
  ASSERT_EQ(std::count(details.begin(), details.end(), '\n'), 1);
  EXPECT_EQ(details.substr(0, details.find('\n')), "(1)x_(99)fake.jpg：服务器返回404：连接被断开");
  const std::string second = details.substr(details.find('\n') + 1);
  // The 20000-character name is cut to 260 characters and an ellipsis, and the third outcome
  // field, 4, shows up as the attempt count.
  EXPECT_EQ(second, "(2)" + std::string(260, 'n') + "…：服务器返回503（已尝试4次）");
  // Counts the bytes that are not UTF-8 continuation bytes, that is characters, so the limit is in
  // characters, not bytes.
  EXPECT_LE(std::count_if(second.begin(), second.end(),
                          [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }),
            300);
}

}  // namespace
}  // namespace pixvane::download
