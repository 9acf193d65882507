/*
 * Builds a page fetch's header text and picks its verb: completeHeaders adds the default lines the
 * caller's text lacks, withPostHeaders adds body lines, and both look for a header with a
 * case-blind search through hasHeader.
 */
#include "web/request_headers.h"

#include <algorithm>
#include <string>

#include "platform/request_target.h"

namespace pixvane::web {
namespace {

using platform::Text;

bool hasHeader(std::string_view headers, std::string_view nameWithColon) {
  return platform::findText(headers, nameWithColon, 1, platform::Case::IgnoreAscii) != -1;
}

// The four-iterator std::equal also fails when the lengths differ, and only `text` is upper-cased,
// so `upper` must already be in capitals; "post" matches "POST", but "GETS" does not match "GET".
bool equalsUpperCased(std::string_view text, std::string_view upper) {
  return std::equal(text.begin(), text.end(), upper.begin(), upper.end(),
                    [](char a, char b) { return platform::asciiUpper(a) == b; });
}

}  // namespace

Text completeHeaders(std::string_view extraHeaders, std::string_view address) {
  Text headers(extraHeaders);
  if (!hasHeader(headers, "Accept: ")) headers += "Accept: " + Text(kDefaultAccept) + "\r\n";
  if (!hasHeader(headers, "Referer: ")) {
    headers += "Referer: " + platform::percentEncodeControls(address) + "\r\n";
  }
  if (!hasHeader(headers, "Accept-Language: ")) headers += "Accept-Language: zh-cn\r\n";
  return headers;
}

VerbChoice chooseVerb(std::string_view verb) {
  if (verb.empty() || equalsUpperCased(verb, "GET")) return VerbChoice::Get;
  if (equalsUpperCased(verb, "POST")) return VerbChoice::Post;
  return VerbChoice::Other;
}

Text withPostHeaders(std::string_view headers, std::string_view postData) {
  Text result(headers);
  if (postData.empty()) return result;
  if (!hasHeader(result, "Content-Type: ")) {
    result += "Content-Type: application/x-www-form-urlencoded\r\n";
  }
  // The length counts the bytes of the body, so "a=1&b=2" gives Content-Length: 7.
  result += "Content-Length: " + std::to_string(postData.size()) + "\r\n";
  return result;
}

}  // namespace pixvane::web
