/*
 * Tests that owner and album listing pages render so that the client's own patterns read back each
 * entry's address, name and count. This must hold even for names with quotes, slashes, markup,
 * line breaks or non-ASCII text. The pages are read through the page_reading helpers, which cut
 * the entry fragment and apply the patterns. The pager's last-page link, the padding of the entry
 * block and the page-count arithmetic are checked too.
 */
#include "albumd/listing_page.h"

#include <gtest/gtest.h>

#include "albumd/address.h"
#include "patterns/patterns.h"
#include "tests/albumd/page_reading.h"

namespace pixvane::albumd {
namespace {

using patterns::kAlbumCountPatternText;
using patterns::kAlbumUrlPatternText;
using patterns::kNamePatternText;
using patterns::kPictureSrcPatternText;
using testing::announcedPages;
using testing::fragmentOf;
using testing::matchesOf;

// Names that could break the page format if written raw.
std::vector<Text> awkwardNames() {
  // Includes an empty name and a name whose full-width quotes are already in the form that
  // nameValue produces for ASCII quotes.
  return {"Holiday", gbk("风景照片"), "say \"hi\"", "a/div b",      "</DIV>",
          "",        "line\nbreak",   "psrc:\"x",   gbk("＂全角＂")};
}

// Names are expected back as nameValue(name), not raw. Counts are 0, 7, 14 and so on, so any
// misaligned or missing match shows up as a wrong value.
TEST(ListingPageTest, OwnerPageFieldsReadBackWithThePatterns) {
  std::vector<AlbumEntry> albums;
  for (const Text& name : awkwardNames()) {
    albums.push_back(
        AlbumEntry{albumListingAddress("demo", name), name, std::to_string(albums.size() * 7)});
  }
  const Text fragment =
      fragmentOf(renderOwnerPage("demo", albums, Pager{"/demo/album", 0, 1, std::nullopt}));
  const std::vector<std::string> urls = matchesOf(kAlbumUrlPatternText, fragment);
  const std::vector<std::string> names = matchesOf(kNamePatternText, fragment);
  const std::vector<std::string> counts = matchesOf(kAlbumCountPatternText, fragment);
  ASSERT_EQ(urls.size(), albums.size());
  ASSERT_EQ(names.size(), albums.size());
  ASSERT_EQ(counts.size(), albums.size());
  for (std::size_t i = 0; i < albums.size(); ++i) {
    SCOPED_TRACE(albums[i].name);
    EXPECT_EQ(urls[i], albums[i].purl);
    EXPECT_EQ(names[i], nameValue(albums[i].name));
    EXPECT_EQ(counts[i], albums[i].count);
  }
}

TEST(ListingPageTest, AlbumPageFieldsReadBackWithThePatterns) {
  std::vector<PictureEntry> pictures;
  for (const Text& name : awkwardNames()) {
    // Each source is a thumbnail address at a placeholder host and must come back from the pattern
    // verbatim.
    pictures.push_back(PictureEntry{
        pictureAddress("127.0.0.1:1", "demo", "div", name + ".jpg", PictureSize::Thumbnail), name});
  }
  const Text fragment = fragmentOf(
      renderAlbumPage("demo", "div", pictures, Pager{"/demo/album/div", 0, 1, std::nullopt}));
  const std::vector<std::string> sources = matchesOf(kPictureSrcPatternText, fragment);
  const std::vector<std::string> names = matchesOf(kNamePatternText, fragment);
  ASSERT_EQ(sources.size(), pictures.size());
  ASSERT_EQ(names.size(), pictures.size());
  for (std::size_t i = 0; i < pictures.size(); ++i) {
    SCOPED_TRACE(pictures[i].name);
    EXPECT_EQ(sources[i], pictures[i].src);
    EXPECT_EQ(names[i], nameValue(pictures[i].name));
  }
}

// Only the ASCII quote and slash are swapped for their full-width forms; every other byte passes
// through.
TEST(ListingPageTest, NameValuesUseFullWidthFormsForQuoteAndSlash) {
  EXPECT_EQ(nameValue("a\"b/c"), "a" + gbk("＂") + "b" + gbk("／") + "c");
  // The second byte of a two-byte character is never taken for ASCII.
  EXPECT_EQ(nameValue(gbk("风景")), gbk("风景"));
}

// announcedPages reads the page number in the last-page link and adds one. On the last of 3 pages
// there is no such link, so 1 is read. A claimed count replaces the real one: a claim of 0 gives a
// link to page -1, which reads back as 0. The claim of 3,000,000,000 does not fit in 32 bits.
TEST(ListingPageTest, PagerAnnouncesThePageCountOnTheBasePage) {
  const struct {
    std::int64_t pageCount;
    std::int64_t page;
    std::optional<std::int64_t> claimed;
    std::int64_t announced;
  } cases[] = {
      {1, 0, std::nullopt, 1},  // no marker at all
      {3, 0, std::nullopt, 3},
      {13, 0, std::nullopt, 13},
      {3, 1, std::nullopt, 3},
      {3, 2, std::nullopt, 1},  // the last page has no last-page link
      {1, 0, 5, 5},
      {3, 2, 0, 0},
      {1, 0, 3'000'000'000, 3'000'000'000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.pageCount << " pages, page " << c.page);
    const Text page =
        renderOwnerPage("demo", {}, Pager{"/demo/album", c.page, c.pageCount, c.claimed});
    EXPECT_EQ(announcedPages(page), c.announced);
    // Whenever a count other than 1 is announced, or a count is claimed, the page must hold the
    // exact link to the zero-based last page followed by the marker.
    if (c.announced != 1 || c.claimed) {
      const Text link =
          pageAddress("/demo/album", c.announced - 1) + Text(testing::kLastPageMarker);
      EXPECT_NE(page.find(link), Text::npos);
    }
  }
}

// The 200,000 bytes of padding go inside the entry fragment, so the block that the fragment
// pattern cuts grows while its two address matches stay unchanged.
TEST(ListingPageTest, PaddingGrowsTheBlockAndKeepsItsFields) {
  const std::vector<AlbumEntry> albums = {{"/demo/album/a", "a", "1"}, {"/demo/album/b", "b", "2"}};
  const Text page = renderOwnerPage("demo", albums, Pager{"/demo/album", 0, 1, std::nullopt},
                                    PageExtras{200'000});
  EXPECT_GT(page.size(), 200'000u);
  const Text fragment = fragmentOf(page);
  EXPECT_GT(fragment.size(), 200'000u);
  EXPECT_EQ(matchesOf(kAlbumUrlPatternText, fragment),
            (std::vector<std::string>{"/demo/album/a", "/demo/album/b"}));
}

// The count rounds up and is never below one: 0 entries give 1 page, and 45 entries at 20 per page
// give 3.
TEST(ListingPageTest, PageCountForEntries) {
  EXPECT_EQ(pageCountFor(0, 20), 1);
  EXPECT_EQ(pageCountFor(20, 20), 1);
  EXPECT_EQ(pageCountFor(21, 20), 2);
  EXPECT_EQ(pageCountFor(45, 20), 3);
}

}  // namespace
}  // namespace pixvane::albumd
