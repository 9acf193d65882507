#include "toolkit/pictures/background_decoder.h"

#include <gtest/gtest.h>

#include <future>
#include <thread>
#include <vector>

#include "tests/toolkit/toolkit_fixture.h"
#include "toolkit/testing.h"

namespace pixvane::toolkit {
namespace {

class BackgroundDecoderTest : public ToolkitTest {
 protected:
  // Asks for `key`; its decode notes the key and which thread ran it, and
  // its handler notes the key and whether it ran on the window thread.
  void request(std::uint64_t key, std::function<void()> duringDecode = {}) {
    decodeInBackground(
        key,
        [this, key, duringDecode] {
          if (duringDecode) duringDecode();
          decodedOn.push_back(std::this_thread::get_id());
          return DrawnPicture{QImage(1, 1, QImage::Format_RGB32), QRect(0, 0, 1, 1), false};
        },
        [this](std::uint64_t done, DrawnPicture picture) {
          handled.push_back(done);
          handledOnWindowThread.push_back(isWindowThread());
          EXPECT_FALSE(picture.image.isNull());
        });
  }

  // Asks for `key`, whose decode holds the decoder until release() is called;
  // returns once that decode runs.
  void requestHolding(std::uint64_t key) {
    std::promise<void> started;
    request(key, [&started, released = released] {
      started.set_value();
      released.wait();
    });
    started.get_future().wait();
  }
  void release() { releaser.set_value(); }

  std::promise<void> releaser;
  std::shared_future<void> released = releaser.get_future().share();
  std::vector<std::thread::id> decodedOn;  // written by the decoding thread only
  std::vector<std::uint64_t> handled;
  std::vector<bool> handledOnWindowThread;
};

TEST_F(BackgroundDecoderTest, NewestFirstOnItsOwnThreadAndHandedToTheWindowThread) {
  // The first request holds the decoder until every other one is waiting.
  requestHolding(1000);
  request(1);
  request(2);
  request(2);  // already waiting: decoded once
  request(3);
  release();
  finishBackgroundDecoding();

  EXPECT_EQ(handled, (std::vector<std::uint64_t>{1000, 3, 2, 1}));
  EXPECT_EQ(handledOnWindowThread, std::vector<bool>(4, true));
  ASSERT_EQ(decodedOn.size(), 4U);
  for (const std::thread::id& thread : decodedOn) EXPECT_NE(thread, std::this_thread::get_id());
}

TEST_F(BackgroundDecoderTest, OnlyTheNewestRequestsWaitAndADroppedOneCanAskAgain) {
  requestHolding(2000);
  const std::uint64_t asked = kMostWaitingDecodes + 3;
  for (std::uint64_t key = 1; key <= asked; ++key) request(key);
  release();
  finishBackgroundDecoding();

  // Keys 1 to 3 were dropped for newer ones.
  ASSERT_EQ(handled.size(), 1 + kMostWaitingDecodes);
  EXPECT_EQ(handled[1], asked);
  EXPECT_EQ(handled.back(), 4U);

  handled.clear();
  request(1);
  finishBackgroundDecoding();
  EXPECT_EQ(handled, std::vector<std::uint64_t>{1});
}

}  // namespace
}  // namespace pixvane::toolkit
