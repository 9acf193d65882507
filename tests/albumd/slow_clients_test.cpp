// Clients that hold the server up: heads trickled a line at a time, and
// answers that are never read. They must not starve other clients, nor take
// memory in proportion to what they ask for.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "albumd/folder_content.h"
#include "tests/albumd/raw_connection.h"
#include "tests/albumd/running_server.h"
#include "tests/support/temp_folder.h"

namespace pixvane::albumd {
namespace {

using testing::RawConnection;
using testing::RunningServer;
using Clock = std::chrono::steady_clock;

TEST(SlowClientsTest, HeadsTrickledPastTheDeadlineAreCutAndStarveNoOne) {
  constexpr auto kDeadline = std::chrono::milliseconds(2000);
  constexpr auto kLineEvery = std::chrono::milliseconds(100);
  constexpr auto kLate = std::chrono::seconds(2);  // generous: past it, a cut is missed
  constexpr std::size_t kSlowClients = 64;         // as many as the server has threads
  const struct {
    const char* name;
    std::string before;  // sent at once, ahead of the trickled head
  } cases[] = {
      {"a new connection", ""},
      {"a kept-alive connection", "GET /demo/album/one HTTP/1.1\r\n\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RunningServer running(testing::with([&](ServerOptions& o) { o.headerDeadline = kDeadline; }));
    const Clock::time_point start = Clock::now();
    std::vector<RawConnection> slow;
    for (std::size_t i = 0; i < kSlowClients; ++i) {
      slow.emplace_back(running.port());
      slow.back().send(c.before + "GET /demo/album HTTP/1.1\r\n");
    }
    std::future<std::pair<int, Clock::time_point>> normal = std::async(std::launch::async, [&] {
      const int status = running.status("/demo/album/one");
      return std::pair(status, Clock::now());
    });

    std::vector<std::optional<Clock::duration>> cutAfter(kSlowClients);
    for (int line = 0; Clock::now() < start + kDeadline + kLate; ++line) {
      for (std::size_t i = 0; i < kSlowClients; ++i) {
        if (cutAfter[i]) continue;
        const bool open = slow[i].receive(std::chrono::milliseconds(0)) &&
                          slow[i].send("X-Line: " + std::to_string(line) + "\r\n");
        if (!open) cutAfter[i] = Clock::now() - start;
      }
      if (std::all_of(cutAfter.begin(), cutAfter.end(), [](const auto& cut) { return cut; })) {
        break;
      }
      std::this_thread::sleep_for(kLineEvery);
    }

    const auto [status, answeredAt] = normal.get();
    EXPECT_EQ(status, 200);
    Clock::duration firstCut = kDeadline + kLate;
    std::size_t cut = 0;
    std::size_t early = 0;
    for (const std::optional<Clock::duration>& after : cutAfter) {
      if (!after) continue;
      ++cut;
      early += *after < kDeadline;
      firstCut = std::min(firstCut, *after);
    }
    EXPECT_EQ(cut, kSlowClients);
    EXPECT_EQ(early, 0u);
    // Answered while every slow client still hung on.
    EXPECT_LT(answeredAt - start, firstCut);
  }
}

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
