/*
 * Checks what the listing patterns pull out of sample page text and how searchAll behaves at its
 * edges. Each search resumes where the previous match ended, so a look-behind cannot reach into
 * that match. An empty match must not stall the loop. An engine that gives up keeps the matches it
 * already has. Case folding stays ASCII-only under any locale.
 */
#include "patterns/patterns.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

namespace pixvane::patterns {
namespace {

// Returns the text of each match in order. A failed compile is recorded as a test failure, but the
// search still runs on the uncompiled pattern and finds nothing.
std::vector<std::string> matchesOf(std::string_view patternText, const std::string& text) {
  Pattern pattern;
  EXPECT_TRUE(compilePattern(pattern, patternText, false));
  std::vector<std::string> found;
  for (const Match& match : searchAll(pattern, text)) found.push_back(matchText(match, text));
  return found;
}

using Found = std::vector<std::string>;

struct PatternCase {
  const char* what;
  std::string_view pattern;
  std::string text;
  Found expected;
};

TEST(Patterns, FieldAndFragmentCases) {
  // Field patterns give only the quoted value, even an empty one or one spanning CR LF, and ignore
  // case and any prefix before the name. The fragment runs from the > after id="forimgs" through
  // the < of the first closing div, so a nested div ends it early.
  const PatternCase cases[] = {
      {"empty value, next still found", kNamePatternText, R"(pname:"" pname:"b")", {"", "b"}},
      {"two fields in a row", kPictureSrcPatternText, R"(psrc:"a"psrc:"b")", {"a", "b"}},
      {"value starting with a field name", kPictureSrcPatternText, R"(psrc:"psrc:"x")", {"psrc:"}},
      {"capital field name", kPictureSrcPatternText, R"(PSRC:"u")", {"u"}},
      {"longer name ending in psrc", kPictureSrcPatternText, R"(xpsrc:"u")", {"u"}},
      {"value across a line break", kNamePatternText, "pname:\"a\r\nb\"", {"a\r\nb"}},
      {"album fields",
       kAlbumUrlPatternText,
       R"(purl:"/o/album/1" pname:"x" purl:"/o/album/2")",
       {"/o/album/1", "/o/album/2"}},
      {"counts", kAlbumCountPatternText, R"(pnum:"12" pnum:"")", {"12", ""}},
      {"fragment to the first /div",
       kFragmentPatternText,
       R"(<div id="forimgs"><p>a</p><div>b</div></div>)",
       {"><p>a</p><div>b<"}},
      {"fragment with capital letters", kFragmentPatternText, R"(ID="FORIMGS">x</DIV>)", {">x<"}},
      {"no field", kNamePatternText, "nothing here", {}},
      {"empty text", kNamePatternText, "", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(matchesOf(c.pattern, c.text), c.expected);
  }
}

TEST(Patterns, LookBehindSeesNothingBeforeThePreviousMatchEnd) {
  // The third x is preceded by the second, which the first match took: the
  // look-behind must not see it.
  Pattern pattern;
  ASSERT_TRUE(compilePattern(pattern, R"((?<=x)x)", false));
  const std::string text = "xxx";
  const MatchList matches = searchAll(pattern, text);
  ASSERT_EQ(matches.size(), 1u);
  // Start 1 is the second x, whose look-behind sees the first x; nothing precedes position 0.
  EXPECT_EQ(matches[0].whole.start, 1u);
}

TEST(Patterns, EmptyMatchesNeverLoopForEver) {
  Pattern pattern;
  ASSERT_TRUE(compilePattern(pattern, "a*", false));
  const std::string text = "baab";
  const MatchList matches = searchAll(pattern, text);
  ASSERT_FALSE(matches.empty());
  // For "baab" at most one match per position, so five in all, and the first is the empty match
  // before "b".
  EXPECT_LE(matches.size(), text.size() + 1);
  EXPECT_EQ(matchText(matches[0], text), "");
}

TEST(Patterns, UncompiledPatternFindsNothing) {
  Pattern pattern;
  EXPECT_FALSE(compilePattern(pattern, "(unclosed", false));
  EXPECT_TRUE(searchAll(pattern, R"(pname:"x")").empty());
  EXPECT_TRUE(searchAll(Pattern(), R"(pname:"x")").empty());
}

TEST(Patterns, EngineGivingUpKeepsEarlierMatches) {
  Pattern pattern;
  // Catastrophic backtracking past the first match makes the engine give up.
  ASSERT_TRUE(compilePattern(pattern, "ok|(a+a+)+b", false));
  const std::string text = "ok" + std::string(40, 'a');
  const MatchList matches = searchAll(pattern, text);
  ASSERT_GE(matches.size(), 1u);
  EXPECT_EQ(matchText(matches[0], text), "ok");
}

TEST(Patterns, CaseFoldingIsAsciiOnlyWhateverTheLocale) {
  // The window toolkit sets the process locale from the environment, as
  // here; a Latin-1 style fold would make C1 match E1.
  setlocale(LC_ALL, "");
  // Under ASCII-only folding the \xE1 does not satisfy the \xC1 look-behind, so only the second x
  // matches.
  EXPECT_EQ(matchesOf(R"((?<=\xC1)x)", "\xE1x\xC1x").size(), 1u);
  EXPECT_EQ(matchesOf(kNamePatternText, "PNAME:\"\xCE\xB2\xD2\xB3\""), Found{"\xCE\xB2\xD2\xB3"});
  // A GBK name whose trail byte is an ASCII letter keeps its bytes.
  EXPECT_EQ(matchesOf(kNamePatternText, "pname:\"\xB0\x41\""), Found{"\xB0\x41"});
}

}  // namespace
}  // namespace pixvane::patterns
