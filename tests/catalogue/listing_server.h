#pragma once
// Listing pages as the album service writes them, served from a table by a
// real loopback server that records every request target as it arrived.

#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/local_server.h"

namespace pixvane::catalogue::testing {

// A program text from UTF-8 source: code page 936 bytes.
std::string gbk(std::string_view utf8);

// A listing page: the pager's last-page link (none when lastPage < 0), then
// the entry block after the forimgs attribute.
std::string listingPage(int lastPage, std::string_view entries);
std::string albumEntry(std::string_view purl, std::string_view name, std::string_view count);
std::string pictureEntry(std::string_view src, std::string_view name);

class ListingServer {
 public:
  ListingServer();

  // Pages are looked up by their decoded path; any other path gets an empty
  // 404. A page is answered after `delay`; `onRequest` runs on the server's
  // thread when the page is asked for.
  void set(const std::string& path, std::string body, std::chrono::milliseconds delay = {},
           std::function<void()> onRequest = {});
  // Request targets as sent, in the order the requests arrived.
  std::vector<std::string> targets() const;
  std::string host() const { return server_.host(); }

 private:
  struct Page {
    std::string body;
    std::chrono::milliseconds delay;
    std::function<void()> onRequest;
  };

  mutable std::mutex mutex_;
  std::map<std::string, Page> pages_;
  std::vector<std::string> targets_;
  testsupport::LocalServer server_;  // last: stops before the pages go
};

}  // namespace pixvane::catalogue::testing
