/*
 * Builds listing pages in the shape the catalogue parses and serves them from a loopback HTTP
 * server. set() fills a table keyed by path under the mutex. The route handler runs on the
 * server's thread: under the same lock it records the request target and copies the matching page.
 * It then drops the lock before the hook, the delay and the reply, so a slow or re-entrant page
 * never holds mutex_. Unknown paths get a 404 with no body.
 */
#include "tests/catalogue/listing_server.h"

#include <thread>

#include "platform/encoding.h"

namespace pixvane::catalogue::testing {

std::string gbk(std::string_view utf8) { return platform::textFromUtf8(utf8); }

std::string listingPage(int lastPage, std::string_view entries) {
  std::string page = "<html><body><div class=\"pager\">";
  if (lastPage >= 0) {
    page += "<a href=\"/owner/album/index/" + std::to_string(lastPage) + gbk("\">[尾页]</a>");
  }
  page += "</div><div id=\"forimgs\">";
  page += entries;
  // The footer holds psrc and purl keys outside the forimgs block, so tests that expect exact
  // record counts also show that these keys are not read.
  page += "</div><div>footer psrc:\"outside\" purl:\"outside\"</div></body></html>";
  return page;
}

std::string albumEntry(std::string_view purl, std::string_view name, std::string_view count) {
  return "<p>{purl:\"" + std::string(purl) + "\",pname:\"" + std::string(name) + "\",pnum:\"" +
         std::string(count) + "\"}</p>";
}

std::string pictureEntry(std::string_view src, std::string_view name) {
  return "<p>{psrc:\"" + std::string(src) + "\",pname:\"" + std::string(name) + "\"}</p>";
}

ListingServer::ListingServer() {
  server_.routes().Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
    Page page;
    bool found = false;
    {
      std::lock_guard lock(mutex_);
      targets_.push_back(request.target);
      const auto at = pages_.find(request.path);
      if (at != pages_.end()) {
        // The page is copied so the lock can be dropped before onRequest runs; a hook that called
        // set() while mutex_ was held would block on that non-recursive mutex.
        page = at->second;
        found = true;
      }
    }
    if (!found) {
      response.status = 404;
      return;
    }
    if (page.onRequest) page.onRequest();
    std::this_thread::sleep_for(page.delay);
    response.set_content(page.body, "text/html");
  });
  server_.start();
}

void ListingServer::set(const std::string& path, std::string body, std::chrono::milliseconds delay,
                        std::function<void()> onRequest) {
  std::lock_guard lock(mutex_);
  pages_[path] = Page{std::move(body), delay, std::move(onRequest)};
}

std::vector<std::string> ListingServer::targets() const {
  std::lock_guard lock(mutex_);
  return targets_;
}

}  // namespace pixvane::catalogue::testing
