/*
 * Turns a request's Range and If-Range headers into the one part of a picture to send, and formats
 * HTTP dates. singleRange() reads a single bytes= range. sameVersion() checks If-Range against the
 * answer's own ETag and Last-Modified. partToSend() clips the range to the picture's size or
 * refuses it.
 */
#include "albumd/byte_range.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <ctime>
#include <limits>
#include <optional>

namespace pixvane::albumd {

namespace {

// Marks an open end, and also any position too large for size_t; partToSend() clips it to the last
// byte or, as a start, refuses it with 416.
constexpr std::size_t kOpenEnd = std::numeric_limits<std::size_t>::max();

std::string_view trimmed(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() &&
         std::equal(prefix.begin(), prefix.end(), text.begin(), [](char p, char t) {
           return p == (t >= 'A' && t <= 'Z' ? static_cast<char>(t - 'A' + 'a') : t);
         });
}

// Digits as a byte position; one too large to hold lies beyond every picture.
std::optional<std::size_t> position(std::string_view digits) {
  std::size_t value = 0;
  const char* end = digits.data() + digits.size();
  // from_chars accepts no sign or blank, so " 5" or "+5" fail the stop != end test.
  const auto [stop, error] = std::from_chars(digits.data(), end, value);
  if (digits.empty() || stop != end) return std::nullopt;
  if (error == std::errc::result_out_of_range) return kOpenEnd;
  if (error != std::errc()) return std::nullopt;
  return value;
}

// One range of a "bytes=" value: first-last, first- (to the end), or -count
// (the last count bytes).
struct AskedRange {
  bool suffix = false;
  std::size_t first = 0;  // the count, for a suffix
  std::size_t last = kOpenEnd;
};

std::optional<AskedRange> singleRange(std::string_view value) {
  constexpr std::string_view kUnit = "bytes=";
  if (!startsWithNoCase(value, kUnit)) return std::nullopt;
  const std::string_view bounds = trimmed(value.substr(kUnit.size()));
  const std::size_t dash = bounds.find('-');
  // A comma means several ranges. Refusing them here makes partToSend() answer with the whole
  // picture and 200.
  if (dash == std::string_view::npos || bounds.find(',') != std::string_view::npos) {
    return std::nullopt;
  }
  const std::string_view before = bounds.substr(0, dash);
  const std::string_view after = bounds.substr(dash + 1);
  // An empty start makes a suffix: "bytes=-300" asks for the last 300 bytes.
  if (before.empty()) {
    const std::optional<std::size_t> count = position(after);
    if (!count) return std::nullopt;
    return AskedRange{true, *count, kOpenEnd};
  }
  const std::optional<std::size_t> first = position(before);
  if (!first) return std::nullopt;
  if (after.empty()) return AskedRange{false, *first, kOpenEnd};
  const std::optional<std::size_t> last = position(after);
  // A reversed range such as "bytes=5-2" is unreadable and so gives the whole picture.
  if (!last || *last < *first) return std::nullopt;
  return AskedRange{false, *first, *last};
}

// Whether If-Range names the version at hand. Only a strong tag or the exact
// date can; no If-Range at all asks nothing.
bool sameVersion(std::string_view ifRange, std::string_view etag, std::string_view lastModified) {
  ifRange = trimmed(ifRange);
  if (ifRange.empty()) return true;
  // The answer's etag carries its quotes, so a quoted If-Range is compared with it whole.
  if (ifRange.front() == '"') return ifRange == etag;
  if (ifRange.starts_with("W/")) return false;
  return ifRange == lastModified;
}

}  // namespace

PartToSend partToSend(std::string_view range, std::string_view ifRange, std::size_t size,
                      std::string_view etag, std::string_view lastModified) {
  const std::optional<AskedRange> asked = singleRange(range);
  // No readable range, or another version named, gives 200 with the whole size and no
  // Content-Range.
  if (!asked || !sameVersion(ifRange, etag, lastModified)) return PartToSend{200, 0, size, {}};
  const bool none = size == 0 || (asked->suffix ? asked->first == 0 : asked->first >= size);
  if (none) return PartToSend{416, 0, 0, "bytes */" + std::to_string(size)};
  // Size 1000 with "bytes=-300" gives first 700 and last min(open end, 999) = 999, so length 300
  // and "bytes 700-999/1000". A suffix longer than the picture starts at 0.
  const std::size_t first = asked->suffix ? size - std::min(asked->first, size) : asked->first;
  const std::size_t last = std::min(asked->last, size - 1);
  return PartToSend{
      206, first, last - first + 1,
      "bytes " + std::to_string(first) + "-" + std::to_string(last) + "/" + std::to_string(size)};
}

std::string httpDate(std::chrono::system_clock::time_point time) {
  static constexpr std::array<const char*, 7> kDays = {"Sun", "Mon", "Tue", "Wed",
                                                       "Thu", "Fri", "Sat"};
  static constexpr std::array<const char*, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
  std::tm utc{};
  // gmtime_r fills UTC fields. tm_wday and tm_mon index the name tables, and tm_year counts from
  // 1900.
  gmtime_r(&seconds, &utc);
  char text[32];
  std::snprintf(text, sizeof text, "%s, %02d %s %04d %02d:%02d:%02d GMT",
                kDays[static_cast<std::size_t>(utc.tm_wday)], utc.tm_mday,
                kMonths[static_cast<std::size_t>(utc.tm_mon)], utc.tm_year + 1900, utc.tm_hour,
                utc.tm_min, utc.tm_sec);
  return text;
}

}  // namespace pixvane::albumd
