/*
 * Splits a Transfer-Encoding value at commas, trims spaces and tabs from each coding, and returns
 * false at the first non-empty coding that is not "chunked" with ASCII letters folded; empty
 * codings are skipped, so "chunked, , CHUNKED" gives true.
 */
#include "platform/transfer_coding.h"

#include "platform/text.h"

namespace pixvane::platform {

bool onlyChunked(std::string_view transferEncoding) {
  while (!transferEncoding.empty()) {
    const auto comma = transferEncoding.find(',');
    std::string_view coding = transferEncoding.substr(0, comma);
    transferEncoding.remove_prefix(comma == std::string_view::npos ? transferEncoding.size()
                                                                   : comma + 1);
    while (!coding.empty() && (coding.front() == ' ' || coding.front() == '\t')) {
      coding.remove_prefix(1);
    }
    while (!coding.empty() && (coding.back() == ' ' || coding.back() == '\t')) {
      coding.remove_suffix(1);
    }
    if (coding.empty()) continue;
    // The length check keeps the index within the seven letters.
    if (coding.size() != 7) return false;
    for (std::size_t i = 0; i < coding.size(); ++i) {
      if (asciiLower(coding[i]) != "chunked"[i]) return false;
    }
  }
  return true;
}

}  // namespace pixvane::platform
