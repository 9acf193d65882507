#pragma once
// HTTP in the shape the page fetch uses: a session (user agent, proxy), a
// connection (host, port, credentials), a request (verb, path, version), send
// with a header text and a body, read the body in pieces, the raw response
// headers, close (by destruction, request before connection before session).
//
// Every request sends the process's cookies that match its address
// (cookie_store.h); answers set none: only setCookie() does. There is no
// cache: every request goes to the server. Only http and https are fetched; redirects
// are followed within them, at most kMaxRedirects times.

#include <atomic>
#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/retry_rules.h"
#include "platform/text.h"

namespace pixvane::platform {

// The user agent of every request the program makes.
inline constexpr std::string_view kUserAgent = "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.0)";

inline constexpr long kMaxRedirects = 10;

// The most body bytes one request holds unless it asks for less. A longer
// body fails the transfer and delivers nothing, so a server cannot make the
// program hold more than this for a page, not even with one that never ends.
inline constexpr std::size_t kLargestBody = std::size_t{64} << 20;

// Slower than this, a transfer is making no real progress.
inline constexpr long kSlowestBytesPerSecond = 1024;

// A transfer fails when it cannot connect within `connect`; when it receives
// less than kSlowestBytesPerSecond for `receive` on end, so that a server
// that stalls or trickles is given up; and when it has run for `total`,
// unless that is zero. A body that keeps arriving at a real rate is cut off
// only by `total`.
struct HttpTimeouts {
  std::chrono::seconds connect{60};
  std::chrono::seconds receive{30};
  std::chrono::seconds total{0};
};

class HttpSession {
 public:
  const std::string& userAgent() const { return userAgent_; }
  const std::string& proxy() const { return proxy_; }
  const HttpTimeouts& timeouts() const { return timeouts_; }

 private:
  friend std::optional<HttpSession> openSession(std::string_view, std::string_view,
                                                const HttpTimeouts&);
  std::string userAgent_;
  std::string proxy_;
  HttpTimeouts timeouts_;
};

// `proxy` is "host:port" of an HTTP proxy; empty means a direct connection,
// whatever proxy the environment names.
std::optional<HttpSession> openSession(std::string_view userAgent, std::string_view proxy,
                                       const HttpTimeouts& timeouts = {});

class HttpConnection {
 public:
  const HttpSession& session() const { return session_; }
  const std::string& host() const { return host_; }
  int port() const { return port_; }  // 0: the scheme's own
  const std::string& userName() const { return userName_; }
  const std::string& password() const { return password_; }

 private:
  friend std::optional<HttpConnection> connect(const HttpSession&, std::string_view, int,
                                               std::string_view, std::string_view);
  HttpSession session_;
  std::string host_;
  int port_ = 0;
  std::string userName_;
  std::string password_;
};

// No connection for an empty host or a port outside 0..65535; port 0 means
// the scheme's default. Empty credentials are not sent.
std::optional<HttpConnection> connect(const HttpSession& session, std::string_view host, int port,
                                      std::string_view userName, std::string_view password);

struct RequestOptions {
  bool secure = false;  // https
  // Another thread may set it to abandon the transfer; it then ends soon.
  const std::atomic<bool>* cancel = nullptr;
  // A longer body fails the transfer and delivers nothing.
  std::size_t largestBody = kLargestBody;
};

// One exchange. Use it on one thread at a time.
class HttpRequest {
 public:
  struct Transfer;
  explicit HttpRequest(std::unique_ptr<Transfer> transfer);
  ~HttpRequest();
  HttpRequest(const HttpRequest&) = delete;
  HttpRequest& operator=(const HttpRequest&) = delete;

  // Performs the whole exchange on the calling thread. `headerText` holds
  // header lines each ending with CR LF. True when a complete response came.
  // A GET or HEAD whose reused connection broke before any byte of the
  // answer arrived is sent once more on a fresh connection.
  bool send(std::string_view headerText, std::string_view body);
  // The next at most `maxBytes` bytes of the body received; empty at its end.
  // A transfer that failed midway delivers what came before the failure; one
  // whose body grew past its largest delivers nothing. A read of the whole
  // body hands it over rather than copy it.
  Bytes read(std::size_t maxBytes);
  // The final response's status line and header lines, each ending with
  // CR LF, then an empty line; nothing when no response came.
  std::optional<Text> rawHeaders() const;
  // What the exchange came to, as far as another attempt goes; after send().
  AttemptReport report() const;
  // The address that sent that response, as curl names it: after redirects
  // the last one they led to. Empty when no response began.
  const std::string& responseAddress() const;

 private:
  std::unique_ptr<Transfer> transfer_;
};

// Bytes that cannot stand raw in a request line (space, control bytes, 0x80
// and above) travel percent-encoded. `version` is "HTTP/1.0" or "HTTP/1.1".
std::unique_ptr<HttpRequest> openRequest(const HttpConnection& connection, std::string_view verb,
                                         std::string_view path, std::string_view version,
                                         const RequestOptions& options = {});

// Stores the cookie "name=data" (data may carry attributes: path, domain,
// expires, max-age, secure, httponly) as if `address` ("http://" and a host)
// had set it. False when it cannot be stored.
bool setCookie(std::string_view address, std::string_view name, std::string_view data);

}  // namespace pixvane::platform
