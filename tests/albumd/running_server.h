#pragma once
// The album server on a free port for one test, with the small content that
// most server tests use, and the requests that the tests make of it.

#include <httplib.h>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "albumd/album_server.h"

namespace pixvane::albumd::testing {

std::string fullBytes(std::size_t album, std::size_t picture);
std::string thumbnailBytes(std::size_t album, std::size_t picture);

// Owner "demo" with five albums: "风景" of 0001.jpg to 0005.jpg, one of odd
// names, "one" of 1.jpg, "empty" and "div". Picture p of album a holds
// fullBytes(a, p) and thumbnailBytes(a, p).
Content testContent();

// An owner of generated albums of the given sizes, painted the way the
// service paints them: after the calling thread has claimed Qt's main thread.
Content generatedContent(const Text& owner, const std::vector<std::size_t>& albumSizes);

// Listing pages of two entries.
ServerOptions smallPages();
ServerOptions with(const std::function<void(ServerOptions&)>& change);

class RunningServer {
 public:
  explicit RunningServer(ServerOptions options = smallPages(), Content content = testContent());

  httplib::Client client() const;
  httplib::Result get(const std::string& path) const { return client().Get(path.c_str()); }
  // The body of a 200 answer.
  std::string body(const std::string& path) const;
  int status(const std::string& path) const;  // -1 without an answer
  // The series at `base` as the client reads it: the page count from the base
  // page, then every page's fragment, joined.
  std::string listing(const std::string& base) const;
  std::string origin() const;
  int port() const { return server_.port(); }
  AlbumServer& server() { return server_; }

 private:
  AlbumServer server_;
};

}  // namespace pixvane::albumd::testing
