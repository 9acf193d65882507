#pragma once
// The service's command line.

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "albumd/album_server.h"

namespace pixvane::albumd {

struct Options {
  std::filesystem::path root;  // empty: no folder tree
  Text owner = "demo";         // the generated owner's name
  std::vector<std::size_t> generatedAlbums;
  bool oddNames = false;
  ServerOptions server;
  bool help = false;
};

struct ParsedOptions {
  Options options;
  std::string error;  // empty when the command line was understood
};

// `arguments` without the program's name; "--name value" and "--name=value".
ParsedOptions parseOptions(const std::vector<std::string>& arguments);

std::string usageText();

}  // namespace pixvane::albumd
