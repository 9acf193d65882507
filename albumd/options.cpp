/*
 * Parses the command line against one table of options. Each entry holds the option's name, a
 * value placeholder, help text, and a setter that checks and stores the value. Numeric setters go
 * through from_chars and reject anything that is not wholly a number in range. parseOptions stops
 * at the first problem and returns its message. usageText formats the same table, wrapping the
 * help text at 78 columns.
 */
#include "albumd/options.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <limits>
#include <optional>
#include <string_view>

namespace pixvane::albumd {

namespace {

template <typename Number>
std::optional<Number> numberIn(std::string_view text, Number lowest, Number highest) {
  Number value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be one number in range. "12x" stops before the x and fails, "65536" fails
  // as a port, and a value too large for Number fails through from_chars's error.
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < lowest ||
      value > highest) {
    return std::nullopt;
  }
  return value;
}

// Sets the option from its value; false when the value is not acceptable.
using Setter = std::function<bool(Options&, std::string_view)>;

template <typename Number>
Setter number(Number lowest, Number highest, std::function<void(Options&, Number)> set) {
  // Bounds and setter are copied into the lambda, which lives on in the option table.
  return [=](Options& options, std::string_view text) {
    const std::optional<Number> value = numberIn<Number>(text, lowest, highest);
    if (value) set(options, *value);
    return value.has_value();
  };
}

// `list` picks failPages or stallPages. Each use appends one selector, so the option can repeat.
Setter selectors(std::vector<PageSelector> ServerOptions::*list) {
  return [list](Options& options, std::string_view text) {
    const std::optional<PageSelector> selector = PageSelector::parse(gbk(text));
    if (selector) (options.server.*list).push_back(*selector);
    return selector.has_value();
  };
}

// A share of addresses given in percent, kept as a rate.
Setter percent(double ServerOptions::*rate) {
  // 25 percent is kept as a rate of 0.25.
  return number<double>(0, 100, [rate](Options& o, double v) { o.server.*rate = v / 100; });
}

// An empty `value` marks a flag, and parseOptions then refuses any value given to it.
struct Option {
  std::string_view name;
  std::string_view value;  // empty for a flag
  std::string_view help;
  Setter set;
};

constexpr std::int64_t kLargeCount = 1'000'000'000;
constexpr std::size_t kMaxAlbumSize = 2'000'000;

const std::vector<Option>& optionTable() {
  // Built on the first call and read by both parseOptions and usageText, so the help lists exactly
  // the options accepted.
  static const std::vector<Option> kOptions = {
      {"--root", "DIR", "serve the folder tree DIR/OWNER/ALBUM/PICTURE files",
       [](Options& o, std::string_view v) {
         o.root = std::filesystem::path(v);
         // The path is stored even when empty, but an empty value fails the option.
         return !v.empty();
       }},
      {"--owner", "NAME", "name of the generated owner (default demo)",
       [](Options& o, std::string_view v) {
         const std::optional<Text> name = gbkFromUtf8(v);
         // The name is kept only when it converts from UTF-8 to GBK and reservedSegment does not
         // flag it. Otherwise the option fails and the default stays.
         if (name && !reservedSegment(*name)) o.owner = *name;
         return name && !reservedSegment(*name);
       }},
      {"--generated-album", "SIZE",
       "give the generated owner an album of SIZE pictures of realistic size instead of the "
       "demo albums (repeatable)",
       number<std::size_t>(0, kMaxAlbumSize,
                           [](Options& o, std::size_t v) { o.generatedAlbums.push_back(v); })},
      {"--odd-names", "", "give generated pictures awkward file names",
       [](Options& o, std::string_view) { return o.oddNames = true; }},
      {"--port", "N", "listen on 127.0.0.1:N; 0, the default, takes any free port",
       number<int>(0, 65535, [](Options& o, int v) { o.server.port = v; })},
      {"--page-size", "N", "entries on one listing page (default 20)",
       number<std::size_t>(1, kMaxAlbumSize,
                           [](Options& o, std::size_t v) { o.server.listing.pageSize = v; })},
      {"--delay-ms", "N", "answer every listing page after N milliseconds",
       number<std::int64_t>(
           0, 3'600'000,
           [](Options& o, std::int64_t v) { o.server.pageDelay = std::chrono::milliseconds(v); })},
      {"--fail-page", "WHICH",
       "fail listing pages: 'base' (every series' base address), N (every series' page N) or "
       "a request path such as /demo/album/index/1 (repeatable)",
       selectors(&ServerOptions::failPages)},
      {"--stall-page", "WHICH", "never answer these listing pages, WHICH as for --fail-page",
       selectors(&ServerOptions::stallPages)},
      {"--fail-pictures", "RATE",
       "fail about RATE (0 to 1) of all thumbnail and full-size addresses; the same address "
       "always fails",
       number<double>(0, 1, [](Options& o, double v) { o.server.failPictureRate = v; })},
      {"--push-back", "PERCENT",
       "answer the first request for about PERCENT % of all thumbnail and full-size addresses "
       "with the --push-back-status and a Retry-After header, as a busy server does; later "
       "requests for them are served",
       percent(&ServerOptions::pushBackRate)},
      {"--push-back-status", "CODE", "429 (the default) or 503",
       [](Options& o, std::string_view v) {
         const std::optional<int> code = numberIn<int>(v, 429, 503);
         // The value is first parsed in the range 429 to 503, then only the two exact codes pass:
         // 450 parses but fails.
         const bool known = code == 429 || code == 503;
         if (known) o.server.pushBackStatus = *code;
         return known;
       }},
      {"--retry-after", "SECONDS", "the Retry-After of --push-back answers (default 1)",
       number<std::int64_t>(
           0, 86'400,
           [](Options& o, std::int64_t v) { o.server.retryAfter = std::chrono::seconds(v); })},
      {"--break-bodies", "PERCENT",
       "the first answer for about PERCENT % of all full-size pictures announces the whole "
       "length, sends half of the body and closes the connection; later answers are whole",
       percent(&ServerOptions::breakBodyRate)},
      {"--seed", "N",
       "which addresses --fail-pictures, --push-back and --break-bodies pick (default 1)",
       number<std::uint64_t>(0, std::numeric_limits<std::uint64_t>::max(),
                             [](Options& o, std::uint64_t v) { o.server.faultSeed = v; })},
      {"--reset-after-bytes", "N",
       "a failure sends the real answer's headers and N bytes of its body, then closes the "
       "connection, instead of answering 500",
       number<std::size_t>(0, std::numeric_limits<std::size_t>::max(),
                           [](Options& o, std::size_t v) { o.server.resetAfterBytes = v; })},
      {"--set-cookie", "TEXT", "send the header Set-Cookie: TEXT with every listing page",
       [](Options& o, std::string_view v) {
         o.server.setCookie = Text(v);
         // Empty text, or text holding a CR or LF that would end the header line, fails the
         // option.
         return !v.empty() && v.find_first_of("\r\n") == std::string_view::npos;
       }},
      {"--count-offset", "N", "show every album's picture count plus N",
       number<std::int64_t>(-kLargeCount, kLargeCount,
                            [](Options& o, std::int64_t v) { o.server.listing.countOffset = v; })},
      {"--page-count-marker", "N", "make every pager claim N pages",
       number<std::int64_t>(
           std::numeric_limits<std::int64_t>::min() + 1, std::numeric_limits<std::int64_t>::max(),
           [](Options& o, std::int64_t v) { o.server.listing.claimedPageCount = v; })},
      {"--huge-page", "BYTES", "add BYTES of filler to every listing page's entry block",
       number<std::size_t>(0, std::size_t{1} << 30,
                           [](Options& o, std::size_t v) { o.server.listing.padding = v; })},
      {"--log", "",
       "print a line for every request on standard error: method, path, status and the body "
       "bytes sent",
       [](Options& o, std::string_view) {
         // %.*s prints exactly line.size() bytes, since the view need not end in a null.
         o.server.log = [](std::string_view line) {
           std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
         };
         return true;
       }},
      {"--help", "", "print this help", [](Options& o, std::string_view) { return o.help = true; }},
  };
  return kOptions;
}

}  // namespace

// Options are applied in command-line order, so a later use of a single-valued option overrides an
// earlier one.
ParsedOptions parseOptions(const std::vector<std::string>& arguments) {
  ParsedOptions parsed;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    std::string_view argument = arguments[i];
    std::optional<std::string_view> value;
    // --port=8080 splits at the first equals sign into a name and a value; --port 8080 takes the
    // next argument instead.
    if (const std::size_t equals = argument.find('='); equals != std::string_view::npos) {
      value = argument.substr(equals + 1);
      argument = argument.substr(0, equals);
    }
    const std::vector<Option>& table = optionTable();
    const auto option = std::find_if(table.begin(), table.end(),
                                     [&](const Option& o) { return o.name == argument; });
    // The first unknown option ends parsing with its message, and later arguments are not looked
    // at.
    if (option == table.end()) {
      parsed.error = "unknown option " + std::string(argument);
      return parsed;
    }
    if (!option->value.empty() && !value) {
      if (i + 1 == arguments.size()) {
        parsed.error = std::string(argument) + " needs a value";
        return parsed;
      }
      // The next argument is taken whatever it is: --root --port sets the root to "--port".
      value = arguments[++i];
    }
    // A flag given with an equals sign fails, even --help= with nothing after it.
    if (option->value.empty() && value) {
      parsed.error = std::string(argument) + " takes no value";
      return parsed;
    }
    // Flags get an empty value, which their setters ignore.
    if (!option->set(parsed.options, value.value_or(""))) {
      parsed.error =
          "bad value for " + std::string(argument) + ": " + std::string(value.value_or(""));
      return parsed;
    }
  }
  return parsed;
}

std::string usageText() {
  std::string text =
      "Usage: pixvane-albumd [OPTION]...\n"
      "The sample album service: owners' album listings and albums as paged GBK pages,\n"
      "thumbnails under /abpic/ and full-size pictures under /pic/, on 127.0.0.1 only.\n"
      "Without --root or --generated-album it serves the demo owner. It prints\n"
      "\"listening on 127.0.0.1:PORT\" once it accepts connections, and stops on\n"
      "SIGINT or SIGTERM.\n\n";
  // Help text wraps at 78 columns, with each continuation line indented by six spaces below the
  // option's name.
  constexpr std::size_t kWidth = 78;
  constexpr std::string_view kIndent = "      ";
  for (const Option& option : optionTable()) {
    text += "  " + std::string(option.name);
    if (!option.value.empty()) text += " " + std::string(option.value);
    std::string line(kIndent);
    std::size_t start = 0;
    while (start < option.help.size()) {
      // When no space is left, npos minus start still reaches past the end, so substr takes the
      // last word whole.
      const std::size_t space = option.help.find(' ', start);
      const std::string_view word = option.help.substr(start, space - start);
      // A line breaks only once it already holds a word, so a word too long for any line stands
      // alone, unbroken.
      if (line.size() > kIndent.size() && line.size() + 1 + word.size() > kWidth) {
        text += "\n" + line;
        line = kIndent;
      }
      line += (line.size() > kIndent.size() ? " " : "") + std::string(word);
      // After the last word, start jumps to the end of the help and the loop stops.
      start = space == std::string_view::npos ? option.help.size() : space + 1;
    }
    // The option's name line is followed by its last, still unflushed, help line.
    text += "\n" + line + "\n";
  }
  return text;
}

}  // namespace pixvane::albumd
