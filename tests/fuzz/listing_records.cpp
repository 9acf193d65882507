// The road from listing pages to the records of the album list (address,
// name and count of each album: catalogue/album_list.cpp) and of the picture
// list (thumbnail and full-size address and name: catalogue/picture_list.cpp).

#include <vector>

#include "catalogue/listing_field.h"
#include "catalogue/picture_list.h"
#include "tests/fuzz/listing_input.h"

namespace {

using pixvane::catalogue::listingField;
using pixvane::patterns::MatchList;
using pixvane::catalogue::matchText;
using pixvane::catalogue::Text;

void albumRecords(const MatchList& urls, const MatchList& names, const MatchList& counts,
                  const Text& listing) {
  std::vector<Text> entries;
  std::vector<std::int64_t> pictureCounts;
  for (std::size_t i = 0; i < urls.size(); ++i) {
    const Text url = "http://hi.baidu.com" + matchText(urls[i], listing);
    const Text count = listingField(counts, i, listing);
    entries.push_back(url + " " + listingField(names, i, listing) + "(" + count + ")");
    pictureCounts.push_back(pixvane::platform::integerValue(count));
  }
}

void pictureRecords(const MatchList& sources, const MatchList& names, const Text& listing) {
  std::vector<Text> thumbnails, fullSizes, pictureNames;
  for (std::size_t i = 0; i < sources.size(); ++i) {
    thumbnails.push_back(matchText(sources[i], listing));
    fullSizes.push_back(pixvane::catalogue::fullSizeUrl(thumbnails.back()));
    pictureNames.push_back(listingField(names, i, listing));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pixvane;
  const auto& compiled = fuzz::listingPatterns();
  const Text listing = fuzz::listingOf(fuzz::bytesOf(data, size));
  const MatchList names = patterns::searchAll(compiled.name, listing);
  albumRecords(patterns::searchAll(compiled.albumUrl, listing), names,
               patterns::searchAll(compiled.albumCount, listing), listing);
  pictureRecords(patterns::searchAll(compiled.pictureSrc, listing), names, listing);
  return 0;
}
