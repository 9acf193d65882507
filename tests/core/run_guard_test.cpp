/*
 * Checks that RunGuard admits one run at a time: while a guard from tryEnter lives, runInProgress
 * is set, a second tryEnter fails silently and enterOrRefuse fails with a busy message; leaving
 * the scope clears the flag.
 */
#include "core/run_guard.h"

#include <gtest/gtest.h>

#include "tests/support/gui_test.h"

namespace pixvane::core {
namespace {

using RunGuardTest = testsupport::GuiTest;

TEST_F(RunGuardTest, OneRunAtATime) {
  auto state = allocateState();
  {
    auto first = RunGuard::tryEnter(*state);
    ASSERT_TRUE(first);
    EXPECT_TRUE(state->runInProgress);
    EXPECT_FALSE(RunGuard::tryEnter(*state));
    EXPECT_FALSE(RunGuard::enterOrRefuse(*state));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "程序正忙，请稍后再试。");
    EXPECT_EQ(messages[0].caption, "提示");
    EXPECT_EQ(messages[0].icon, toolkit::Icon::Information);
  }
  EXPECT_FALSE(state->runInProgress);
  EXPECT_TRUE(RunGuard::tryEnter(*state));
}

}  // namespace
}  // namespace pixvane::core
