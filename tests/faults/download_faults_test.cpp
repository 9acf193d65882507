// Faults in the middle of a download of many pictures: the server goes away,
// or the folder stops taking files. The final message counts the truth, and
// every file under a picture's name is that picture, whole.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "tests/faults/fault_window.h"
#include "tests/support/album_service.h"
#include "tests/support/temp_folder.h"

namespace pixvane::faults {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kPictures = 300;
constexpr std::int64_t kStrikeAt = 100;  // pictures done when the fault strikes

enum class Fault { ServerGoesAway, FolderBecomesUnwritable };

std::string nameOf(Fault fault) {
  return fault == Fault::ServerGoesAway ? "ServerGoesAway" : "FolderBecomesUnwritable";
}

void PrintTo(Fault fault, std::ostream* out) { *out << nameOf(fault); }

// Taking write permission away binds everyone but root; the file system's
// immutable flag binds root too, where the file system has it.
enum class LockWay { Permissions, Immutable };

bool setImmutable(const fs::path& folder, bool on) {
  const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) return false;
  int flags = 0;
  bool done = ::ioctl(descriptor, FS_IOC_GETFLAGS, &flags) == 0;
  flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
  done = done && ::ioctl(descriptor, FS_IOC_SETFLAGS, &flags) == 0;
  ::close(descriptor);
  return done;
}

// A folder made unwritable, and writable again when this goes.
class LockedFolder {
 public:
  LockedFolder(fs::path folder, LockWay way) : folder_(std::move(folder)), way_(way) {
    if (way_ == LockWay::Permissions) {
      fs::permissions(folder_, fs::perms::owner_read | fs::perms::owner_exec);
    } else {
      setImmutable(folder_, true);
    }
  }
  ~LockedFolder() {
    if (way_ == LockWay::Immutable) setImmutable(folder_, false);
    fs::permissions(folder_, fs::perms::owner_all);
  }
  LockedFolder(const LockedFolder&) = delete;
  LockedFolder& operator=(const LockedFolder&) = delete;

 private:
  fs::path folder_;
  LockWay way_;
};

bool takesFiles(const fs::path& folder) {
  const fs::path probe = folder / "probe";
  const int descriptor = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (descriptor < 0) return false;
  ::close(descriptor);
  ::unlink(probe.c_str());
  return true;
}

// The first way that really stops this process from writing, or none.
std::optional<LockWay> wayToLock() {
  for (const LockWay way : {LockWay::Permissions, LockWay::Immutable}) {
    testsupport::TempFolder scratch;
    const LockedFolder locked(scratch.path(), way);
    if (!takesFiles(scratch.path())) return way;
  }
  return std::nullopt;
}

class DownloadFaultsTest : public FaultWindowTest, public ::testing::WithParamInterface<Fault> {};

TEST_P(DownloadFaultsTest, MessageCountsTheTruthAndOnlyWholePicturesStay) {
  const Fault fault = GetParam();
  std::optional<LockWay> lockWay;
  if (fault == Fault::FolderBecomesUnwritable) {
    lockWay = wayToLock();
    if (!lockWay) GTEST_SKIP() << "no way to make a folder unwritable for this user here";
  }
  testsupport::AlbumService service(
      {"--owner", "owner", "--generated-album", std::to_string(kPictures)});
  useAlbumHost(service.host());
  listAlbums("owner");
  listPictures();
  ASSERT_EQ(state->pictureFullUrls.size(), kPictures);
  // What the server serves, kept for after it has gone.
  std::map<std::string, std::optional<std::string>> served;
  for (const auto& address : state->pictureFullUrls) served[address] = servedAt(address);

  testsupport::TempFolder folder;
  std::optional<LockedFolder> locked;
  duringRuns([&] {
    if (controls.progressBar.position() < kStrikeAt) return false;
    if (lockWay) {
      locked.emplace(folder.path(), *lockWay);
    } else {
      service.kill();
    }
    return true;
  });
  downloadAllInto(folder.path());
  locked.reset();

  // A folder that refuses every change keeps the temporary files of the
  // pictures that were arriving, under hidden names of their own.
  const std::size_t saved = countSavedPictures(
      folder.path(), state->pictureFullUrls,
      [&](const std::string& address) { return served.at(address); }, lockWay.has_value());
  EXPECT_GE(saved, std::size_t{kStrikeAt});
  EXPECT_LT(saved, kPictures);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, downloadMessage(saved, kPictures - saved));
}

INSTANTIATE_TEST_SUITE_P(Faults, DownloadFaultsTest,
                         ::testing::Values(Fault::ServerGoesAway, Fault::FolderBecomesUnwritable),
                         [](const auto& instance) { return nameOf(instance.param); });

}  // namespace
}  // namespace pixvane::faults
