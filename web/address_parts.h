#pragma once
// An address split into what a connection and a request need, as the plain
// GET of thumbnails takes it. Nothing is re-encoded.

#include <optional>
#include <string_view>

#include "platform/text.h"

namespace pixvane::web {

struct AddressParts {
  platform::Text scheme;  // lower-cased
  platform::Text host;
  int port = 0;  // the scheme's own when the address names none: 80, 443, else 0
  platform::Text userName;
  platform::Text password;
  platform::Text path;  // with the query, without "#" and what follows; at least "/"
  friend bool operator==(const AddressParts&, const AddressParts&) = default;
};

// "scheme://[user[:password]@]host[:port][path][?query][#fragment]". Nothing
// without "://", with an empty host, or with a port that is not a number
// from 0 to 65535; an empty port is the scheme's own.
std::optional<AddressParts> splitAddress(std::string_view address);

}  // namespace pixvane::web
