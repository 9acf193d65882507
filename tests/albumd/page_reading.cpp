/*
 * Helpers that read rendered pages the way the client does. Patterns are compiled from their text
 * and every match's text is collected. The entry fragment is the first match of the fragment
 * pattern. The announced page count is parsed from the number in front of the last occurrence of
 * the last-page marker.
 */
#include "tests/albumd/page_reading.h"

#include "patterns/patterns.h"

namespace pixvane::albumd::testing {

std::vector<std::string> matchesOf(std::string_view patternText, std::string_view text) {
  patterns::Pattern pattern;
  patterns::compilePattern(pattern, patternText, false);
  std::vector<std::string> values;
  for (const patterns::Match& match : patterns::searchAll(pattern, text)) {
    values.push_back(patterns::matchText(match, text));
  }
  return values;
}

std::string fragmentOf(std::string_view page) {
  // Only the first fragment is used. A page with none gives an empty string, on which every later
  // pattern finds nothing.
  const std::vector<std::string> fragments = matchesOf(patterns::kFragmentPatternText, page);
  return fragments.empty() ? std::string() : fragments.front();
}

// Takes the last marker, then the nearest '/' before it, and reads an optional '-' and the digits
// after it. The link names the zero-based last page, so one is added: "/2" followed by the marker
// gives 3, and "/-1" gives 0. A page with no marker, or no '/' before it, counts as one page.
std::int64_t announcedPages(std::string_view page) {
  const std::size_t marker = page.rfind(kLastPageMarker);
  if (marker == std::string_view::npos) return 1;
  const std::size_t slash = page.rfind('/', marker);
  if (slash == std::string_view::npos) return 1;
  std::size_t at = slash + 1;
  const bool negative = at < page.size() && page[at] == '-';
  if (negative) ++at;
  std::int64_t number = 0;
  for (; at < page.size() && page[at] >= '0' && page[at] <= '9'; ++at) {
    number = number * 10 + (page[at] - '0');
  }
  return (negative ? -number : number) + 1;
}

}  // namespace pixvane::albumd::testing
