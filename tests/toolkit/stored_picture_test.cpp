#include "toolkit/pictures/stored_picture.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/scoped_variable.h"
#include "tests/support/temp_folder.h"

namespace pixvane::toolkit {
namespace {

// A store keeps what fits its budget and no more; a picture that goes, a
// reloaded cell's or a replaced grid's, gives its room back.
TEST(PictureStoreTest, KeepsPicturesWithinItsBudgetAndTakesBackTheirRoom) {
  const testsupport::TempFolder folder;
  const testsupport::ScopedVariable temporaryFolder("TMPDIR", folder.path().c_str());
  PictureStore store(10000);
  std::vector<StoredPicture> kept;
  for (int k = 0; k < 3; ++k) kept.push_back(store.store(platform::Bytes(3000, char('a' + k))));
  const StoredPicture past = store.store(platform::Bytes(1001, 'x'));
  EXPECT_TRUE(past.empty());
  EXPECT_EQ(store.liveBytes(), 9000u);
  EXPECT_TRUE(kept[2].bytes() == platform::Bytes(3000, 'c'));
  EXPECT_EQ(folder.openFileBytes(), 9000u);

  const StoredPicture copy = kept[1];
  kept.erase(kept.begin(), kept.begin() + 2);
  EXPECT_EQ(store.liveBytes(), 6000u);  // the copy still holds its picture
  EXPECT_TRUE(copy.bytes() == platform::Bytes(3000, 'b'));
  EXPECT_FALSE(store.store(platform::Bytes(3000, 'e')).empty());

  kept.clear();
  EXPECT_EQ(store.liveBytes(), 3000u);
}

TEST(PictureStoreTest, TheFileGoesWithItsLastPicture) {
  const testsupport::TempFolder folder;
  const testsupport::ScopedVariable temporaryFolder("TMPDIR", folder.path().c_str());
  PictureStore store(10000);
  {
    const StoredPicture picture = store.store("bytes");
    EXPECT_EQ(folder.openFileBytes(), 5u);
  }
  EXPECT_EQ(store.liveBytes(), 0u);
  EXPECT_EQ(folder.openFileBytes(), 0u);
  EXPECT_EQ(store.store("again").bytes(), "again");
}

}  // namespace
}  // namespace pixvane::toolkit
