/*
 * Tests ScratchFile against a TempFolder. Appended spans read back exactly, and a released span
 * reads back as zeros while the rest stays. The file has no name in its folder and lasts only
 * while held. Creating it in a missing folder fails.
 */
#include "platform/scratch_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/temp_folder.h"

namespace pixvane::platform {
namespace {

using testsupport::TempFolder;

TEST(ScratchFileTest, GivesBackEachAppendByItsPlace) {
  const TempFolder folder;
  auto file = ScratchFile::createIn(folder.path().string());
  ASSERT_TRUE(file);
  // The pieces cover plain text, embedded NUL bytes, an empty append and 3 MiB (3 << 20). The NUL
  // piece gets an explicit length of 6 so the string is not cut at its first zero.
  const Bytes pieces[] = {"first", std::string("\0zero\0", 6), "", Bytes(3 << 20, 'x'), "last"};
  std::vector<FileSpan> spans;
  for (const Bytes& piece : pieces) {
    const auto span = file->append(piece);
    ASSERT_TRUE(span);
    spans.push_back(*span);
  }
  for (std::size_t k = 0; k < spans.size(); ++k) EXPECT_EQ(file->read(spans[k]), pieces[k]) << k;
  // This span is one byte longer than the last append, so it reaches past the end of the file; the
  // test expects an empty result rather than a short read.
  EXPECT_EQ(file->read({spans.back().offset, spans.back().length + 1}), "");
}

// Released bytes are gone from the file (read back as zeros) and the rest stay.
TEST(ScratchFileTest, ReleasedBytesGiveTheirRoomBack) {
  const TempFolder folder;
  auto file = ScratchFile::createIn(folder.path().string());
  ASSERT_TRUE(file);
  const auto first = file->append(Bytes(1 << 20, 'a'));
  const auto second = file->append(Bytes(1 << 20, 'b'));
  ASSERT_TRUE(first && second);
  file->release(*first);
  EXPECT_EQ(file->read(*first), Bytes(1 << 20, '\0'));
  EXPECT_EQ(file->read(*second), Bytes(1 << 20, 'b'));
}

// While the file is held, the test expects the folder to list no entry and openFileBytes to report
// the 1000 appended bytes. Once `file` leaves its scope, openFileBytes must report 0.
TEST(ScratchFileTest, LeavesNoNameAndGoesWithItsHolder) {
  const TempFolder folder;
  {
    auto file = ScratchFile::createIn(folder.path().string());
    ASSERT_TRUE(file);
    ASSERT_TRUE(file->append(Bytes(1000, 'x')));
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
    EXPECT_EQ(folder.openFileBytes(), 1000U);
  }
  EXPECT_EQ(folder.openFileBytes(), 0U);
}

TEST(ScratchFileTest, NoFileWhereNoneCanBeMade) {
  const TempFolder folder;
  EXPECT_FALSE(ScratchFile::createIn((folder.path() / "missing").string()));
}

}  // namespace
}  // namespace pixvane::platform
