#pragma once
// Faults on purpose, for tests of the client: which listing pages fail or
// stall, and which picture addresses fail. Pure.

#include <cstdint>
#include <optional>
#include <string_view>

#include "albumd/gbk.h"

namespace pixvane::albumd {

// Which listing pages a fault hits, written as "base" (the base address of
// every series), a page number n (the /index/n page of every series), or a
// request path that begins with "/" (that address alone).
class PageSelector {
 public:
  static std::optional<PageSelector> parse(std::string_view text);
  // `page` is none for a base address.
  bool matches(std::string_view path, std::optional<std::int64_t> page) const;

 private:
  enum class Kind { Base, Number, Path };
  Kind kind_ = Kind::Base;
  std::int64_t number_ = 0;
  Text path_;
};

// Whether the picture at `path` fails: a hash of `seed` and the path, so one
// address always answers the same way and about `rate` of them fail.
bool pictureFails(std::string_view path, double rate, std::uint64_t seed);

}  // namespace pixvane::albumd
