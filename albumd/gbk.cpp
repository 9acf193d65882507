/*
 * Converts between UTF-8 and GB18030 through iconv, opening a converter for each call. It gives
 * none when iconv cannot open or convert; gbk falls back to the UTF-8 bytes themselves.
 */
#include "albumd/gbk.h"

#include <iconv.h>

#include <memory>

namespace pixvane::albumd {

namespace {

struct IconvCloser {
  void operator()(void* handle) const { iconv_close(static_cast<iconv_t>(handle)); }
};

std::optional<std::string> convert(std::string_view in, const char* to, const char* from) {
  const iconv_t opened = iconv_open(to, from);
  // NOLINTNEXTLINE(performance-no-int-to-ptr): iconv_open's own failure value
  if (opened == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  // Closes the handle on every return below.
  const std::unique_ptr<void, IconvCloser> converter(opened);

  // Neither direction takes more than 4 bytes a character, nor less than 1.
  std::string out(in.size() * 4, '\0');
  char* inNext = const_cast<char*>(in.data());
  std::size_t inLeft = in.size();
  char* outNext = out.data();
  std::size_t outLeft = out.size();
  // One call converts the whole input; an invalid or incomplete sequence fails it, giving none
  // rather than a partial result.
  if (iconv(opened, &inNext, &inLeft, &outNext, &outLeft) == static_cast<std::size_t>(-1)) {
    return std::nullopt;
  }
  // outLeft is the unused tail of the buffer.
  out.resize(out.size() - outLeft);
  return out;
}

}  // namespace

std::optional<Text> gbkFromUtf8(std::string_view utf8) { return convert(utf8, "GB18030", "UTF-8"); }

Text gbk(std::string_view utf8) { return gbkFromUtf8(utf8).value_or(Text(utf8)); }

std::optional<std::string> utf8FromGbk(std::string_view text) {
  return convert(text, "UTF-8", "GB18030");
}

}  // namespace pixvane::albumd
