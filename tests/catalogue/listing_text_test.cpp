// The pure rules of the catalogue: page counts from the pager, full-size
// addresses, and the user name as one path segment.

#include <gtest/gtest.h>

#include <string>

#include "catalogue/paged_listing.h"
#include "catalogue/path_segment.h"
#include "catalogue/picture_list.h"

namespace pixvane::catalogue {
namespace {

// The pager's last-page link ends in this: "\">[尾页]" in code page 936.
const std::string kMarker = "\">[\xCE\xB2\xD2\xB3]";

struct PageCountCase {
  const char* what;
  std::string page;
  std::int32_t pages;
};

TEST(PageCountOf, ReadsTheLastPageNumberBeforeTheLastMarker) {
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
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(pageCountOf(c.page), c.pages);
  }
}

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
