// A page fetch's request header text (web/request_headers). Input: the
// caller's header lines, the address (from a page, so anything), the verb
// and the body, separated by zero bytes.

#include "web/request_headers.h"

#include "tests/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pixvane;
  const auto [extraHeaders, address, verb, postData] = fuzz::fieldsOf<4>(fuzz::bytesOf(data, size));
  const platform::Text headers = web::completeHeaders(extraHeaders, address);
  fuzz::require(headers.starts_with(extraHeaders));
  // Whatever the address holds, each default is one line of its own.
  const std::string_view defaults = std::string_view(headers).substr(extraHeaders.size());
  for (std::size_t at = 0; at < defaults.size(); ++at) {
    const auto byte = static_cast<unsigned char>(defaults[at]);
    if (byte == '\r') {
      fuzz::require(at + 1 < defaults.size() && defaults[at + 1] == '\n');
      ++at;
    } else {
      fuzz::require(byte >= 0x20 && byte != 0x7F);
    }
  }
  if (web::chooseVerb(verb) == web::VerbChoice::Post) {
    fuzz::require(web::withPostHeaders(headers, postData).starts_with(headers));
  }
  return 0;
}
