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
  EXPECT_EQ(details.substr(0, details.find('\n', details.find('\n') + 1)),
            "(1)1.jpg：服务器返回404\n(3)3.jpg：服务器返回404");
  EXPECT_EQ(details.substr(details.rfind('\n') + 1), "……另有2张图片未保存");
  EXPECT_EQ(std::count(details.begin(), details.end(), '\n'), 1000);
}

}  // namespace
}  // namespace pixvane::download
