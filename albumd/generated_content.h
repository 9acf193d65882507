#pragma once
// Owners made up by the service: the demo owner that a fresh machine shows,
// and owners with albums of a given size for benchmarks.

#include <cstddef>
#include <vector>

#include "albumd/content.h"

namespace pixvane::albumd {

// A few albums of numbered pictures: "holiday" (45 pictures, several listing
// pages), "small" (6), "风景" (12, a Chinese name and address) and "empty".
Owner demoOwner(const Text& name, bool oddNames);

// One album per entry of `albumSizes`, of that many pictures of realistic size
// (thumbnails about 6 KB, full size about 150 KB). A few painted pictures are
// shared by all; each picture's bytes carry its number, so no two are equal.
Owner generatedOwner(const Text& name, const std::vector<std::size_t>& albumSizes, bool oddNames);

// The file name of picture `number`: its number, zero-padded to `digits`, and
// ".jpg"; with `oddNames` one of a cycle of awkward names (spaces, several dots,
// no extension, repeated names, Chinese, capitals).
Text pictureFileName(std::size_t number, std::size_t digits, bool oddNames);

}  // namespace pixvane::albumd
