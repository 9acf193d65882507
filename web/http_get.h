#pragma once
// A plain HTTP/1.0 GET of one address, as the thumbnails need it: the body as
// bytes, empty when nothing was received. Any thread; the status is not
// looked at.

#include <string_view>

#include "platform/text.h"

namespace pixvane::web {

platform::Bytes httpGet(std::string_view address);

}  // namespace pixvane::web
