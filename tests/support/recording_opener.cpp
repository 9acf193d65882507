#include "tests/support/recording_opener.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

namespace pixvane::testsupport {
namespace {

namespace fs = std::filesystem;

// Written before the variable is set, so that the variable names a script
// that is already in place.
std::string writeScript(const fs::path& folder) {
  const fs::path script = folder / "opener.sh";
  const fs::path record = folder / "argument";
  // The record appears whole, under its name, or not at all.
  std::ofstream(script) << "#!/bin/sh\nprintf '%s' \"$1\" > '" << record.string()
                        << ".part' && mv '" << record.string() << ".part' '" << record.string()
                        << "'\n";
  fs::permissions(script, fs::perms::owner_all);
  return script.string();
}

}  // namespace

RecordingOpener::RecordingOpener()
    : variable_("PIXVANE_BROWSER", writeScript(folder_.path()).c_str()) {}

std::optional<std::string> RecordingOpener::argument() const {
  const fs::path record = folder_.path() / "argument";
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!fs::exists(record)) {
    if (std::chrono::steady_clock::now() > giveUp) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  std::ifstream in(record, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace pixvane::testsupport
