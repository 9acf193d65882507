#pragma once
// Faults on purpose, for tests of the client: which listing pages fail or
// stall, and which picture addresses a fault hits. Pure, but for the record
// of first answers.

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>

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

enum class PictureFault : std::uint64_t {
  Fail,       // every answer fails
  PushBack,   // the first answer says "busy, come back later"
  BreakBody,  // the first answer breaks off half-way
};

// Whether `fault` hits the picture at `path`: a hash of `seed`, the fault and
// the path, so that one address always answers the same way, about `rate` of
// the addresses are hit, and each fault hits a share of its own.
bool faultHits(PictureFault fault, std::string_view path, double rate, std::uint64_t seed);

// The addresses that have had their first answer from a fault. Any thread.
class FirstAnswers {
 public:
  // True for the first call with `path`, false for every later one.
  bool first(std::string_view path);

 private:
  std::mutex lock_;
  std::unordered_set<std::string> answered_;  // guarded by lock_
};

}  // namespace pixvane::albumd
