/*
 * Turns a selector text into a PageSelector, then tests each listing request against it. It also
 * decides from a seeded hash whether a picture fault hits an address, and records under a lock
 * which addresses have had their first answer.
 */
#include "albumd/faults.h"

#include <charconv>

#include "albumd/hash.h"

namespace pixvane::albumd {

std::optional<PageSelector> PageSelector::parse(std::string_view text) {
  PageSelector selector;
  if (text == "base") return selector;
  if (!text.empty() && text.front() == '/') {
    selector.kind_ = Kind::Path;
    selector.path_ = Text(text);
    return selector;
  }
  // A number is accepted only when the whole text is digits: "12" gives page 12, while "", "12a"
  // and "-3" give none.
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

bool faultHits(PictureFault fault, std::string_view path, double rate, std::uint64_t seed) {
  if (rate <= 0) return false;
  // Each fault its own stream of seeds; failures keep the plain seed.
  const std::uint64_t hash = hashBytes(path, seed ^ (static_cast<std::uint64_t>(fault) << 32));
  // The top 53 bits become a fraction in [0, 1): a rate of 0.25 hits addresses whose fraction is
  // below 0.25, and a rate of 1 or more hits all.
  return static_cast<double>(hash >> 11) / static_cast<double>(1ULL << 53) < rate;
}

bool FirstAnswers::first(std::string_view path) {
  const std::lock_guard lock(lock_);
  // emplace tells whether the path was newly added.
  return answered_.emplace(path).second;
}

}  // namespace pixvane::albumd
