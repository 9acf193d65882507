// The pixvane program started with options, as a shell starts it, without a
// display: each answers on its own and ends without a window.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "core/settings.h"
#include "tests/support/temp_folder.h"

namespace pixvane::app {
namespace {

namespace fs = std::filesystem;

struct Ended {
  int exitCode = -1;
  std::string output;
  std::string errors;
};

std::string readAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Runs the program with `options` and no display of any kind.
Ended run(const std::string& options) {
  const testsupport::TempFolder folder;
  const fs::path output = folder.path() / "output";
  const fs::path errors = folder.path() / "errors";
  const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM '" +
                              std::string(PIXVANE_PROGRAM) + "' " + options + " >'" +
                              output.string() + "' 2>'" + errors.string() + "'";
  const int status = std::system(command.c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, readAll(output), readAll(errors)};
}

TEST(CommandLineTest, VersionAndUnknownOptionsAnswerWithoutADisplay) {
  const struct {
    const char* options;
    int exitCode;
    const char* output;
    const char* errors;
  } cases[] = {
      {"--version", 0, "Pixvane 0.1\n", ""},
      {"--x", 2, "", "pixvane: unknown option '--x'\nTry 'pixvane --help'.\n"},
      {"--version --x", 2, "", "pixvane: unknown option '--x'\nTry 'pixvane --help'.\n"},
      {"-v", 2, "", "pixvane: unknown option '-v'\nTry 'pixvane --help'.\n"},
      {"demo", 2, "", "pixvane: unexpected argument 'demo'\nTry 'pixvane --help'.\n"},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(t.options);
    const Ended ended = run(t.options);
    EXPECT_EQ(ended.exitCode, t.exitCode);
    EXPECT_EQ(ended.output, t.output);
    EXPECT_EQ(ended.errors, t.errors);
  }
}

// The usage says what the program does, its settings with their defaults
// and the keys that stop a download.
TEST(CommandLineTest, HelpPrintsTheUsageWithoutADisplay) {
  const Ended ended = run("--help");
  EXPECT_EQ(ended.exitCode, 0);
  EXPECT_EQ(ended.errors, "");
  EXPECT_TRUE(ended.output.starts_with("Usage: pixvane [--help | --version]\n")) << ended.output;
  for (const core::Setting& setting : core::allSettings()) {
    const std::string entry = "  " + std::string(setting.variable);
    const std::string fallback = "(default: " + std::string(setting.builtDefault) + ")";
    EXPECT_NE(ended.output.find(entry), std::string::npos) << setting.variable;
    EXPECT_NE(ended.output.find(fallback, ended.output.find(entry)), std::string::npos)
        << setting.variable;
  }
  for (const char* words : {"saves the checked pictures", "Esc ", "停止下载", "继续下载"}) {
    EXPECT_NE(ended.output.find(words), std::string::npos) << words;
  }
  EXPECT_EQ(run("--version --help").output, ended.output);
}

}  // namespace
}  // namespace pixvane::app
