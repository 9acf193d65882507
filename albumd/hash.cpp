#include "albumd/hash.h"

#include <cstdio>

namespace pixvane::albumd {

std::uint64_t hashBytes(std::string_view bytes, std::uint64_t seed) {
  // FNV-1a over the bytes, then a splitmix64 finish with the seed.
  std::uint64_t hash = 0xcbf29ce484222325ULL;
  for (const char c : bytes) {
    hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3ULL;
  }
  hash ^= seed + 0x9e3779b97f4a7c15ULL;
  hash = (hash ^ (hash >> 30)) * 0xbf58476d1ce4e5b9ULL;
  hash = (hash ^ (hash >> 27)) * 0x94d049bb133111ebULL;
  return hash ^ (hash >> 31);
}

std::string versionTag(std::string_view named, std::size_t size) {
  char tag[40];
  std::snprintf(tag, sizeof tag, "%016llx-%zx", static_cast<unsigned long long>(hashBytes(named)),
                size);
  return tag;
}

}  // namespace pixvane::albumd
