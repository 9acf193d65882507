#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "tests/toolkit/toolkit_fixture.h"

namespace pixvane::toolkit {
namespace {

using LoadTest = ToolkitTest;

ControlDescription& named(WindowLayout& window, std::string_view name) {
  for (ControlDescription& control : window.controls) {
    if (control.name == name) return control;
  }
  throw std::logic_error("no control " + std::string(name));
}

// A layout that names a control it does not have loads nothing at all, so
// that no handler can meet a half-built window.
TEST_F(LoadTest, ALayoutNamingAnUnknownControlLoadsNothing) {
  struct Case {
    const char* what;
    void (*spoil)(WindowLayout&);
    std::vector<std::string> named;  // in the one problem reported
  };
  const Case cases[] = {
      {"unknown parent",
       [](WindowLayout& w) { named(w, "Cell").parent = "Nowhere"; },
       {"Cell", "Nowhere"}},
      {"parent named after its child",
       [](WindowLayout& w) { named(w, "Group").parent = "Page"; },
       {"Group", "Page"}},
      {"binding of an unknown control",
       [](WindowLayout& w) {
         w.bindings.push_back({"Ghost", EventKind::Clicked, {}});
       },
       {"Ghost"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    raised.clear();
    WindowLayout window = layout();
    c.spoil(window);
    const std::vector<std::string> problems = loadMainWindow(window);
    ASSERT_EQ(problems.size(), 1u);
    for (const std::string& name : c.named) {
      EXPECT_NE(problems[0].find(name), std::string::npos) << problems[0];
    }
    for (const ControlDescription& control : window.controls) {
      EXPECT_FALSE(findControl(control.name)) << control.name;
    }
    EXPECT_TRUE(raised.empty());  // not even Created
  }
}

}  // namespace
}  // namespace pixvane::toolkit
