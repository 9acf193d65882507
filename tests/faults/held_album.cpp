/*
 * Serves a generated album from memory and lets a test stall chosen requests halfway through. One
 * catch-all route asks answerFor for each body. When the requested path was held, the content
 * provider sends the first half, records the path in waiting_, and blocks on released_ until
 * release sets releasing_. Tests call hold and setThumbnail before any request arrives, poll
 * waitingAt, then call release. Every shared set is read and written under lock_.
 */
#include "tests/faults/held_album.h"

#include <optional>
#include <vector>

#include "tests/faults/fault_window.h"

namespace pixvane::faults {
namespace {

constexpr const char* kPageType = "text/html";
constexpr const char* kAlbumList = "/owner/album";
constexpr const char* kAlbum = "/owner/album/a";

std::string listingPage(const std::string& entries) {
  return "<html><body><div id=\"forimgs\">" + entries + "</div></body></html>";
}

}  // namespace

HeldAlbum::HeldAlbum(int pictures) : pictures_(pictures) {
  for (int n = 1; n <= pictures; ++n) {
    serve(thumbnailPath(n), "thumbnail " + std::to_string(n), "image/jpeg");
    serve(picturePath(n), pictureBytes(n), "image/jpeg");
  }
  // Each connection carries a single request, so a request stalled halfway ties up only its own
  // connection.
  server_.routes().set_keep_alive_max_count(1);
  server_.routes().Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
    Answer answer;
    const std::string path = answerFor(request.path, answer);
    if (path.empty()) {
      response.status = 404;
      return;
    }
    bool held = false;
    {
      const std::lock_guard guard(lock_);
      held = held_.contains(path);
    }
    const std::size_t size = answer.body.size();
    // For a held 20000-byte body, half is 10000. For any other body, half equals its size, so the
    // first write sends everything.
    const std::size_t half = held ? size / 2 : size;
    response.set_content_provider(size, answer.type,
                                  [this, path, half, body = std::move(answer.body)](
                                      std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                    // The wait happens only on the call that starts at the
                                    // midpoint, after the first half is out. releasing_ stays true
                                    // once set, so every held request after a release passes
                                    // straight through.
                                    if (offset == half) {
                                      std::unique_lock guard(lock_);
                                      waiting_.insert(path);
                                      released_.wait(guard, [this] { return releasing_; });
                                      waiting_.erase(path);
                                    }
                                    const std::size_t end = offset < half ? half : body.size();
                                    return sink.write(body.data() + offset, end - offset);
                                  });
  });
  server_.start();
}

// Wakes any provider still blocked at a midpoint; without this, those server threads would wait
// forever.
HeldAlbum::~HeldAlbum() { release(); }

void HeldAlbum::serve(const std::string& path, const std::string& body, const std::string& type) {
  const std::lock_guard guard(lock_);
  // A later call for the same path replaces the earlier answer, which is how setThumbnail
  // overrides the constructor's thumbnail.
  answers_[path] = Answer{body, type};
}

// The answer at `path`, with the path it is held under; an empty path when
// there is none. A series' base address and its page 0 are the same page.
std::string HeldAlbum::answerFor(const std::string& path, Answer& answer) const {
  if (path == kAlbumList || path == std::string(kAlbumList) + "/index/0") {
    answer = {listingPage("{purl:\"" + std::string(kAlbum) + "\",pname:\"Album\",pnum:\"" +
                          std::to_string(pictures_) + "\"}"),
              kPageType};
    // The requested path itself is returned. So a hold on the /index/0 form stalls only that
    // request, not the base address.
    return path;
  }
  if (path == kAlbum || path == std::string(kAlbum) + "/index/0") {
    std::string entries;
    for (int n = 1; n <= pictures_; ++n) {
      // Each entry carries the thumbnail's full address on this server and is named by its number.
      entries +=
          "{psrc:\"" + server_.url(thumbnailPath(n)) + "\",pname:\"" + std::to_string(n) + "\"},";
    }
    answer = {listingPage(entries), kPageType};
    return path;
  }
  const std::lock_guard guard(lock_);
  const auto found = answers_.find(path);
  if (found == answers_.end()) return {};
  answer = found->second;
  return path;
}

void HeldAlbum::setThumbnail(int n, std::string bytes) {
  serve(thumbnailPath(n), std::move(bytes), "image/jpeg");
}

void HeldAlbum::hold(const std::string& path) {
  const std::lock_guard guard(lock_);
  held_.insert(path);
}

bool HeldAlbum::waitingAt(const std::string& path) const {
  const std::lock_guard guard(lock_);
  return waiting_.contains(path);
}

void HeldAlbum::release() {
  {
    const std::lock_guard guard(lock_);
    releasing_ = true;
  }
  released_.notify_all();
}

std::string HeldAlbum::thumbnailPath(int n) const {
  return "/abpic/owner/a/" + std::to_string(n) + ".jpg";
}

std::string HeldAlbum::picturePath(int n) const {
  return "/pic/owner/a/" + std::to_string(n) + ".jpg";
}

std::string HeldAlbum::pictureBytes(int n) {
  std::string bytes = "picture " + std::to_string(n) + "\n";
  while (bytes.size() < 20000) bytes += std::to_string(bytes.size() * n);
  return bytes;
}

std::size_t HeldAlbum::savedIn(const std::filesystem::path& folder) const {
  std::vector<std::string> addresses;
  for (int n = 1; n <= pictures_; ++n) addresses.push_back(pictureAddress(n));
  return countSavedPictures(folder, addresses, [](const std::string& address) {
    // Recovers n from the address's stem, ".../3.jpg" giving 3, and expects that picture's bytes.
    return std::optional(pictureBytes(std::stoi(std::filesystem::path(address).stem().string())));
  });
}

}  // namespace pixvane::faults
