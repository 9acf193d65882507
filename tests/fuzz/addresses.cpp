// An address as the page fetch connects with it (web/page_address) and as the
// thumbnail fetch splits it (platform/address_split).

#include "platform/address_split.h"
#include "tests/fuzz/fuzz_input.h"
#include "web/page_address.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pixvane;
  const auto address = platform::textFromBytes(fuzz::bytesOf(data, size));
  const platform::Text host = web::hostOfUrl(address);
  fuzz::require(host.size() <= web::hostOfUrl(address, true).size());
  fuzz::require(web::pathOfUrl(address).starts_with('/'));
  (void)web::portOfUrl(address);
  if (const auto parts = platform::splitAddress(address)) {
    fuzz::require(!parts->host.empty() && parts->port >= 0 && parts->port <= 65535 &&
                  parts->path.starts_with('/'));
  }
  return 0;
}
