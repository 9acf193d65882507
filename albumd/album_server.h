#pragma once
// The album service over HTTP, on 127.0.0.1 only: listing pages, thumbnails
// and full-size pictures of the content, and the faults that tests ask for.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "albumd/content.h"
#include "albumd/faults.h"
#include "albumd/listing.h"

namespace pixvane::albumd {

struct ServerOptions {
  int port = 0;  // 0: any free port
  ListingOptions listing;
  std::chrono::milliseconds pageDelay{0};  // before every listing page answer
  std::vector<PageSelector> failPages;     // answered as failures
  std::vector<PageSelector> stallPages;    // never answered while the server runs
  double failPictureRate = 0;              // share of picture addresses that fail
  std::uint64_t failSeed = 1;
  // A failure is a 500 answer; with this set, it is instead the real answer
  // cut off after this many bytes of its body.
  std::optional<std::size_t> resetAfterBytes;
  Text setCookie;    // a Set-Cookie header on every listing page, when not empty
  bool log = false;  // one line a request on standard error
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
