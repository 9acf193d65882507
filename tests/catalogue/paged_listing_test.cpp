// A whole listing's bounds, on the real page workers against a loopback
// listing server.

#include "catalogue/paged_listing.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/catalogue/catalogue_window_test.h"
#include "tests/catalogue/listing_server.h"

namespace pixvane::catalogue::testing {
namespace {

// Past its bytes a listing reads no page more and keeps none that crossed
// the bound: it ends as if the remaining pages had failed.
TEST_F(CatalogueWindowTest, AListingPastItsBytesEndsAsIfTheRestHadFailed) {
  ListingServer server;
  const std::string filler(100000, ' ');
  server.set("/o/album", listingPage(29, "") + filler);
  for (int page = 0; page < 30; ++page) {
    server.set("/o/album/index/" + std::to_string(page),
               listingPage(29, albumEntry("/o/" + std::to_string(page), "A", "1")) + filler);
  }
  ListingRun run = prepareListing(*state, "http://" + server.host() + "/o/album");
  ASSERT_EQ(state->pageCount, 30);
  // The first page and four more fit; a fifth would cross the bound.
  run.mostBytes = 5 * static_cast<std::int64_t>(filler.size() + 200);

  fetchListingPages(*state, controls, run);

  std::size_t pages = 0;
  for (std::size_t at = state->listingText.find("purl"); at != std::string::npos;
       at = state->listingText.find("purl", at + 1)) {
    ++pages;
  }
  EXPECT_EQ(pages, 4u);
  // The ten workers' pages in flight when it filled, and none after.
  EXPECT_LE(server.targets().size(), 1u + 4u + 10u);
}

}  // namespace
}  // namespace pixvane::catalogue::testing
