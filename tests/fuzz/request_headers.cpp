// A page fetch's request header text (web/request_headers). Input: the
// caller's header lines, the address, the verb and the body, separated by
// zero bytes.

#include "web/request_headers.h"

#include "tests/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pixvane;
  const auto [extraHeaders, address, verb, postData] = fuzz::fieldsOf<4>(fuzz::bytesOf(data, size));
  const platform::Text headers = web::completeHeaders(extraHeaders, address);
  fuzz::require(headers.starts_with(extraHeaders));
  if (web::chooseVerb(verb) == web::VerbChoice::Post) {
    fuzz::require(web::withPostHeaders(headers, postData).starts_with(headers));
  }
  return 0;
}
