#pragma once
// An owner "owner" with one album of numbered pictures, served from memory on
// 127.0.0.1 with one listing page per series: the owner's album list at
// /owner/album, the album at /owner/album/a, thumbnails at
// /abpic/owner/a/<n>.jpg and the pictures at /pic/owner/a/<n>.jpg. A held
// address sends the first half of its answer and then waits until the holds
// are released, so a test can act while a run waits for it.

#include <condition_variable>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <string>

#include "tests/support/local_server.h"

namespace pixvane::faults {

class HeldAlbum {
 public:
  explicit HeldAlbum(int pictures);
  ~HeldAlbum();

  // Before the requests come.
  void setThumbnail(int n, std::string bytes);
  void hold(const std::string& path);

  // Whether a request to the held `path` is waiting now.
  bool waitingAt(const std::string& path) const;
  void release();

  std::string host() const { return server_.host(); }
  std::string thumbnailPath(int n) const;
  std::string picturePath(int n) const;
  std::string pictureAddress(int n) const { return server_.url(picturePath(n)); }
  // What the album serves at a picture's address.
  static std::string pictureBytes(int n);
  // The album's pictures that `folder` holds, each checked to be whole
  // (countSavedPictures).
  std::size_t savedIn(const std::filesystem::path& folder) const;

 private:
  struct Answer {
    std::string body;
    std::string type;
  };
  void serve(const std::string& path, const std::string& body, const std::string& type);
  std::string answerFor(const std::string& path, Answer& answer) const;

  const int pictures_;
  mutable std::mutex lock_;
  std::condition_variable released_;
  std::map<std::string, Answer> answers_;  // by path, under lock_
  std::set<std::string> held_;             // under lock_
  std::set<std::string> waiting_;          // under lock_
  bool releasing_ = false;                 // under lock_
  testsupport::LocalServer server_;        // last: stops before the rest goes
};

}  // namespace pixvane::faults
