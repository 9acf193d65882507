#pragma once
// A real small program in place of the desktop's opener: while this lives,
// PIXVANE_BROWSER names a script that writes the argument it was started with
// into a file of its own.

#include <optional>
#include <string>

#include "tests/support/scoped_variable.h"
#include "tests/support/temp_folder.h"

namespace pixvane::testsupport {

class RecordingOpener {
 public:
  RecordingOpener();

  // The argument of the script's start (UTF-8), once it has been written;
  // nothing when the script has not run within a few seconds. The program
  // starts it without waiting for it.
  std::optional<std::string> argument() const;

 private:
  TempFolder folder_;
  ScopedVariable variable_;
};

}  // namespace pixvane::testsupport
