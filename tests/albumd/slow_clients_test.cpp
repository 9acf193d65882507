// Clients that hold the server up: answers that are never read. They must not
// take memory in proportion to what they ask for.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <vector>

#include "albumd/folder_content.h"
#include "tests/albumd/raw_connection.h"
#include "tests/albumd/running_server.h"
#include "tests/support/temp_folder.h"

namespace pixvane::albumd {
namespace {

using testing::RawConnection;
using testing::RunningServer;

constexpr std::size_t kLargeFileSize = std::size_t{16} << 20;
constexpr const char* kLargePicture = "/alice/pic/item/album/big.jpg";

void writeLargePicture(std::ostream& out, char byte) {
  const std::string megabyte(std::size_t{1} << 20, byte);
  for (std::size_t written = 0; written < kLargeFileSize; written += megabyte.size()) {
    out << megabyte;
  }
}

// A folder tree of owner "alice", album "album" and a picture "big.jpg" of
// kLargeFileSize bytes "x", last changed a day ago.
struct LargeFile {
  LargeFile() {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    writeLargePicture(out, 'x');
    out.close();
    std::filesystem::last_write_time(
        path, std::filesystem::file_time_type::clock::now() - std::chrono::hours(24));
  }
  // Writes every byte anew as `byte`, in place: same file, same size.
  void overwrite(char byte) const {
    std::ofstream out(path, std::ios::binary | std::ios::in);
    writeLargePicture(out, byte);
  }

  testsupport::TempFolder root;
  std::filesystem::path path = root.path() / "alice" / "album" / "big.jpg";
};

bool bodyBegun(const std::string& received) {
  const std::size_t headEnd = received.find("\r\n\r\n");
  return headEnd != std::string::npos && received.size() > headEnd + 4;
}

// A client that asks for the large picture and reads no more than the first
// bytes of its body, so that the server is sending it.
RawConnection slowReader(const RunningServer& running) {
  RawConnection reader(running.port(), 4096);
  reader.send(std::string("GET ") + kLargePicture + " HTTP/1.1\r\n\r\n");
  for (int wait = 0; wait < 50 && !bodyBegun(reader.received()); ++wait) {
    reader.receive(std::chrono::milliseconds(100));
  }
  EXPECT_TRUE(bodyBegun(reader.received()));
  return reader;
}

TEST(SlowClientsTest, SlowReadersOfALargeFileHoldNoCopyOfIt) {
  constexpr std::size_t kReaders = 6;
  const LargeFile file;
  const RunningServer running({}, Content{loadFolderTree(file.root.path()).owners});
  // One part first, so that what any answer needs is there before counting.
  const httplib::Result part = running.client().Get(kLargePicture, {{"Range", "bytes=0-99"}});
  ASSERT_TRUE(part);
  EXPECT_EQ(part->status, 206);

  const std::size_t before = testing::residentBytes();
  std::vector<RawConnection> readers;
  for (std::size_t i = 0; i < kReaders; ++i) readers.push_back(slowReader(running));
  EXPECT_LT(testing::residentBytes(), before + kLargeFileSize);
}

// Sent a piece at a time, an answer could mix two versions under the tag of the
// first, and a resumed download would keep the mix: it is cut short instead.
TEST(SlowClientsTest, AFileChangedUnderASlowReaderIsNeverSentMixed) {
  const LargeFile file;
  const RunningServer running({}, Content{loadFolderTree(file.root.path()).owners});
  RawConnection reader = slowReader(running);
  file.overwrite('y');
  std::size_t had = 0;
  do {
    had = reader.received().size();
  } while (reader.receive(std::chrono::seconds(5)) && reader.received().size() > had);

  const std::size_t headEnd = reader.received().find("\r\n\r\n");
  ASSERT_NE(headEnd, std::string::npos);
  const std::string_view body = std::string_view(reader.received()).substr(headEnd + 4);
  EXPECT_LE(body.size(), kLargeFileSize);
  EXPECT_EQ(body.find_first_not_of('x'), std::string_view::npos);
}

}  // namespace
}  // namespace pixvane::albumd
