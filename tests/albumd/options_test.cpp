/*
 * Tests command-line parsing into Options, the usage text, and two fault helpers. The first,
 * faultHits, decides for each fault, address, rate and seed whether that fault applies. The
 * second, FirstAnswers, reports an address as first only once. Parsing must fill every field from
 * valid arguments, keep the defaults when given none, and set error for each malformed or
 * out-of-range argument.
 */
#include "albumd/options.h"

#include <gtest/gtest.h>

#include "albumd/faults.h"

namespace pixvane::albumd {
namespace {

// Values come either as the next argument or after "=". --generated-album may repeat and each use
// appends a size. --push-back and --break-bodies take percentages (10 gives 0.1, 2.5 gives 0.025),
// while --fail-pictures is already a fraction.
TEST(OptionsTest, EveryOptionSetsItsField) {
  const ParsedOptions parsed = parseOptions({"--root",
                                             "/srv/albums",
                                             "--owner=小明",
                                             "--generated-album",
                                             "600",
                                             "--generated-album=20000",
                                             "--odd-names",
                                             "--port",
                                             "8080",
                                             "--page-size",
                                             "5",
                                             "--delay-ms",
                                             "250",
                                             "--fail-page",
                                             "base",
                                             "--fail-page",
                                             "2",
                                             "--stall-page",
                                             "/demo/album/index/1",
                                             "--fail-pictures",
                                             "0.25",
                                             "--seed",
                                             "7",
                                             "--reset-after-bytes",
                                             "100",
                                             "--push-back",
                                             "10",
                                             "--push-back-status",
                                             "503",
                                             "--retry-after",
                                             "7",
                                             "--break-bodies=2.5",
                                             "--set-cookie",
                                             "session=1; path=/",
                                             "--count-offset",
                                             "-3",
                                             "--page-count-marker",
                                             "3000000000",
                                             "--huge-page",
                                             "1048576",
                                             "--log"});
  ASSERT_EQ(parsed.error, "");
  const Options& o = parsed.options;
  EXPECT_EQ(o.root, "/srv/albums");
  EXPECT_EQ(o.owner, gbk("小明"));
  EXPECT_EQ(o.generatedAlbums, (std::vector<std::size_t>{600, 20000}));
  EXPECT_TRUE(o.oddNames);
  EXPECT_EQ(o.server.port, 8080);
  EXPECT_EQ(o.server.listing.pageSize, 5u);
  EXPECT_EQ(o.server.pageDelay, std::chrono::milliseconds(250));
  ASSERT_EQ(o.server.failPages.size(), 2u);
  // "base" matches a listing without a page number, while a number matches that page index under
  // any listing path.
  EXPECT_TRUE(o.server.failPages[0].matches("/demo/album", std::nullopt));
  EXPECT_TRUE(o.server.failPages[1].matches("/demo/album/x/index/2", 2));
  ASSERT_EQ(o.server.stallPages.size(), 1u);
  // A path given to --stall-page matches only that exact path, not another album's page with the
  // same index.
  EXPECT_TRUE(o.server.stallPages[0].matches("/demo/album/index/1", 1));
  EXPECT_FALSE(o.server.stallPages[0].matches("/demo/album/x/index/1", 1));
  EXPECT_DOUBLE_EQ(o.server.failPictureRate, 0.25);
  EXPECT_EQ(o.server.faultSeed, 7u);
  EXPECT_EQ(o.server.resetAfterBytes, 100u);
  EXPECT_DOUBLE_EQ(o.server.pushBackRate, 0.1);
  EXPECT_EQ(o.server.pushBackStatus, 503);
  EXPECT_EQ(o.server.retryAfter, std::chrono::seconds(7));
  EXPECT_DOUBLE_EQ(o.server.breakBodyRate, 0.025);
  EXPECT_EQ(o.server.setCookie, "session=1; path=/");
  EXPECT_EQ(o.server.listing.countOffset, -3);
  EXPECT_EQ(o.server.listing.claimedPageCount, 3'000'000'000);
  EXPECT_EQ(o.server.listing.padding, 1'048'576u);
  EXPECT_TRUE(o.server.log);
  EXPECT_FALSE(o.help);
}

// Port 0 leaves the choice of port to the system, which is what lets tests run servers side by
// side.
TEST(OptionsTest, DefaultsServeTheDemoOnAnyPort) {
  const ParsedOptions parsed = parseOptions({});
  EXPECT_EQ(parsed.error, "");
  EXPECT_EQ(parsed.options.owner, "demo");
  EXPECT_TRUE(parsed.options.root.empty());
  EXPECT_TRUE(parsed.options.generatedAlbums.empty());
  EXPECT_EQ(parsed.options.server.port, 0);
  EXPECT_EQ(parsed.options.server.listing.pageSize, 20u);
  EXPECT_EQ(parsed.options.server.pushBackRate, 0.0);
  EXPECT_EQ(parsed.options.server.pushBackStatus, 429);
  EXPECT_EQ(parsed.options.server.retryAfter, std::chrono::seconds(1));
  EXPECT_EQ(parsed.options.server.breakBodyRate, 0.0);
  EXPECT_FALSE(parsed.options.server.log);
  EXPECT_TRUE(parseOptions({"--help"}).options.help);
}

// Refused in turn: an unknown option, a missing value, a port over 65535 or with trailing
// characters, a page size of 0, negative values, fail-page values that are neither "base" nor a
// number, a fraction over 1, a percentage over 100, push-back statuses other than the accepted 429
// and 503, a cookie holding CR LF that would end its header line, the reserved owner "abpic", a
// value for the flag --log, and a non-numeric album size.
TEST(OptionsTest, BadCommandLinesAreRefused) {
  const std::vector<std::vector<std::string>> cases = {
      {"--bogus"},
      {"--port"},
      {"--port", "65536"},
      {"--port", "80x"},
      {"--page-size", "0"},
      {"--delay-ms", "-1"},
      {"--fail-page", "first"},
      {"--fail-page", "-1"},
      {"--fail-pictures", "1.5"},
      {"--push-back", "101"},
      {"--push-back", "-1"},
      {"--push-back-status", "500"},
      {"--push-back-status", "430"},
      {"--retry-after", "-1"},
      {"--break-bodies", "half"},
      {"--set-cookie", "a=1\r\nX: y"},
      {"--owner", "abpic"},
      {"--log=yes"},
      {"--generated-album", "many"},
  };
  for (const auto& arguments : cases) {
    // The trace shows the option and, when there is one, its last value.
    SCOPED_TRACE(arguments.front() + (arguments.size() > 1 ? " " + arguments.back() : ""));
    EXPECT_NE(parseOptions(arguments).error, "");
  }
}

TEST(OptionsTest, UsageNamesEveryOption) {
  const std::string usage = usageText();
  for (const char* name :
       {"--root", "--port", "--page-size", "--delay-ms", "--fail-page", "--stall-page",
        "--fail-pictures", "--reset-after-bytes", "--set-cookie", "--count-offset", "--odd-names",
        "--generated-album", "--page-count-marker", "--huge-page", "--push-back",
        "--push-back-status", "--retry-after", "--break-bodies", "--log"}) {
    EXPECT_NE(usage.find(name), std::string::npos) << name;
  }
}

// For each fault, faultHits must give the same answer for the same arguments, never hit at rate 0
// and always hit at rate 1. Over 4000 addresses at rate 0.25, each fault must hit about 1000 of
// them. Changing the seed from 9 to 10 must flip more than 500 answers.
TEST(FaultsTest, EachFaultHitsItsOwnFixedShareOfAddresses) {
  constexpr PictureFault kFaults[] = {PictureFault::Fail, PictureFault::PushBack,
                                      PictureFault::BreakBody};
  int hit[3] = {};
  int otherSeedDiffers[3] = {};
  int hitByTwo = 0;
  for (int i = 0; i < 4000; ++i) {
    const std::string path = "/demo/pic/item/g/" + std::to_string(i) + ".jpg";
    bool hits[3];
    for (std::size_t f = 0; f < 3; ++f) {
      hits[f] = faultHits(kFaults[f], path, 0.25, 9);
      EXPECT_EQ(faultHits(kFaults[f], path, 0.25, 9), hits[f]);
      EXPECT_FALSE(faultHits(kFaults[f], path, 0, 9));
      EXPECT_TRUE(faultHits(kFaults[f], path, 1, 9));
      hit[f] += hits[f];
      otherSeedDiffers[f] += faultHits(kFaults[f], path, 0.25, 10) != hits[f];
    }
    hitByTwo += hits[0] && hits[1];
  }
  for (std::size_t f = 0; f < 3; ++f) {
    SCOPED_TRACE(f);
    EXPECT_NEAR(hit[f], 1000, 120);
    EXPECT_GT(otherSeedDiffers[f], 500);
  }
  // Independent shares: a quarter of a quarter is hit by both.
  EXPECT_NEAR(hitByTwo, 250, 80);
}

// Each address is first only on its first call; later calls for it return false whatever other
// addresses come in between.
TEST(FaultsTest, FirstAnswersAreFirstOncePerAddress) {
  FirstAnswers answers;
  EXPECT_TRUE(answers.first("/a"));
  EXPECT_TRUE(answers.first("/b"));
  EXPECT_FALSE(answers.first("/a"));
  EXPECT_FALSE(answers.first("/b"));
}

}  // namespace
}  // namespace pixvane::albumd
