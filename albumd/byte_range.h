#pragma once
// Which bytes of a picture an answer carries, from the request's Range and
// If-Range headers: one range of bytes, or the whole picture. Several ranges
// in one request are answered with the whole picture. Pure.

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>

namespace pixvane::albumd {

struct PartToSend {
  int status = 200;  // 200: the whole picture; 206: a part; 416: no such part
  std::size_t offset = 0;
  std::size_t length = 0;
  std::string contentRange;  // the Content-Range header of a 206 or 416; empty for 200
};

// `range` and `ifRange` are the header values, empty when absent; `etag` and
// `lastModified` are the picture's as its answer sends them. A Range whose
// If-Range names another version of the picture (another strong tag, any weak
// one, another date) gives the whole picture.
PartToSend partToSend(std::string_view range, std::string_view ifRange, std::size_t size,
                      std::string_view etag, std::string_view lastModified);

// `time` as an HTTP date, such as "Sun, 06 Nov 1994 08:49:37 GMT".
std::string httpDate(std::chrono::system_clock::time_point time);

}  // namespace pixvane::albumd
