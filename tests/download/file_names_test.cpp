#include "download/file_names.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/encoding.h"

namespace pixvane::download {
namespace {

TEST(FileNames, LastSegmentOfTheAddress) {
  const struct {
    std::string address, name;
  } cases[] = {
      {"http://h/pic/x.jpg", "x.jpg"},
      {"http://h/a/b/c.d.png", "c.d.png"},
      {"noslash.jpg", "noslash.jpg"},
      {"http://h/pic/", ""},
      {"http://h/pic/..", ".."},
      {"http://h/pic/x.jpg?w=1", "x.jpg?w=1"},
      {"http://h/\xCD\xBC/\xCD\xBC\xC6\xAC.jpg", "\xCD\xBC\xC6\xAC.jpg"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.address);
    EXPECT_EQ(fileNameOf(c.address), c.name);
  }
}

TEST(FileNames, FolderPrefixGetsOneSlash) {
  EXPECT_EQ(folderPrefix("/tmp/pics"), "/tmp/pics/");
  EXPECT_EQ(folderPrefix("/tmp/pics/"), "/tmp/pics/");
  EXPECT_EQ(folderPrefix("/"), "/");
}

TEST(FileNames, CandidatesNumberBeforeTheFirstDot) {
  const struct {
    std::string name;
    int attempt;
    std::string candidate;
  } cases[] = {
      {"x.jpg", 0, "x.jpg"},
      {"x.jpg", 1, "x(1).jpg"},
      {"x.jpg", 2, "x(2).jpg"},
      {"x.jpg", 12, "x(12).jpg"},
      {"a.b.jpg", 1, "a(1).b.jpg"},
      {"noext", 1, "noext(1)"},
      {".hidden", 1, "(1).hidden"},
      {"trailing.", 3, "trailing(3)."},
      // A dot inside a two-byte character is not a dot.
      {"\x81.x.jpg", 1, "\x81.x(1).jpg"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name + " " + std::to_string(c.attempt));
    EXPECT_EQ(candidateName(c.name, c.attempt), c.candidate);
  }
}

// As the worker names a picture: the safe name, then its candidates.
std::string segmentOf(const std::string& address, int attempt) {
  return fileSegment(candidateName(safeFileName(fileNameOf(address)), attempt));
}

TEST(FileNames, HostileNamesAreMadeVisibleOrGiveNoSegment) {
  const struct {
    std::string address, segment, next;  // no segment: never written, no next
  } cases[] = {
      {"http://h/pic/x.jpg", "x.jpg", "x(1).jpg"},
      {"http://h/pic/a\\b.jpg", "a\\b.jpg", "a\\b(1).jpg"},
      {"http://h/\xCD\xBC\xC6\xAC.jpg", "\xE5\x9B\xBE\xE7\x89\x87.jpg",
       "\xE5\x9B\xBE\xE7\x89\x87(1).jpg"},
      // No hidden files, and the numbers go into the visible name.
      {"http://h/pic/.bash_profile", "_bash_profile", "_bash_profile(1)"},
      {"http://h/pic/.x.jpg", "_x.jpg", "_x(1).jpg"},
      {"http://h/pic/...", "_..", "_(1).."},
      {"http://h/pic/..x", "_.x", "_(1).x"},
      // No control bytes.
      {"http://h/pic/a\r\nb.jpg", "a__b.jpg", "a__b(1).jpg"},
      {"http://h/pic/\t\x1F\x7F", "___", "___(1)"},
      {"http://h/pic/\x01.x", "_.x", "_(1).x"},
      // Bytes that do not convert are dropped first, so none hides a dot or
      // a control byte.
      {"http://h/\xFF.bashrc", "_bashrc", "_bashrc(1)"},
      {"http://h/x\x81\r.jpg", "x_.jpg", "x_(1).jpg"},
      {"http://h/\x81.x.jpg", "_x.jpg", "_x(1).jpg"},
      // Names that cannot be a file inside the folder.
      {"http://h/pic/", "", ""},
      {"http://h/pic/.", "", ""},
      {"http://h/pic/..", "", ""},
      {"..", "", ""},
      {std::string("http://h/x\0.jpg", 15), "", ""},
      {"http://h/\xFF..", "", ""},
      {"http://h/\xFF", "", ""},
      // A lead byte hides the "/" after it from the search but not from the path.
      {"http://h/x\x81/..", "", ""},
      {"http://h/x\x81/y.jpg", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.address));
    EXPECT_EQ(segmentOf(c.address, 0), c.segment);
    if (!c.segment.empty()) {
      EXPECT_EQ(segmentOf(c.address, 1), c.next);
    }
  }
}

// A name must show as what it is: nothing in it may reorder it, hide part of
// it or break it into lines.
TEST(FileNames, CharactersThatChangeHowANameShowsBecomeUnderscores) {
  const char* const hidden[] = {
      "\u0085", "\u009F", "\u061C", "\u200B", "\u200D", "\u200E", "\u200F",
      "\u2028", "\u2029", "\u202A", "\u202E", "\u2066", "\u2069", "\uFEFF",
  };
  for (const char* character : hidden) {
    SCOPED_TRACE(testing::PrintToString(std::string(character)));
    const std::string address =
        platform::textFromUtf8(std::string("http://h/photo") + character + "gpj.exe");
    EXPECT_EQ(segmentOf(address, 0), "photo_gpj.exe");
  }
  // Characters that show stay, outside code page 936 too.
  const std::string shown = "\u00E9\u05D0\u200A\u2030\u2065.jpg";
  EXPECT_EQ(segmentOf(platform::textFromUtf8("http://h/" + shown), 0), shown);
}

// `count` times the character 图: in the names as the address gives them,
// and as the file system gets them, three bytes each.
std::string picturesGbk(std::size_t count) {
  std::string text;
  for (std::size_t n = 0; n < count; ++n) text += "\xCD\xBC";
  return text;
}
std::string picturesUtf8(std::size_t count) {
  std::string text;
  for (std::size_t n = 0; n < count; ++n) text += "\xE5\x9B\xBE";
  return text;
}

// A name too long for the file system loses characters before its
// extension, whole ones, as few as make it fit with its number.
TEST(FileNames, CandidateSegmentsFitTheFileSystem) {
  // "ab", 98 characters and ".jpg": 300 bytes of UTF-8.
  const std::string long300 = "ab" + picturesGbk(98) + ".jpg";
  const struct {
    std::string name;
    int attempt;
    std::string segment;  // empty: the name cannot stand
  } cases[] = {
      {"x.jpg", 0, "x.jpg"},
      {"x.jpg", 12, "x(12).jpg"},
      {picturesGbk(2) + ".jpg", 1, picturesUtf8(2) + "(1).jpg"},
      // 255 bytes stand as they are; with a number they are cut again.
      {"ab" + picturesGbk(83) + ".jpg", 0, "ab" + picturesUtf8(83) + ".jpg"},
      {"ab" + picturesGbk(83) + ".jpg", 1, "ab" + picturesUtf8(82) + "(1).jpg"},
      {long300, 0, "ab" + picturesUtf8(83) + ".jpg"},     // 255 bytes
      {long300, 1, "ab" + picturesUtf8(82) + "(1).jpg"},  // 255 bytes
      // A cut inside a character takes the whole character.
      {long300, 12, "ab" + picturesUtf8(81) + "(12).jpg"},  // 253 bytes
      // Without a dot, the end of the name goes.
      {picturesGbk(100), 0, picturesUtf8(85)},
      {picturesGbk(100), 1, picturesUtf8(84) + "(1)"},
      {std::string(300, 'n'), 0, std::string(255, 'n')},
      // Only the last dot begins the extension.
      {"a.b" + std::string(300, 'c') + ".jpg", 1, "a(1).b" + std::string(245, 'c') + ".jpg"},
      // An extension that does not fit by itself leaves nothing to cut.
      {"x." + std::string(260, 'e'), 0, ""},
      {"x." + std::string(252, 'e'), 0, "x." + std::string(252, 'e')},
      {"x." + std::string(252, 'e'), 1, ""},
      // A name that cannot stand does not become one by being cut.
      {"a/" + std::string(300, 'b'), 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.name) + " " + std::to_string(c.attempt));
    const std::string segment = candidateSegment(c.name, c.attempt);
    EXPECT_EQ(segment, c.segment);
    EXPECT_LE(segment.size(), kLongestSegment);
  }
}

}  // namespace
}  // namespace pixvane::download
