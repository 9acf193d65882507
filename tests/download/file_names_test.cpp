#include "download/file_names.h"

#include <gtest/gtest.h>

#include <string>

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

TEST(FileNames, HostileNamesGiveNoSegment) {
  const struct {
    std::string address, segment;  // an empty segment: never written
  } cases[] = {
      {"http://h/pic/x.jpg", "x.jpg"},
      {"http://h/pic/...", "..."},
      {"http://h/pic/..x", "..x"},
      {"http://h/pic/a\\b.jpg", "a\\b.jpg"},
      {"http://h/\xCD\xBC\xC6\xAC.jpg", "\xE5\x9B\xBE\xE7\x89\x87.jpg"},
      {"http://h/pic/", ""},
      {"http://h/pic/.", ""},
      {"http://h/pic/..", ""},
      {"..", ""},
      {std::string("http://h/x\0.jpg", 15), ""},
      // Bytes that do not convert are dropped: what remains is checked.
      {"http://h/\xFF..", ""},
      {"http://h/\xFF", ""},
      // A lead byte hides the "/" after it from the search but not from the path.
      {"http://h/x\x81/..", ""},
      {"http://h/x\x81/y.jpg", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.address));
    EXPECT_EQ(fileSegment(fileNameOf(c.address)), c.segment);
  }
}

}  // namespace
}  // namespace pixvane::download
