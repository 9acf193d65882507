#include "platform/encoding.h"

#include <errno.h>
#include <iconv.h>

#include <memory>

namespace pixvane::platform {
namespace {

struct IconvCloser {
  void operator()(iconv_t handle) const { iconv_close(handle); }
};
using IconvHandle = std::unique_ptr<std::remove_pointer_t<iconv_t>, IconvCloser>;

// Bytes that do not convert are dropped, one at a time, so hostile input can
// never stop the conversion of the rest.
std::string convert(const char* to, const char* from, std::string_view input) {
  IconvHandle handle(iconv_open(to, from));
  // NOLINTNEXTLINE(performance-no-int-to-ptr): iconv_open's own failure value
  if (handle.get() == reinterpret_cast<iconv_t>(-1)) return {};
  std::string output(input.size() * 2 + 16, '\0');
  char* in = const_cast<char*>(input.data());
  std::size_t inLeft = input.size();
  std::size_t written = 0;
  while (inLeft > 0) {
    char* out = output.data() + written;
    std::size_t outLeft = output.size() - written;
    const std::size_t result = iconv(handle.get(), &in, &inLeft, &out, &outLeft);
    written = output.size() - outLeft;
    if (result != static_cast<std::size_t>(-1)) break;
    if (errno == E2BIG) {
      output.resize(output.size() * 2);
    } else {
      ++in;  // EILSEQ or EINVAL: skip the byte that does not convert
      --inLeft;
    }
  }
  output.resize(written);
  return output;
}

}  // namespace

std::string utf8FromText(std::string_view text) { return convert("UTF-8", "GB18030", text); }

Text textFromUtf8(std::string_view utf8) { return convert("GB18030", "UTF-8", utf8); }

}  // namespace pixvane::platform
