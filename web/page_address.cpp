#include "web/page_address.h"

#include <algorithm>
#include <limits>

namespace pixvane::web {
namespace {

using platform::Text;

// Leaves the second byte of a double-byte character alone.
Text lowerCased(std::string_view text) {
  Text result(text);
  for (std::size_t at = 0; at < result.size(); ++at) {
    // A byte of 0x80 or more starts a double-byte character; its second byte is skipped, so it is
    // never lower-cased.
    if (static_cast<unsigned char>(result[at]) >= 0x80) {
      ++at;
    } else {
      result[at] = platform::asciiLower(result[at]);
    }
  }
  return result;
}

}  // namespace

Text hostOfUrl(std::string_view address, bool keepPort) {
  const int scheme = platform::findText(address, "http://");
  const std::size_t begin = scheme == -1 ? 0 : static_cast<std::size_t>(scheme - 1 + 7);
  // The 1-based start begin + 1 is index begin; in the example the "/" is found at 11, giving
  // "a.b".
  const int slash = platform::findText(address, "/", static_cast<int>(begin) + 1);
  std::string_view host = address.substr(std::min(begin, address.size()));
  if (slash != -1) host = host.substr(0, static_cast<std::size_t>(slash - 1) - begin);
  if (!keepPort) {
    if (const int colon = platform::findText(host, ":"); colon != -1) {
      host = host.substr(0, static_cast<std::size_t>(colon - 1));
    }
  }
  return lowerCased(host);
}

Text pathOfUrl(std::string_view address) {
  // Case is ignored because hostOfUrl has lower-cased the host.
  const int host = platform::findText(address, hostOfUrl(address), 1, platform::Case::IgnoreAscii);
  const int slash = platform::findText(address, "/", host);
  if (slash == -1) return "/";
  return Text(address.substr(static_cast<std::size_t>(slash - 1)));
}

int portOfUrl(std::string_view address) {
  const Text host = hostOfUrl(address, true);
  const int colon = platform::findText(host, ":");
  // An address without a port gives 80 whatever its scheme.
  if (colon == -1) return 80;
  // The 1-based colon position is the 0-based index just after it: "a.b:8080" gives "8080".
  const std::int64_t port = platform::integerValue(std::string_view(host).substr(colon));
  return static_cast<int>(std::clamp<std::int64_t>(port, std::numeric_limits<int>::min(),
                                                   std::numeric_limits<int>::max()));
}

}  // namespace pixvane::web
