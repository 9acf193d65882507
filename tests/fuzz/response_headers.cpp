// The header lines of every response of a transfer, handed over one line at
// a time as curl's header callback gets them (platform/response_headers).
// Input: the lines as they came off the wire, each ending with its LF.

#include "platform/response_headers.h"

#include "tests/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pixvane;
  std::string_view lines = fuzz::bytesOf(data, size);
  platform::ResponseHeaders headers;
  while (!lines.empty()) {
    const auto end = lines.find('\n');
    const std::size_t length = end == std::string_view::npos ? lines.size() : end + 1;
    const std::string_view line = lines.substr(0, length);
    fuzz::require(headers.take(line) == line.starts_with("HTTP/"));
    lines.remove_prefix(length);
  }
  if (const auto text = headers.text()) {
    // One response: its status line, lines that each end with CR LF, and
    // the empty line only at its end.
    fuzz::require(text->starts_with("HTTP/") && text->ends_with("\r\n\r\n"));
    fuzz::require(text->find("\r\n\r\n") == text->size() - 4);
    for (std::size_t at = text->find('\n'); at != std::string::npos;
         at = text->find('\n', at + 1)) {
      fuzz::require((*text)[at - 1] == '\r');
    }
  }
  return 0;
}
