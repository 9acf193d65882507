#pragma once
// Reads the service's pages the way the client does: with the listing
// patterns, and the page count from the last-page marker.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pixvane::albumd::testing {

// Every match of the pattern text over `text`.
std::vector<std::string> matchesOf(std::string_view patternText, std::string_view text);

// The page's entry block, as the fragment pattern cuts it; empty when none.
std::string fragmentOf(std::string_view page);

// The number of pages that the last-page marker announces; 1 without one.
std::int64_t announcedPages(std::string_view page);

inline constexpr std::string_view kLastPageMarker = "\x22\x3E\x5B\xCE\xB2\xD2\xB3\x5D";

}  // namespace pixvane::albumd::testing
