#include "platform/retry_loop.h"

#include <gtest/gtest.h>

namespace pixvane::platform {
namespace {

// A host that refused every attempt at one transfer is not asked again in
// the same run; another host, or another run, still is.
TEST(RetryLoop, AHostThatRefusedEveryAttemptIsGoneForTheRun) {
  GoneHosts run;
  int asked = 0;
  const auto refused = [&asked] {
    ++asked;
    return AttemptReport{TransferFault::Refused, 0, std::nullopt};
  };
  const RetryPlan plan{2, &run, std::nullopt, {}};
  const RetryOutcome first = retryTransfer("dead:80", plan, refused);
  EXPECT_EQ(first.attempts, 2);
  EXPECT_FALSE(first.hostGone);
  EXPECT_TRUE(run.contains("dead:80"));

  const RetryOutcome second = retryTransfer("dead:80", plan, refused);
  EXPECT_TRUE(second.hostGone);
  EXPECT_EQ(second.attempts, 0);
  EXPECT_EQ(asked, 2);

  GoneHosts nextRun;
  EXPECT_EQ(retryTransfer("dead:80", {1, &nextRun, std::nullopt, {}}, refused).attempts, 1);
  EXPECT_EQ(retryTransfer("other:80", {1, &run, std::nullopt, {}}, refused).attempts, 1);
  // One answer among the attempts shows the host is there.
  GoneHosts answered;
  int round = 0;
  retryTransfer("flaky:80", {2, &answered, std::nullopt, {}}, [&round] {
    return AttemptReport{++round == 1 ? TransferFault::Broken : TransferFault::Refused, 0, {}};
  });
  EXPECT_FALSE(answered.contains("flaky:80"));
}

}  // namespace
}  // namespace pixvane::platform
