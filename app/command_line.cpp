/*
 * Decides what pixvane does from its arguments alone, so nothing here needs a display. No
 * arguments opens the window. Any argument other than --help or --version is a usage error with
 * exit code 2 and a hint on standard error. Otherwise the help text or the version goes to
 * standard output, and help wins when both are given. The help text lists every environment
 * setting from core::allSettings with its built-in default.
 */
#include "app/command_line.h"

#include <algorithm>

#include "core/settings.h"

namespace pixvane::app {
namespace {

// 2 is the usual exit code for misuse of the command line.
constexpr int kUsageError = 2;
constexpr const char* kHint = "Try 'pixvane --help'.\n";

std::string usageText() {
  std::string text =
      "Usage: pixvane [--help | --version]\n"
      "\n"
      "Lists a photo-album owner's albums, shows an album as a grid of thumbnails\n"
      "with a check box under each, and saves the checked pictures, or all of\n"
      "them, at full size into a folder you pick, ten downloads at a time.\n"
      "Without options it opens its window.\n"
      "\n"
      "Options:\n"
      "  --help     print this help and end\n"
      "  --version  print the version and end\n"
      "\n"
      "Environment:\n";
  for (const core::Setting& setting : core::allSettings()) {
    std::string line = "  " + std::string(setting.variable);
    // Pads the line to 22 columns, so meanings and their default lines start in one column; resize
    // also cuts a longer line to 22.
    line.resize(22, ' ');
    text += line + setting.meaning + "\n" + std::string(22, ' ') +
            "(default: " + setting.builtDefault + ")\n";
  }
  text +=
      "\n"
      "Keys and menus:\n"
      "  Enter        in the user name box: list the owner's albums\n"
      "  right click  on the grid: 重新载入, 全选, 全不选, 反选, 刷新, 停止下载\n"
      "  Esc          stop the listing in progress; stop the download in\n"
      "               progress as 停止下载 does, and 继续下载 in its closing\n"
      "               message saves the rest\n"
      "  closing the window during a download asks first (停止并退出 or 继续下载)\n";
  return text;
}

CommandLineAnswer usageError(const std::string& problem) {
  return {.exitCode = kUsageError, .errors = "pixvane: " + problem + "\n" + kHint};
}

}  // namespace

CommandLineAnswer answerCommandLine(const std::vector<std::string>& arguments) {
  if (arguments.empty()) return {.openWindow = true};
  // Every argument is checked before either option acts, so "--help foo" prints only the error for
  // foo. The first bad argument is the one reported.
  for (const std::string& argument : arguments) {
    if (argument == "--help" || argument == "--version") continue;
    if (argument.starts_with('-')) return usageError("unknown option '" + argument + "'");
    return usageError("unexpected argument '" + argument + "'");
  }
  // Help wins regardless of order, and repeated options are accepted.
  const bool help = std::find(arguments.begin(), arguments.end(), "--help") != arguments.end();
  if (help) return {.output = usageText()};
  return {.output = std::string("Pixvane ") + PIXVANE_VERSION + "\n"};
}

}  // namespace pixvane::app
