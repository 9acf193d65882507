/*
 * Turns a listing text into album and picture records by searching it with one pattern per field
 * and pairing the i-th match of each. The address matches decide how many records there are. Names
 * and counts that run short become empty text through listingField.
 */
#include "catalogue/listing_records.h"

namespace pixvane::catalogue {

std::vector<AlbumRecord> albumRecords(std::string_view listing, std::string_view host,
                                      const AlbumPatterns& patterns) {
  const patterns::MatchList urls = patterns::searchAll(patterns.url, listing);
  const patterns::MatchList names = patterns::searchAll(patterns.name, listing);
  const patterns::MatchList counts = patterns::searchAll(patterns.count, listing);
  std::vector<AlbumRecord> albums;
  albums.reserve(urls.size());
  for (std::size_t i = 0; i < urls.size(); ++i) {
    albums.push_back({"http://" + Text(host) + patterns::matchText(urls[i], listing),
                      listingField(names, i, listing), listingField(counts, i, listing)});
  }
  return albums;
}

Text albumEntryText(const AlbumRecord& album) { return album.name + "(" + album.count + ")"; }

Text listingField(const patterns::MatchList& matches, std::size_t i, std::string_view listing) {
  return i < matches.size() ? patterns::matchText(matches[i], listing) : Text();
}

PictureRecord pictureRecord(const patterns::MatchList& sources, const patterns::MatchList& names,
                            std::size_t i, std::string_view listing) {
  Text thumbnail = listingField(sources, i, listing);
  // An empty thumbnail address gives an empty full address.
  Text full = fullSizeUrl(thumbnail);
  return {std::move(thumbnail), std::move(full), listingField(names, i, listing)};
}

Text fullSizeUrl(std::string_view thumbnailUrl) {
  return platform::replaceText(thumbnailUrl, "/abpic/", "/pic/", platform::Case::IgnoreAscii);
}

}  // namespace pixvane::catalogue
