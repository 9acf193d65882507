#include "toolkit/pictures/background_decoder.h"

#include <sys/resource.h>
#include <unistd.h>

#include <QImageReader>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <thread>
#include <unordered_set>
#include <utility>
#include <vector>

#include "toolkit/runtime/window_thread.h"

namespace pixvane::toolkit {
namespace {

constexpr int kDecoderNice = 10;

class Decoder;
Decoder& decoder();

struct Request {
  std::uint64_t key;
  std::function<DrawnPicture()> decode;
  DecodedHandler decoded;
};

struct Decoded {
  std::uint64_t key;
  DrawnPicture picture;
  DecodedHandler decoded;
};

class Decoder {
 public:
  void request(Request request) {
    const std::lock_guard lock(mutex_);
    if (stopping_ || !pending_.insert(request.key).second) return;
    waiting_.push_back(std::move(request));
    if (waiting_.size() > kMostWaitingDecodes) {
      pending_.erase(waiting_.front().key);
      waiting_.pop_front();
    }
    if (!thread_.joinable()) start();
    wake_.notify_one();
  }

  // Stops the thread once its picture, if any, is decoded.
  void stop() {
    {
      const std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
  }

  bool pending(std::uint64_t key) {
    const std::lock_guard lock(mutex_);
    return pending_.contains(key);
  }

  void finish() {
    {
      std::unique_lock lock(mutex_);
      idle_.wait(lock, [this] { return pending_.empty(); });
    }
    handOver();
  }

 private:
  // Under the lock.
  void start() {
    // A program that ends while a picture is being decoded must stop the
    // thread before Qt's image plugins are unloaded. Listing the formats
    // loads the plugins' index now, so that its teardown comes after the
    // exit handler registered here (exit runs them in reverse order).
    QImageReader::supportedImageFormats();
    std::atexit([] { decoder().stop(); });
    thread_ = std::thread([this] { run(); });
  }

  void run() {
    // Decoding must not take the processor from the window thread.
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), kDecoderNice);
    std::unique_lock lock(mutex_);
    for (;;) {
      wake_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
      if (stopping_) return;
      Request request = std::move(waiting_.back());
      waiting_.pop_back();
      lock.unlock();
      DrawnPicture picture = request.decode();
      request.decode = nullptr;  // what it held goes here, not under the lock
      lock.lock();
      const bool firstDecoded = decoded_.empty();
      decoded_.push_back({request.key, std::move(picture), std::move(request.decoded)});
      if (firstDecoded) postFromAnyThread([this] { handOver(); });
      pending_.erase(request.key);
      if (pending_.empty()) idle_.notify_all();
    }
  }

  // Window thread.
  void handOver() {
    std::vector<Decoded> decoded;
    {
      const std::lock_guard lock(mutex_);
      decoded.swap(decoded_);
    }
    for (Decoded& done : decoded) done.decoded(done.key, std::move(done.picture));
  }

  std::mutex mutex_;
  std::condition_variable wake_;  // a request is waiting
  std::condition_variable idle_;  // nothing is pending
  std::deque<Request> waiting_;
  std::unordered_set<std::uint64_t> pending_;  // waiting or being decoded
  std::vector<Decoded> decoded_;               // for the window thread
  bool stopping_ = false;
  std::thread thread_;
};

Decoder& decoder() {
  // Never destroyed: the thread is stopped at exit, or ends with the program.
  static auto* instance = new Decoder;
  return *instance;
}

}  // namespace

void decodeInBackground(std::uint64_t key, std::function<DrawnPicture()> decode,
                        DecodedHandler decoded) {
  decoder().request({key, std::move(decode), std::move(decoded)});
}

bool decodePending(std::uint64_t key) { return decoder().pending(key); }

void finishBackgroundDecoding() { decoder().finish(); }

}  // namespace pixvane::toolkit
