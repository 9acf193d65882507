/*
 * Byte-level helpers for code page 936 texts: searching, replacing, trimming, slicing by
 * character, reading integers and splitting header lines. Each scan steps with nextChar, so a
 * match, cut or space is tested only where a character starts. sameAt folds ASCII letters only for
 * Case::IgnoreAscii. isSpaceAt gives the width of whatever character it looks at, so trimSpaces
 * and removeSpaces advance by it.
 */
#include "platform/text.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace pixvane::platform {
namespace {

bool isLeadByte(char c) { return static_cast<unsigned char>(c) >= 0x80; }

// Byte offset of the character after the one starting at `at`.
std::size_t nextChar(std::string_view text, std::size_t at) {
  // A lead byte in the last position counts as one byte, so the walk ends exactly at the text's
  // size: for "a" then a lone B0 byte, offset 1 steps to 2.
  return isLeadByte(text[at]) && at + 1 < text.size() ? at + 2 : at + 1;
}

bool sameAt(std::string_view text, std::size_t at, std::string_view what, Case letterCase) {
  // Callers pass at no greater than the size, so the subtraction cannot wrap; a match that would
  // run past the end fails.
  if (what.size() > text.size() - at) return false;
  for (std::size_t i = 0; i < what.size(); ++i) {
    char a = text[at + i];
    char b = what[i];
    if (letterCase == Case::IgnoreAscii) {
      a = asciiLower(a);
      b = asciiLower(b);
    }
    if (a != b) return false;
  }
  return true;
}

bool isSpaceAt(std::string_view text, std::size_t at, std::size_t& width) {
  if (text[at] == ' ') {
    width = 1;
    return true;
  }
  // Only tested where a character starts, so the trail byte of one character and the lead byte of
  // the next never make a full-width space.
  if (at + 1 < text.size() && text[at] == '\xA1' && text[at + 1] == '\xA1') {
    width = 2;
    return true;
  }
  width = nextChar(text, at) - at;
  return false;
}

}  // namespace

char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
char asciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

int findText(std::string_view text, std::string_view what, int start, Case letterCase) {
  if (start < 1) start = 1;
  if (what.empty() || text.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
    return -1;
  const std::size_t from = static_cast<std::size_t>(start - 1);
  for (std::size_t at = 0; at < text.size(); at = nextChar(text, at)) {
    // The walk starts at 0 even when start is larger, so a start inside a two-byte character moves
    // on to the next one: in B0 A1 then "a", start 2 finds "a" at 3.
    if (at >= from && sameAt(text, at, what, letterCase)) return static_cast<int>(at) + 1;
  }
  return -1;
}

int findLastText(std::string_view text, std::string_view what, int start, Case letterCase) {
  if (start > 0 && static_cast<std::size_t>(start - 1) < text.size())
    text = text.substr(0, start - 1);
  if (what.empty() || text.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
    return -1;
  int last = -1;
  for (std::size_t at = 0; at < text.size(); at = nextChar(text, at)) {
    if (sameAt(text, at, what, letterCase)) last = static_cast<int>(at) + 1;
  }
  return last;
}

Text replaceText(std::string_view text, std::string_view what, std::string_view with,
                 Case letterCase) {
  // An empty pattern would match at every offset without moving at, and the loop would never end.
  if (what.empty()) return Text(text);
  Text result;
  result.reserve(text.size());
  std::size_t at = 0;
  while (at < text.size()) {
    if (sameAt(text, at, what, letterCase)) {
      result += with;
      // Matches do not overlap: "aaa" with "aa" replaced by "b" gives "ba".
      at += what.size();
    } else {
      const std::size_t next = nextChar(text, at);
      result.append(text.substr(at, next - at));
      at = next;
    }
  }
  return result;
}

Text trimSpaces(std::string_view text) {
  std::size_t begin = 0;
  std::size_t width = 0;
  while (begin < text.size() && isSpaceAt(text, begin, width)) begin += width;
  // The end is found walking forward, so a trailing A1 A1 is only a space when
  // it starts on a character boundary.
  std::size_t end = begin;
  for (std::size_t at = begin; at < text.size(); at += width) {
    if (!isSpaceAt(text, at, width)) end = at + width;
  }
  return Text(text.substr(begin, end - begin));
}

Text removeSpaces(std::string_view text) {
  Text result;
  std::size_t width = 0;
  for (std::size_t at = 0; at < text.size(); at += width) {
    if (!isSpaceAt(text, at, width)) result.append(text.substr(at, width));
  }
  return result;
}

Text leftChars(std::string_view text, int n) {
  std::size_t at = 0;
  // Stops at the text's end, so a large n gives the whole text.
  for (int i = 0; i < n && at < text.size(); ++i) at = nextChar(text, at);
  return Text(text.substr(0, at));
}

Text rightChars(std::string_view text, int n) {
  if (n <= 0) return {};
  int total = 0;
  for (std::size_t at = 0; at < text.size(); at = nextChar(text, at)) ++total;
  const int skip = total - n;
  // Going through leftChars keeps the cut on a character boundary: "ab" then B0 A1 has 3
  // characters, so n of 2 skips 1 and gives "b" with B0 A1.
  return skip <= 0 ? Text(text) : Text(text.substr(leftChars(text, skip).size()));
}

std::int64_t integerValue(std::string_view text) {
  // Fold full-width forms to ASCII first.
  Text folded;
  folded.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const auto lead = static_cast<unsigned char>(text[at]);
    if (at + 1 < text.size()) {
      const auto trail = static_cast<unsigned char>(text[at + 1]);
      if (lead == 0xA3 && trail >= 0xA1 && trail <= 0xFE) {
        // Full-width forms map by offset: A3 B0 gives 0xB0 - 0xA1 + 0x21, which is 0x30, the digit
        // 0.
        folded += static_cast<char>(trail - 0xA1 + 0x21);
        at += 2;
        continue;
      }
      if (lead == 0xA1 && trail == 0xA1) {
        folded += ' ';
        at += 2;
        continue;
      }
    }
    const std::size_t next = nextChar(text, at);
    folded.append(text.substr(at, next - at));
    at = next;
  }

  std::size_t at = 0;
  while (at < folded.size() && (folded[at] == ' ' || (folded[at] >= '\t' && folded[at] <= '\r')))
    ++at;
  bool negative = false;
  if (at < folded.size() && (folded[at] == '+' || folded[at] == '-'))
    negative = folded[at++] == '-';
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  std::int64_t value = 0;
  bool saturated = false;
  for (; at < folded.size() && folded[at] >= '0' && folded[at] <= '9'; ++at) {
    const int digit = folded[at] - '0';
    // Checked before multiplying: with value 922337203685477580, digit 7 still fits and gives the
    // largest int64, while digit 8 saturates.
    if (value > (kMax - digit) / 10) {
      saturated = true;
      break;
    }
    value = value * 10 + digit;
  }
  // A text of -9223372036854775808 saturates too and still comes out as the exact minimum.
  if (saturated) return negative ? std::numeric_limits<std::int64_t>::min() : kMax;
  return negative ? -value : value;
}

Text wholeNumber(std::int64_t value) { return std::to_string(value); }

Text textFromBytes(std::string_view bytes) { return Text(bytes.substr(0, bytes.find('\0'))); }

Text textFromBytes(Bytes&& bytes) {
  // A body without a zero byte stays whole: find gives npos and min keeps the size.
  bytes.resize(std::min(bytes.find('\0'), bytes.size()));
  return std::move(bytes);
}

std::vector<std::string_view> headerLines(std::string_view text) {
  std::vector<std::string_view> lines;
  for (std::size_t start = 0; start < text.size();) {
    auto end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    // A text of "a", LF, LF gives "a" and one empty line; start passing the last LF ends the loop.
    if (line.ends_with('\r')) line.remove_suffix(1);
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

}  // namespace pixvane::platform
