// The pure rules of the catalogue: page counts from the pager, the records
// of a listing, full-size addresses, and the user name as one path segment.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogue/listing_records.h"
#include "catalogue/paged_listing.h"
#include "catalogue/path_segment.h"
#include "patterns/patterns.h"

namespace pixvane::catalogue {
namespace {

using Fields = std::vector<std::string>;  // a record's texts, in declaration order

// The pager's last-page link ends in this: "\">[尾页]" in code page 936.
const std::string kMarker = "\">[\xCE\xB2\xD2\xB3]";

// One pager text and the page count pageCountOf must return for it; what names the case in the
// failure trace.
struct PageCountCase {
  const char* what;
  std::string page;
  std::int32_t pages;
};

TEST(PageCountOf, ReadsTheLastPageNumberBeforeTheLastMarker) {
  // The count is the number after the last slash before the last marker, plus one: a link to index
  // 12 gives 13. A missing or unreadable number gives 1, -1 and anything lower give 0, and big
  // numbers are capped, with 9999 already expecting exactly kMaxPageCount. Scanning steps by
  // character, so bytes that belong to a two-byte character are never taken for a marker or a
  // slash.
  const PageCountCase cases[] = {
      {"empty page", "", 1},
      {"no marker", "<a href=\"/u/album/index/12\">next</a>", 1},
      {"last page 12", "<a href=\"/u/album/index/12" + kMarker + "</a>", 13},
      {"last page 0", "<a href=\"/u/album/index/0" + kMarker, 1},
      {"last marker counts", "/index/3" + kMarker + " /index/7" + kMarker + " tail", 8},
      {"last slash before the marker counts", "/index/5/x/12" + kMarker + " /99", 13},
      {"no slash before the marker", "12" + kMarker + " /20", 1},
      {"no digit after the slash", "/index/" + kMarker, 1},
      {"letters after the slash", "/index/next" + kMarker, 1},
      {"full-width digits", "/index/\xA3\xB1\xA3\xB2" + kMarker, 13},
      // 0x81 is a lead byte: the quote after it is its second byte, so the
      // later marker does not begin on a character boundary.
      {"marker inside a character", "/4" + kMarker + " /9\x81" + kMarker, 5},
      {"slash inside a character", "/4\x81/9" + kMarker, 5},
      {"minus one", "/index/-1" + kMarker, 0},
      {"below minus one", "/index/-7" + kMarker, 0},
      {"far below", "/index/-99999999999999999999999" + kMarker, 0},
      {"last page at the bound", "/index/9999" + kMarker, kMaxPageCount},
      {"past the bound", "/index/2147483647" + kMarker, kMaxPageCount},
      {"past 64 bits", "/index/99999999999999999999999" + kMarker, kMaxPageCount},
  };
  // SCOPED_TRACE labels any failure with the case's name, because the cases share one EXPECT.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(pageCountOf(c.page), c.pages);
  }
}

// The program's listing patterns, compiled once.
struct ListingPatterns {
  patterns::Pattern url, name, count, source;
  ListingPatterns() {
    patterns::compilePattern(url, patterns::kAlbumUrlPatternText, false);
    patterns::compilePattern(name, patterns::kNamePatternText, false);
    patterns::compilePattern(count, patterns::kAlbumCountPatternText, false);
    patterns::compilePattern(source, patterns::kPictureSrcPatternText, false);
  }
};
// A function-local static compiles the four patterns on first use and keeps them for every later
// test in the binary.
const ListingPatterns& listingPatterns() {
  static const ListingPatterns compiled;
  return compiled;
}

TEST(AlbumRecords, OneRecordPerAddressWithTheFieldsAtItsPlace) {
  const struct {
    const char* what;
    std::string listing;
    std::vector<Fields> albums;
  } cases[] = {
      {"no addresses", R"(pname:"A" pnum:"5")", {}},
      {"whole entries",
       R"(purl:"/o/a" pname:"A" pnum:"5" purl:"/o/b" pname:"B" pnum:"0")",
       {{"http://127.0.0.1:8/o/a", "A", "5"}, {"http://127.0.0.1:8/o/b", "B", "0"}}},
      {"fewer names and counts than addresses",
       R"(purl:"/o/a" pname:"A" pnum:"5" purl:"/o/b" pname:"B" purl:"/o/c")",
       {{"http://127.0.0.1:8/o/a", "A", "5"},
        {"http://127.0.0.1:8/o/b", "B", ""},
        {"http://127.0.0.1:8/o/c", "", ""}}},
      // Fields pair by their place in the listing, not by the entry they sit in.
      {"a count without a name",
       R"(purl:"/o/a" pnum:"5" purl:"/o/b" pname:"B")",
       {{"http://127.0.0.1:8/o/a", "B", "5"}, {"http://127.0.0.1:8/o/b", "", ""}}},
      {"code page 936 bytes as they are",
       "purl:\"/o/\xB7\xE7\" pname:\"\xB7\xE7\" pnum:\"\xD0\xED\"",
       {{"http://127.0.0.1:8/o/\xB7\xE7", "\xB7\xE7", "\xD0\xED"}}},
  };
  const ListingPatterns& p = listingPatterns();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<Fields> albums;
    // The patterns go in as {url, name, count}, the order in which albumRecords receives them.
    for (const AlbumRecord& album :
         albumRecords(c.listing, "127.0.0.1:8", {p.url, p.name, p.count})) {
      albums.push_back({album.url, album.name, album.count});
    }
    EXPECT_EQ(albums, c.albums);
  }
}

// The entry text is name(count) with empty parts kept as they are, and code page 936 bytes pass
// through unchanged.
TEST(AlbumEntryText, IsTheNameAndTheCountInParentheses) {
  const struct {
    AlbumRecord album;
    std::string entry;
  } cases[] = {
      {{"http://h/o/a", "A", "12"}, "A(12)"},
      {{"http://h/o/a", "", "5"}, "(5)"},
      {{"http://h/o/a", "A", ""}, "A()"},
      {{"http://h/o/a", "\xB7\xE7", "\xD0\xED"}, "\xB7\xE7(\xD0\xED)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entry);
    EXPECT_EQ(albumEntryText(c.album), c.entry);
  }
}

// Record i takes the i-th psrc as the thumbnail, fullSizeUrl of that as the full size, and the
// i-th pname. An index past every source yields three empty texts rather than an error.
TEST(PictureRecord, TakesTheThumbnailItsFullSizeAndTheNameAtItsPlace) {
  const std::string listing =
      R"(psrc:"http://img/u/abpic/1.jpg" pname:"one" psrc:"http://img/u/ABPIC/2.jpg")";
  const ListingPatterns& p = listingPatterns();
  const patterns::MatchList sources = patterns::searchAll(p.source, listing);
  const patterns::MatchList names = patterns::searchAll(p.name, listing);
  const struct {
    std::size_t i;
    Fields picture;
  } cases[] = {
      {0, {"http://img/u/abpic/1.jpg", "http://img/u/pic/1.jpg", "one"}},
      {1, {"http://img/u/ABPIC/2.jpg", "http://img/u/pic/2.jpg", ""}},  // no name left
      {2, {"", "", ""}},                                                // past every match
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.i);
    const PictureRecord record = pictureRecord(sources, names, c.i, listing);
    EXPECT_EQ((Fields{record.thumbnailUrl, record.fullUrl, record.name}), c.picture);
  }
}

// Every abpic segment, in any letter case, becomes pic in one pass. The scan steps by code page
// 936 character, so a slash that is the second byte of a two-byte character does not start a
// segment.
TEST(FullSizeUrl, ReplacesEveryAbpicSegmentByCharacter) {
  const struct {
    std::string thumbnail;
    std::string full;
  } cases[] = {
      {"http://h/u/abpic/item/1.jpg", "http://h/u/pic/item/1.jpg"},
      {"http://h/u/ABPIC/item/1.jpg", "http://h/u/pic/item/1.jpg"},
      {"http://h/AbPiC/a/abpic/1.jpg", "http://h/pic/a/pic/1.jpg"},
      {"http://h/u/pic/item/1.jpg", "http://h/u/pic/item/1.jpg"},
      {"/abpic/abpic/", "/pic/abpic/"},          // the replacement is not scanned again
      {"\x81/abpic/1.jpg", "\x81/abpic/1.jpg"},  // the slash is a lead byte's second byte
      {"\xD5\xC5/abpic/\xC8\xFD.jpg", "\xD5\xC5/pic/\xC8\xFD.jpg"},
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.thumbnail);
    EXPECT_EQ(fullSizeUrl(c.thumbnail), c.full);
  }
}

// Everything except unreserved characters, sub-delimiters, ':' and '@' becomes %XX in upper-case
// hex. '/', '?', '#' and '%' are escaped so a user name stays a single path segment, while ".."
// passes through unchanged.
TEST(EncodePathSegment, KeepsTheBytesButNotTheirMeaning) {
  const struct {
    std::string name;
    std::string segment;
  } cases[] = {
      {"alice", "alice"},
      {"a b", "a%20b"},
      {"a/b?c#d%e", "a%2Fb%3Fc%23d%25e"},
      {"..", ".."},
      {"\xD5\xC5\xC8\xFD", "%D5%C5%C8%FD"},
      {std::string("\t\r\n\x7F\x01", 5), "%09%0D%0A%7F%01"},
      {"-._~!$&'()*+,;=:@", "-._~!$&'()*+,;=:@"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(encodePathSegment(c.name), c.segment);
  }
}

}  // namespace
}  // namespace pixvane::catalogue
