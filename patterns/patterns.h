#pragma once
// The listing patterns: the service marks every entry with fields written as
// name, colon, quoted value, inside a block that follows id="forimgs".
// Boost.Regex in Perl syntax searches the bytes; it stays behind this header.

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/text.h"

namespace pixvane::patterns {

using platform::Text;

inline constexpr std::string_view kAlbumUrlPatternText = R"((?<=purl\:").*?(?="))";
inline constexpr std::string_view kNamePatternText = R"((?<=pname\:").*?(?="))";
inline constexpr std::string_view kAlbumCountPatternText = R"((?<=pnum\:").*?(?="))";
inline constexpr std::string_view kPictureSrcPatternText = R"((?<=psrc\:").*?(?="))";
inline constexpr std::string_view kFragmentPatternText = R"((?<=id\="forimgs").*?(?=\/div))";

struct MatchSpan {
  std::size_t start = 0;   // byte offset in the searched text
  std::size_t length = 0;  // bytes
  bool matched = false;
};

struct Match {
  MatchSpan whole;
};

using MatchList = std::vector<Match>;

// A compiled pattern; searching only reads it, so any number of threads may
// search with one pattern at once.
class Pattern {
 public:
  Pattern();
  ~Pattern();
  Pattern(Pattern&&) noexcept;
  Pattern& operator=(Pattern&&) noexcept;

  bool compiled() const;

 private:
  friend bool compilePattern(Pattern&, std::string_view, bool);
  friend MatchList searchAll(const Pattern&, std::string_view);
  struct Engine;
  std::unique_ptr<Engine> engine_;
};

// Perl syntax, "." matching every byte; case-insensitive folds ASCII letters only.
bool compilePattern(Pattern& pattern, std::string_view patternText, bool caseSensitive);

// Every match in order. Each search after the first starts where the previous
// match ended, and sees nothing before that point. When the engine gives up,
// the list keeps the matches found so far; an uncompiled pattern gives none.
MatchList searchAll(const Pattern& pattern, std::string_view text);

// The matched bytes of `text`, the very text that was searched.
Text matchText(const Match& match, std::string_view text);

}  // namespace pixvane::patterns
