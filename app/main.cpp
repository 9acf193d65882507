// Pixvane: lists a photo-album owner's albums, shows an album as a grid of
// thumbnails and saves the chosen pictures at full size.

#include <cstdio>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/main_window.h"
#include "core/app_state.h"
#include "toolkit/toolkit.h"

int main(int argc, char** argv) {
  using namespace pixvane;
  const app::CommandLineAnswer answer =
      app::answerCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  if (!answer.openWindow) {
    std::fputs(answer.output.c_str(), stdout);
    std::fputs(answer.errors.c_str(), stderr);
    return answer.exitCode;
  }
  toolkit::startRunTime();
  std::unique_ptr<core::AppState> state = core::allocateState();
  toolkit::atRunTimeEnd([&state] {
    // Workers of a download may still read the state when the window goes;
    // the process ends right after, so it keeps the state then.
    if (!state->runInProgress) core::releaseState(state);
  });
  const std::vector<std::string> problems = app::openMainWindow(*state);
  for (const std::string& problem : problems)
    std::fprintf(stderr, "pixvane: %s\n", problem.c_str());
  if (!problems.empty()) return 1;
  toolkit::runEventLoop();
  return 0;
}
