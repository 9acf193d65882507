#pragma once

#include <cstddef>
#include <string_view>

#include "catalogue/patterns/patterns.h"

namespace pixvane::catalogue {

// Field i of a listing's entries. The service is trusted for one field of
// each kind per entry, but a listing that carries fewer gives the empty text
// for the entries without one rather than reading past the matches. Pure.
inline Text listingField(const MatchList& matches, std::size_t i, std::string_view listing) {
  return i < matches.size() ? matchText(matches[i], listing) : Text();
}

}  // namespace pixvane::catalogue
