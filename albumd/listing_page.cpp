/*
 * Renders the GBK listing pages as HTML text. Each page has a title, an optional pager, then a
 * script block of entries inside the forimgs div, and optional filler in an HTML comment. Names
 * pass through nameValue so that a quote or slash in them cannot end a field value or the block.
 * The fixed GBK words are converted once, on first use, and then shared by every page.
 */
#include "albumd/listing_page.h"

#include "albumd/address.h"

namespace pixvane::albumd {

namespace {

struct Words {
  Text albumsOf = gbk("的相册");
  Text pageWord = gbk("页");
  Text pageNumberWord = gbk("第");
  Text previous = gbk("[上一页]");
  Text next = gbk("[下一页]");
  Text last = gbk("[尾页]");
  Text fullWidthQuote = gbk("＂");
  Text fullWidthSlash = gbk("／");
  Text notFound = gbk("没有找到这个页面。");
};

const Words& words() {
  // The function-local static is built on the first call, and only once even when several threads
  // call at the same time.
  static const Words kWords;
  return kWords;
}

Text link(std::string_view base, std::int64_t page, std::string_view caption) {
  return "<a href=\"" + pageAddress(base, page) + "\">" + Text(caption) + "</a>";
}

Text pagerHtml(const Pager& pager) {
  // A claimed count of 50 makes the last link point at page 49; otherwise it points at the real
  // last page.
  const std::int64_t lastPage = pager.claimedPageCount.value_or(pager.pageCount) - 1;
  const bool showLast = pager.claimedPageCount || pager.page < lastPage;
  // The pager is left out only for a one-page series with no claimed count. On the real last page
  // of several pages it still shows, with only the previous link.
  if (!showLast && pager.pageCount <= 1) return {};
  // The heading always shows the real page count even when a count is claimed: page 0 of 3 reads
  // as 1/3.
  Text html = "<div class=\"pager\">" + words().pageNumberWord + " " +
              std::to_string(pager.page + 1) + "/" + std::to_string(pager.pageCount) + " " +
              words().pageWord;
  if (pager.page > 0) html += " " + link(pager.base, pager.page - 1, words().previous);
  if (pager.page + 1 < pager.pageCount) {
    html += " " + link(pager.base, pager.page + 1, words().next);
  }
  // With a claimed count, the last link appears on every page, the real last page included.
  if (showLast) html += " " + link(pager.base, lastPage, words().last);
  return html + "</div>\n";
}

Text padding(std::size_t bytes) {
  static constexpr std::string_view kLine =
      "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ.\n";
  Text out;
  out.reserve(bytes);
  while (out.size() < bytes) out += kLine.substr(0, bytes - out.size());
  return out;
}

Text page(std::string_view title, const Pager& pager, const Text& entries,
          const PageExtras& extras) {
  Text html =
      "<!DOCTYPE html>\n<html><head>"
      "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=gbk\">"
      "<title>" +
      Text(title) + "</title></head>\n<body>\n<h1>" + Text(title) + "</h1>\n" + pagerHtml(pager) +
      "<div id=\"forimgs\">\n<script type=\"text/javascript\">\nvar entries = [\n" + entries +
      "];\n</script>\n";
  // The filler holds only letters, digits, dots and newlines, so it has no "/div" that could end
  // the entry block early.
  if (extras.padding > 0) html += "<!--\n" + padding(extras.padding) + "-->\n";
  return html + "</div>\n</body></html>\n";
}

}  // namespace

Text nameValue(std::string_view name) {
  Text out;
  // Step by character: a byte of 0x80 or more starts a two-byte character, whose
  // second byte may look like ASCII but is not.
  for (std::size_t i = 0; i < name.size(); ++i) {
    const char c = name[i];
    // A lead byte with a byte after it is copied with that byte as a pair, untouched. A lone lead
    // byte at the end is copied as is.
    if (static_cast<unsigned char>(c) >= 0x80 && i + 1 < name.size()) {
      out += c;
      out += name[++i];
    } else if (c == '"') {
      out += words().fullWidthQuote;
    } else if (c == '/') {
      out += words().fullWidthSlash;
    } else {
      out += c;
    }
  }
  return out;
}

std::int64_t pageCountFor(std::size_t entries, std::size_t pageSize) {
  if (entries == 0 || pageSize == 0) return 1;
  // Rounds up: 45 entries at 20 a page make (45 + 19) / 20 = 3 pages.
  return static_cast<std::int64_t>((entries + pageSize - 1) / pageSize);
}

Text renderOwnerPage(std::string_view owner, const std::vector<AlbumEntry>& albums,
                     const Pager& pager, const PageExtras& extras) {
  Text entries;
  for (const AlbumEntry& album : albums) {
    // Only names pass through nameValue; purl and count go in as given.
    entries += "{purl:\"" + album.purl + "\",pname:\"" + nameValue(album.name) + "\",pnum:\"" +
               album.count + "\"},\n";
  }
  return page(nameValue(owner) + words().albumsOf, pager, entries, extras);
}

Text renderAlbumPage(std::string_view owner, std::string_view album,
                     const std::vector<PictureEntry>& pictures, const Pager& pager,
                     const PageExtras& extras) {
  Text entries;
  for (const PictureEntry& picture : pictures) {
    entries += "{psrc:\"" + picture.src + "\",pname:\"" + nameValue(picture.name) + "\"},\n";
  }
  // The title reads the album, a dash, then the owner followed by the albums word.
  return page(nameValue(album) + " - " + nameValue(owner) + words().albumsOf, pager, entries,
              extras);
}

Text renderNotFoundPage() {
  return "<!DOCTYPE html>\n<html><head>"
         "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=gbk\">"
         "<title>404</title></head>\n<body><p>" +
         words().notFound + "</p></body></html>\n";
}

}  // namespace pixvane::albumd
