/*
 * Both checks drop leading white space and compare a prefix with ASCII letters folded, through
 * findText on a slice of the prefix's length. judgeBodyStart tests each page start both ways: a
 * body that begins with one is a WebPage, and a body that is still a prefix of one stays
 * Undecided.
 */
#include "platform/web_page_check.h"

#include <array>

#include "platform/text.h"

namespace pixvane::platform {
namespace {

bool isWhiteSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f'; }

std::string_view withoutLeadingWhiteSpace(std::string_view text) {
  std::size_t start = 0;
  while (start < text.size() && isWhiteSpace(text[start])) ++start;
  return text.substr(start);
}

bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() &&
         findText(text.substr(0, prefix.size()), prefix, 1, Case::IgnoreAscii) == 1;
}

}  // namespace

WebPageVerdict judgeBodyStart(std::string_view head, bool complete) {
  static constexpr std::array<std::string_view, 2> kPageStarts{"<!DOCTYPE", "<html"};
  // Only the first bytes count, however they arrive in pieces.
  if (head.size() >= kMostHeadBytes) {
    head = head.substr(0, kMostHeadBytes);
    // A head of kMostHeadBytes or more counts as complete, so it never stays undecided.
    complete = true;
  }
  const std::string_view start = withoutLeadingWhiteSpace(head);
  bool couldBecomeOne = false;
  for (const std::string_view pageStart : kPageStarts) {
    if (startsWithIgnoringCase(start, pageStart)) return WebPageVerdict::WebPage;
    // The reverse test: " <ht" could still become "<html", and an empty start is a prefix of both
    // page starts.
    couldBecomeOne = couldBecomeOne || startsWithIgnoringCase(pageStart, start);
  }
  if (couldBecomeOne && !complete) return WebPageVerdict::Undecided;
  return WebPageVerdict::NotWebPage;
}

bool isTextContentType(std::string_view contentType) {
  return startsWithIgnoringCase(withoutLeadingWhiteSpace(contentType), "text/");
}

}  // namespace pixvane::platform
