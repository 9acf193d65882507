// The road from listing pages to the records of the album list (address,
// name and count of each album) and of the picture list (thumbnail and
// full-size address and name), through the catalogue's own record rules.

#include "catalogue/listing_records.h"

#include "platform/text.h"
#include "tests/fuzz/listing_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pixvane;
  const auto& compiled = fuzz::listingPatterns();
  const platform::Text listing = fuzz::listingOf(fuzz::bytesOf(data, size));
  const auto albums = catalogue::albumRecords(
      listing, "127.0.0.1:8", {compiled.albumUrl, compiled.name, compiled.albumCount});
  for (const catalogue::AlbumRecord& album : albums) {
    fuzz::require(album.url.starts_with("http://127.0.0.1:8"));
    fuzz::require(catalogue::albumEntryText(album).size() ==
                  album.name.size() + album.count.size() + 2);
  }
  const patterns::MatchList sources = patterns::searchAll(compiled.pictureSrc, listing);
  const patterns::MatchList names = patterns::searchAll(compiled.name, listing);
  for (std::size_t i = 0; i < sources.size(); ++i) {
    const catalogue::PictureRecord picture = catalogue::pictureRecord(sources, names, i, listing);
    // "/abpic/" only ever becomes the shorter "/pic/".
    fuzz::require(picture.fullUrl.size() <= picture.thumbnailUrl.size());
  }
  return 0;
}
