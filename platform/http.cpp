#include "platform/http.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <utility>

#include "platform/address_split.h"
#include "platform/cookie_line.h"
#include "platform/cookie_store.h"
#include "platform/curl_support.h"
#include "platform/request_target.h"
#include "platform/response_headers.h"
#include "platform/text.h"

namespace pixvane::platform {

struct HttpRequest::Transfer {
  curl::EasyHandle handle;
  curl::TransferSettings settings;
  bool sent = false;
  bool bodyStarted = false;
  bool unaskedCoding = false;
  AttemptReport report;
  std::size_t largestBody = kLargestBody;
  Bytes body;
  std::size_t readPosition = 0;
  ResponseHeaders headers;
  std::string responseAddress;  // of the response that headers gathers
};

namespace {

// Room kept beyond an announced body, so that a caller can put a short record
// head in front of the body without moving it to a larger buffer.
constexpr std::size_t kRoomBeforeBody = 4096;

// A body whose length the response announces gets its memory at once: grown
// piece by piece, a page of tens of megabytes would be copied at every
// doubling and leave the smaller buffers behind in the allocator.
void reserveAnnouncedBody(HttpRequest::Transfer& transfer) {
  curl_off_t announced = -1;
  if (curl_easy_getinfo(transfer.handle.get(), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced) !=
          CURLE_OK ||
      announced <= 0) {
    return;
  }
  const auto length = static_cast<std::uint64_t>(announced);
  transfer.body.reserve(
      static_cast<std::size_t>(std::min<std::uint64_t>(length, transfer.largestBody)) +
      kRoomBeforeBody);
}

// Returning less than it was given fails the transfer.
std::size_t onBody(char* data, std::size_t size, std::size_t count, void* transferData) {
  auto& transfer = *static_cast<HttpRequest::Transfer*>(transferData);
  const std::size_t bytes = size * count;
  try {
    if (!transfer.bodyStarted) {
      transfer.bodyStarted = true;
      transfer.unaskedCoding = curl::usesUnaskedCoding(transfer.handle.get());
      if (transfer.unaskedCoding) return 0;
      reserveAnnouncedBody(transfer);
    }
    if (bytes > transfer.largestBody - transfer.body.size()) {
      Bytes().swap(transfer.body);
      return 0;
    }
    transfer.body.append(data, bytes);
    return bytes;
  } catch (...) {
    return 0;
  }
}

// Notes who sends each response as it starts: after a redirect that is no
// longer the address asked for.
std::size_t onHeader(char* data, std::size_t size, std::size_t count, void* transferData) {
  auto& transfer = *static_cast<HttpRequest::Transfer*>(transferData);
  try {
    if (transfer.headers.take(std::string_view(data, size * count))) {
      char* address = nullptr;
      curl_easy_getinfo(transfer.handle.get(), CURLINFO_EFFECTIVE_URL, &address);
      transfer.responseAddress = address != nullptr ? address : "";
    }
    return size * count;
  } catch (...) {
    return 0;
  }
}

bool namesHeader(std::string_view headerText, std::string_view name) {
  for (const std::string_view line : headerLines(headerText)) {
    if (line.size() > name.size() && line[name.size()] == ':' &&
        std::equal(name.begin(), name.end(), line.begin(),
                   [](char a, char b) { return asciiLower(a) == asciiLower(b); })) {
      return true;
    }
  }
  return false;
}

// False when memory ran out; an empty text leaves the list empty (null).
bool fillHeaderList(curl::HeaderList& list, std::string_view headerText, bool hasBody, bool http10,
                    std::string_view url) {
  const auto append = [&list](const std::string& line) {
    curl_slist* longer = curl_slist_append(list.get(), line.c_str());
    if (longer == nullptr) return false;
    (void)list.release();
    list.reset(longer);
    return true;
  };
  for (const std::string_view line : headerLines(headerText)) {
    if (!line.empty() && !append(std::string(line))) return false;
  }
  // HTTP/1.0 closes the connection after each response unless asked not to;
  // the platform's stack asks, so a run of small requests reuses connections.
  if (http10 && !namesHeader(headerText, "Connection") && !append("Connection: Keep-Alive")) {
    return false;
  }
  if (!namesHeader(headerText, "Cookie") && !curl::appendCookieLine(list, url)) return false;
  // No "Expect: 100-continue" before a body: the body goes at once.
  return !hasBody || append("Expect:");
}

}  // namespace

std::optional<HttpSession> openSession(std::string_view userAgent, std::string_view proxy,
                                       const HttpTimeouts& timeouts) {
  if (!curl::ready()) return std::nullopt;
  HttpSession session;
  session.userAgent_ = userAgent;
  session.proxy_ = proxy;
  session.timeouts_ = timeouts;
  return session;
}

std::optional<HttpConnection> connect(const HttpSession& session, std::string_view host, int port,
                                      std::string_view userName, std::string_view password) {
  if (host.empty() || port < 0 || port > 65535) return std::nullopt;
  HttpConnection connection;
  connection.session_ = session;
  connection.host_ = host;
  connection.port_ = port;
  connection.userName_ = userName;
  connection.password_ = password;
  return connection;
}

std::unique_ptr<HttpRequest> openRequest(const HttpConnection& connection, std::string_view verb,
                                         std::string_view path, std::string_view version,
                                         const RequestOptions& options) {
  auto transfer = std::make_unique<HttpRequest::Transfer>();
  transfer->handle = curl::sharedHandle();
  if (!transfer->handle) return nullptr;
  transfer->largestBody = options.largestBody;

  curl::TransferSettings& settings = transfer->settings;
  settings.url = options.secure ? "https://" : "http://";
  settings.url += connection.host();
  if (connection.port() != 0) settings.url.append(":").append(std::to_string(connection.port()));
  if (!path.starts_with('/')) settings.url += '/';
  settings.url += percentEncodeRaw(path);
  settings.userAgent = connection.session().userAgent();
  settings.proxy = connection.session().proxy();
  settings.timeouts = connection.session().timeouts();
  settings.cancel = options.cancel;
  settings.http10 = version == "HTTP/1.0";
  settings.userName = connection.userName();
  settings.password = connection.password();
  settings.verb = verb.empty() ? "GET" : std::string(verb);
  settings.onBody = onBody;
  settings.bodyTarget = transfer.get();
  settings.onHeader = onHeader;
  settings.headerTarget = transfer.get();
  return std::make_unique<HttpRequest>(std::move(transfer));
}

HttpRequest::HttpRequest(std::unique_ptr<Transfer> transfer) : transfer_(std::move(transfer)) {}

HttpRequest::~HttpRequest() { curl::recycle(std::move(transfer_->handle)); }

bool HttpRequest::send(std::string_view headerText, std::string_view body) {
  if (transfer_->sent) return false;
  transfer_->sent = true;
  curl::HeaderList headers;
  if (!fillHeaderList(headers, headerText, !body.empty(), transfer_->settings.http10,
                      transfer_->settings.url)) {
    return false;
  }
  transfer_->settings.headers = headers.get();
  transfer_->settings.body = body;
  if (!curl::applySharedSettings(transfer_->handle, transfer_->settings)) return false;
  const CURLcode code = curl::perform(transfer_->handle.get(), transfer_->settings);
  transfer_->report = curl::attemptReport(transfer_->handle.get(), code);
  // An empty body brings no write to refuse it; the answer still fails.
  if (transfer_->unaskedCoding ||
      (!transfer_->bodyStarted && curl::usesUnaskedCoding(transfer_->handle.get()))) {
    Bytes().swap(transfer_->body);
    transfer_->report.fault = TransferFault::Final;
    return false;
  }
  return code == CURLE_OK;
}

AttemptReport HttpRequest::report() const { return transfer_->report; }

Bytes HttpRequest::read(std::size_t maxBytes) {
  if (transfer_->readPosition == 0 && maxBytes >= transfer_->body.size()) {
    return std::exchange(transfer_->body, Bytes());
  }
  Bytes piece = transfer_->body.substr(transfer_->readPosition, maxBytes);
  transfer_->readPosition += piece.size();
  return piece;
}

std::optional<Text> HttpRequest::rawHeaders() const { return transfer_->headers.text(); }

const std::string& HttpRequest::responseAddress() const { return transfer_->responseAddress; }

bool setCookie(std::string_view address, std::string_view name, std::string_view data) {
  const auto parts = splitAddress(address);
  if (!parts) return false;
  const std::string cookie =
      name.empty() ? std::string(data) : std::string(name) + "=" + std::string(data);
  const auto now = std::chrono::duration_cast<std::chrono::seconds>(
      std::chrono::system_clock::now().time_since_epoch());
  const auto line = cookieFileLine(parts->host, cookie, now.count());
  return line && storeCookieLine(*line);
}

}  // namespace pixvane::platform
