#pragma once
// The records that a listing text holds: the rules of the catalogue, apart
// from the commands that fetch listings and fill the window. Pure.

#include <cstddef>
#include <string_view>
#include <vector>

#include "patterns/patterns.h"
#include "platform/text.h"

namespace pixvane::catalogue {

using platform::Text;

struct AlbumRecord {
  Text url;    // "http://" + host + the entry's purl
  Text name;   // empty when the listing has fewer names than addresses
  Text count;  // the pnum text as written; empty when missing
};

struct AlbumPatterns {
  const patterns::Pattern& url;
  const patterns::Pattern& name;
  const patterns::Pattern& count;
};

// One record per album address in the listing, in listing order.
std::vector<AlbumRecord> albumRecords(std::string_view listing, std::string_view host,
                                      const AlbumPatterns& patterns);

// The album list's entry for a record: its name and its count in parentheses.
Text albumEntryText(const AlbumRecord& album);

// Field i of a listing's entries. The service is trusted for one field of
// each kind per entry, but a listing that carries fewer gives the empty text
// for the entries without one rather than reading past the matches.
Text listingField(const patterns::MatchList& matches, std::size_t i, std::string_view listing);

struct PictureRecord {
  Text thumbnailUrl;
  Text fullUrl;
  Text name;
};

// Picture i of a listing from its psrc and pname matches.
PictureRecord pictureRecord(const patterns::MatchList& sources, const patterns::MatchList& names,
                            std::size_t i, std::string_view listing);

// The full-size address of a thumbnail address: every "/abpic/" (ASCII case
// ignored, by character) becomes "/pic/".
Text fullSizeUrl(std::string_view thumbnailUrl);

}  // namespace pixvane::catalogue
