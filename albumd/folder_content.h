#pragma once
// Owners read from a folder tree: <root>/<owner>/<album>/<picture files>.
// The tree is read once at start; picture files are read as each request is
// answered, and thumbnails are made from them on first request and kept.

#include <filesystem>
#include <string>
#include <vector>

#include "albumd/content.h"

namespace pixvane::albumd {

struct FolderContent {
  std::vector<Owner> owners;
  std::string error;                 // the root could not be read
  std::vector<std::string> skipped;  // entries left out, with the reason
};

// Owners, albums and pictures in name order; hidden entries (a leading ".")
// and symbolic links are left out, and so are names that cannot be shown in
// code page 936 or cannot be an owner or an album (see reservedSegment()).
// Pictures are read only as regular files reached through no link, so a link
// put into the tree later is not followed out of the root either.
FolderContent loadFolderTree(const std::filesystem::path& root);

}  // namespace pixvane::albumd
