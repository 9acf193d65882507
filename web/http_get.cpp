#include "web/http_get.h"

#include "platform/address_split.h"

namespace pixvane::web {

platform::Bytes httpGet(std::string_view address, const platform::HttpTimeouts& timeouts) {
  try {
    if (address.empty()) return {};
    const auto parts = platform::splitAddress(address);
    if (!parts || (parts->scheme != "http" && parts->scheme != "https")) return {};
    const auto session = platform::openSession(platform::kUserAgent, {}, timeouts);
    if (!session) return {};
    const auto connection =
        platform::connect(*session, parts->host, parts->port, parts->userName, parts->password);
    if (!connection) return {};
    const auto request = platform::openRequest(
        *connection, "GET", parts->path, "HTTP/1.0",
        {.secure = parts->scheme == "https", .largestBody = kLargestThumbnail});
    if (!request) return {};
    // A send that fails leaves nothing to read; one that breaks off midway
    // leaves what came before.
    request->send("Accept: */*\r\n\r\n", {});
    return request->read(kLargestThumbnail);
  } catch (const std::exception&) {
    return {};
  }
}

}  // namespace pixvane::web
