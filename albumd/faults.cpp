#include "albumd/faults.h"

#include <charconv>

namespace pixvane::albumd {

std::optional<PageSelector> PageSelector::parse(std::string_view text) {
  PageSelector selector;
  if (text == "base") return selector;
  if (!text.empty() && text.front() == '/') {
    selector.kind_ = Kind::Path;
    selector.path_ = Text(text);
    return selector;
  }
  const auto [end, error] =
      std::from_chars(text.data(), text.data() + text.size(), selector.number_);
  if (text.empty() || error != std::errc() || end != text.data() + text.size() ||
      selector.number_ < 0) {
    return std::nullopt;
  }
  selector.kind_ = Kind::Number;
  return selector;
}

bool PageSelector::matches(std::string_view path, std::optional<std::int64_t> page) const {
  switch (kind_) {
    case Kind::Base:
      return !page;
    case Kind::Number:
      return page == number_;
    case Kind::Path:
      return path == path_;
  }
  return false;
}

bool pictureFails(std::string_view path, double rate, std::uint64_t seed) {
  if (rate <= 0) return false;
  // FNV-1a over the path, then a splitmix64 finish with the seed.
  std::uint64_t hash = 0xcbf29ce484222325ULL;
  for (const char c : path) {
    hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3ULL;
  }
  hash ^= seed + 0x9e3779b97f4a7c15ULL;
  hash = (hash ^ (hash >> 30)) * 0xbf58476d1ce4e5b9ULL;
  hash = (hash ^ (hash >> 27)) * 0x94d049bb133111ebULL;
  hash ^= hash >> 31;
  return static_cast<double>(hash >> 11) / static_cast<double>(1ULL << 53) < rate;
}

}  // namespace pixvane::albumd
