/*
 * Checks that fetchPage, httpGet and the platform download share one cookie store. A cookie set in
 * a page fetch's response is sent by later httpGet and download requests. A cookie set in an
 * httpGet response is never stored, so no later request sends it. The /cookies route echoes the
 * request's Cookie header, which lets each client's sent cookies be read back as a response body
 * or a saved file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/url_download.h"
#include "tests/platform/download_to_path.h"
#include "tests/support/local_server.h"
#include "tests/support/temp_folder.h"
#include "web/http_get.h"
#include "web/page_fetch.h"

namespace pixvane::web {
namespace {

using testsupport::LocalServer;
using testsupport::TempFolder;

std::string contentOf(const std::filesystem::path& path) {
  // Binary mode keeps the bytes exactly as the server echoed them.
  std::ifstream file(path, std::ios::binary);
  std::ostringstream content;
  content << file.rdbuf();
  return content.str();
}

// One cookie store serves the page fetch, the thumbnails and the downloads;
// only listing pages fill it.
TEST(SharedCookies, CookieOfAListingPageGoesWithThumbnailsAndDownloadsWhichSetNone) {
  LocalServer server;
  // A connection kept open for reuse would hold up the server's stop.
  server.routes().set_keep_alive_max_count(1);
  server.routes().Get("/listing", [](const httplib::Request&, httplib::Response& response) {
    response.set_header("Set-Cookie", "album_session=abc; Path=/");
    response.set_content("listing", "text/html");
  });
  server.routes().Get("/thumb", [](const httplib::Request&, httplib::Response& response) {
    response.set_header("Set-Cookie", "thumb_seen=1; Path=/");
    response.set_content("thumb", "image/jpeg");
  });
  server.routes().Get("/cookies", [](const httplib::Request& request, httplib::Response& response) {
    response.set_content(request.get_header_value("Cookie"), "application/octet-stream");
  });
  server.start();

  // This fetch is the only call that stores a cookie; the next httpGet must already carry it.
  EXPECT_EQ(fetchPage(server.url("/listing")), "listing");
  EXPECT_NE(httpGet(server.url("/cookies")).find("album_session=abc"), std::string::npos);
  // /thumb answers with thumb_seen, which no later request may send.
  EXPECT_EQ(httpGet(server.url("/thumb")), "thumb");

  TempFolder folder;
  const auto path = folder.path() / "cookies.txt";
  // The download saves the echoed Cookie header into the file, which is read back below.
  ASSERT_EQ(testsupport::downloadToFile(server.url("/cookies"), path.string()).result,
            platform::DownloadResult::Saved);
  const std::string sent = contentOf(path);
  EXPECT_NE(sent.find("album_session=abc"), std::string::npos) << sent;
  EXPECT_EQ(sent.find("thumb_seen"), std::string::npos) << sent;
  // The page fetch path must not have picked up thumb_seen either.
  EXPECT_EQ(fetchPage(server.url("/cookies")).find("thumb_seen"), std::string::npos);
}

}  // namespace
}  // namespace pixvane::web
