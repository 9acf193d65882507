/*
 * Tests the double-byte-aware text helpers. Find and replace step by whole characters, so a trail
 * byte equal to an ASCII byte never matches, and positions are one-based with -1 for none. The
 * remaining tests cover space trimming, character counting for left and right, integer parsing and
 * header-line splitting.
 */
#include "platform/text.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace pixvane::platform {
namespace {

// "尾页" in code page 936, and a character whose trail byte is '/' (0x2F is
// not a valid trail byte, so use one ending in 'A' = 0x41: B0 41).
const std::string kTailPage = "\xCE\xB2\xD2\xB3";
const std::string kLeadThenA = "\xB0\x41";

struct FindCase {
  std::string text, what;
  int start;
  Case letterCase;
  int expected;
};

TEST(TextFind, StepsByCharacterWithOneBasedPositions) {
  // A start below 1 behaves as 1: -5 finds the same 3 as start 1. Empty text or an empty needle
  // gives -1. In the kLeadThenA case, byte 2 is a trail byte, so the first match is byte 3.
  const FindCase cases[] = {
      {"abcabc", "c", 1, Case::Exact, 3},
      {"abcabc", "c", 4, Case::Exact, 6},
      {"abcabc", "c", -5, Case::Exact, 3},
      {"abcabc", "x", 1, Case::Exact, -1},
      {"abc", "C", 1, Case::Exact, -1},
      {"abc", "C", 1, Case::IgnoreAscii, 3},
      {"", "a", 1, Case::Exact, -1},
      {"abc", "", 1, Case::Exact, -1},
      // The 'A' inside a double-byte character is not a match...
      {kLeadThenA + "A", "A", 1, Case::Exact, 3},
      // ...and IgnoreAscii never folds a byte of 0x80 or more.
      {"\xC1\x41", "\xE1\x41", 1, Case::IgnoreAscii, -1},
      {"x" + kTailPage, kTailPage, 1, Case::Exact, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text + " / " + c.what);
    EXPECT_EQ(findText(c.text, c.what, c.start, c.letterCase), c.expected);
  }
}

TEST(TextFind, ReverseFindLooksBeforeTheStart) {
  EXPECT_EQ(findLastText("a/b/c", "/"), 4);
  // A start of 4 searches only before position 4, which excludes the '/' at 4 and finds the one at
  // 2. A start of 1 leaves nothing to search.
  EXPECT_EQ(findLastText("a/b/c", "/", 4), 2);  // only the first 3 bytes
  EXPECT_EQ(findLastText("a/b/c", "/", 1), -1);
  // The bytes are lead, 'A', 'A', lead, 'A'. The final 'A' is a trail byte, so the last real match
  // is at byte 3.
  EXPECT_EQ(findLastText(kLeadThenA + "A" + kLeadThenA, "A"), 3);
  EXPECT_EQ(findLastText("abc", "z"), -1);
}

TEST(TextReplace, EveryOccurrenceByCharacterNotRescanned) {
  // Inserted text is not searched again, so each X becomes XX exactly once instead of growing
  // without end. An empty pattern leaves the text as it was.
  EXPECT_EQ(replaceText("aXbXc", "X", "XX"), "aXXbXXc");
  EXPECT_EQ(replaceText("/ABPIC/x/abpic/", "/abpic/", "/pic/", Case::IgnoreAscii), "/pic/x/pic/");
  EXPECT_EQ(replaceText(kLeadThenA + "A", "A", "B"), kLeadThenA + "B");
  EXPECT_EQ(replaceText("abc", "", "x"), "abc");
}

TEST(TextSpaces, AsciiAndFullWidthSpacesOnly) {
  const std::string full = "\xA1\xA1";
  EXPECT_EQ(trimSpaces("  name   "), "name");
  EXPECT_EQ(trimSpaces(full + " na me" + full + full), "na me");
  EXPECT_EQ(trimSpaces("\tname\n"), "\tname\n");
  EXPECT_EQ(trimSpaces(" " + full + " "), "");
  // removeSpaces drops ASCII and full-width spaces anywhere but keeps the tab, just as trimSpaces
  // keeps tab and newline at the ends.
  EXPECT_EQ(removeSpaces(" a" + full + "b c\t"), "abc\t");
  // A1 A1 straddling two characters is not a space: B0 A1 then A1 41.
  EXPECT_EQ(trimSpaces("\xB0\xA1\xA1\x41"), "\xB0\xA1\xA1\x41");
}

TEST(TextLeftRight, CountsCharacters) {
  EXPECT_EQ(leftChars("abc", 0), "");
  EXPECT_EQ(leftChars("abc", -1), "");
  EXPECT_EQ(leftChars("abc", 2), "ab");
  EXPECT_EQ(leftChars("abc", 9), "abc");
  EXPECT_EQ(leftChars(kTailPage + "x", 1), "\xCE\xB2");
  EXPECT_EQ(rightChars("abc", 2), "bc");
  EXPECT_EQ(rightChars(kTailPage, 1), "\xD2\xB3");
  EXPECT_EQ(rightChars("abc", 0), "");
  EXPECT_EQ(rightChars("abc", 7), "abc");
}

TEST(TextIntegerValue, ReadsLeadingDigitsWithFullWidthForms) {
  // Values outside the 64-bit range saturate at INT64_MAX or INT64_MIN instead of wrapping.
  // Reading stops at the first non-digit, so "12abc34" gives 12.
  const struct {
    std::string text;
    std::int64_t expected;
  } cases[] = {
      {"12", 12},
      {"  -7x", -7},
      {"+3", 3},
      {"", 0},
      {"abc", 0},
      {"12abc34", 12},
      {"\xA3\xB1\xA3\xB2", 12},          // full-width 1 2
      {"\xA1\xA1\xA3\xAD\xA3\xB5", -5},  // full-width space, minus, 5
      {"99999999999999999999999", INT64_MAX},
      {"-99999999999999999999999", INT64_MIN},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(integerValue(c.text), c.expected);
  }
}

TEST(TextNumbers, WholeNumbersAndBodies) {
  EXPECT_EQ(wholeNumber(0), "0");
  EXPECT_EQ(wholeNumber(-42), "-42");
  // The string_view and string overloads both stop at the first NUL.
  EXPECT_EQ(textFromBytes(std::string_view("ab\0cd", 5)), "ab");
  EXPECT_EQ(textFromBytes(std::string("ab\0cd", 5)), "ab");
  EXPECT_EQ(textFromBytes(std::string_view()), "");
  EXPECT_EQ(textFromBytes(std::string()), "");
}

TEST(HeaderLines, SplitAtLineFeedsWithoutTheirCarriageReturns) {
  using Lines = std::vector<std::string_view>;
  // Empty input yields no lines, but a lone LF yields one empty line. A trailing CR LF adds no
  // empty line after it.
  const struct {
    std::string_view text;
    Lines lines;
  } cases[] = {
      {"", {}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\nb", {"a", "b"}},
      {"a\r\n\r\nb", {"a", "", "b"}},
      {"a\rb\r\n", {"a\rb"}},  // a lone CR stays inside its line
      {"\n", {""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text));
    EXPECT_EQ(headerLines(c.text), c.lines);
  }
}

}  // namespace
}  // namespace pixvane::platform
