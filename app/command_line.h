#pragma once
// What pixvane does with its arguments, decided before any window exists,
// so that none of it needs a display.

#include <string>
#include <vector>

namespace pixvane::app {

struct CommandLineAnswer {
  bool openWindow = false;  // no arguments: the window opens
  int exitCode = 0;         // otherwise the program ends with this code
  std::string output{};     // for standard output
  std::string errors{};     // for standard error
};

// `arguments` without the program's name.
CommandLineAnswer answerCommandLine(const std::vector<std::string>& arguments);

}  // namespace pixvane::app
