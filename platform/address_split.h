#pragma once
// The strict split of an absolute address ("scheme://host..."), for the
// plain GET of thumbnails and for the host a response came from. The page
// fetch reads its addresses more leniently (web/page_address.h). Nothing is
// re-encoded.

#include <optional>
#include <string_view>

#include "platform/text.h"

namespace pixvane::platform {

struct AddressParts {
  Text scheme;  // lower-cased
  Text host;
  int port = 0;  // the scheme's own when the address names none: 80, 443, else 0
  Text userName;
  Text password;
  Text path;  // with the query, without "#" and what follows; at least "/"
  friend bool operator==(const AddressParts&, const AddressParts&) = default;
};

// "scheme://[user[:password]@]host[:port][path][?query][#fragment]". Nothing
// without "://", with an empty host, or with a port that is not a number
// from 0 to 65535; an empty port is the scheme's own.
std::optional<AddressParts> splitAddress(std::string_view address);

}  // namespace pixvane::platform
