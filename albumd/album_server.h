#pragma once
// The album service over HTTP, on 127.0.0.1 only: listing pages, thumbnails
// and full-size pictures of the content, and the faults that tests ask for.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "albumd/content.h"
#include "albumd/faults.h"
#include "albumd/listing.h"

namespace pixvane::albumd {

struct ServerOptions {
  int port = 0;  // 0: any free port
  // A connection that has not sent the whole head of its next request (its
  // request line and headers) this long after the server began to wait for
  // it is closed.
  std::chrono::milliseconds headerDeadline{10'000};
  ListingOptions listing;
  std::chrono::milliseconds pageDelay{0};  // before every listing page answer
  std::vector<PageSelector> failPages;     // answered as failures
  std::vector<PageSelector> stallPages;    // never answered while the server runs
  double failPictureRate = 0;              // share of picture addresses that fail
  std::uint64_t faultSeed = 1;             // which addresses the picture faults hit
  // A failure is a 500 answer; with this set, it is instead the real answer
  // cut off after this many bytes of its body.
  std::optional<std::size_t> resetAfterBytes;
  // Busy but honest: the first request for this share of picture and
  // thumbnail addresses is answered with `pushBackStatus` (429 or 503) and a
  // Retry-After of `retryAfter`; later requests are served.
  double pushBackRate = 0;
  int pushBackStatus = 429;
  std::chrono::seconds retryAfter{1};
  // The first answer for this share of full-size pictures announces its
  // whole length, sends half of it and closes the connection.
  double breakBodyRate = 0;
  Text setCookie;  // a Set-Cookie header on every listing page, when not empty
  // Takes a line for every request, when set: method, path, status and the
  // body bytes sent. Any server thread.
  std::function<void(std::string_view line)> log;
};

class AlbumServer {
 public:
  AlbumServer(Content content, ServerOptions options);
  ~AlbumServer();
  AlbumServer(const AlbumServer&) = delete;
  AlbumServer& operator=(const AlbumServer&) = delete;

  // Binds 127.0.0.1 and the port of the options and serves on threads of its
  // own; false when the port cannot be bound.
  bool start();
  // Ends stalled and delayed answers at once and returns when the server has
  // stopped. Any thread but the server's own.
  void stop();
  int port() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace pixvane::albumd
