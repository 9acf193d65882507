#include "patterns/patterns.h"

#include <boost/regex.hpp>
#include <locale>
#include <new>
#include <stdexcept>

namespace pixvane::patterns {

// The classic locale is imbued before compiling, so case-insensitive matching
// folds ASCII letters only, whatever locale the process runs in: a GBK trail
// byte must never fold onto another byte.
struct Pattern::Engine {
  boost::basic_regex<char, boost::cpp_regex_traits<char>> regex;
};

Pattern::Pattern() = default;
Pattern::~Pattern() = default;
Pattern::Pattern(Pattern&&) noexcept = default;
Pattern& Pattern::operator=(Pattern&&) noexcept = default;

bool Pattern::compiled() const { return engine_ != nullptr; }

bool compilePattern(Pattern& pattern, std::string_view patternText, bool caseSensitive) {
  pattern.engine_.reset();
  auto engine = std::make_unique<Pattern::Engine>();
  boost::regex_constants::syntax_option_type flags = boost::regex_constants::perl;
  if (!caseSensitive) flags |= boost::regex_constants::icase;
  try {
    engine->regex.imbue(std::locale::classic());
    engine->regex.assign(patternText.data(), patternText.data() + patternText.size(), flags);
  } catch (const std::exception&) {
    return false;
  }
  pattern.engine_ = std::move(engine);
  return true;
}

MatchList searchAll(const Pattern& pattern, std::string_view text) {
  MatchList matches;
  if (!pattern.engine_ || text.empty()) return matches;
  const char* const end = text.data() + text.size();
  const char* from = text.data();
  // Without match_prev_avail the engine sees `from` as the start of the text,
  // so a look-behind never reaches into the previous match.
  boost::regex_constants::match_flag_type flags = boost::regex_constants::match_default;
  try {
    boost::cmatch found;
    while (from <= end && boost::regex_search(from, end, found, pattern.engine_->regex, flags)) {
      const boost::csub_match& whole = found[0];
      matches.push_back({{static_cast<std::size_t>(whole.first - text.data()),
                          static_cast<std::size_t>(whole.length()), whole.matched}});
      const char* matchEnd = whole.second;
      // An empty match is searched again from where it began, but may not be
      // found there a second time, so the search always moves on.
      flags = found[0].length() == 0 ? boost::regex_constants::match_not_initial_null
                                     : boost::regex_constants::match_default;
      from = matchEnd;
    }
  } catch (const std::runtime_error&) {
    // The engine gave up (complexity or stack bound): keep what was found.
  } catch (const std::bad_alloc&) {
  }
  return matches;
}

Text matchText(const Match& match, std::string_view text) {
  if (!match.whole.matched || match.whole.length == 0 || match.whole.start >= text.size())
    return {};
  return Text(text.substr(match.whole.start, match.whole.length));
}

}  // namespace pixvane::patterns
