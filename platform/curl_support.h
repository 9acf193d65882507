#pragma once
// libcurl as platform/ uses it, and nothing outside platform/ includes this:
// owning handles, the process-wide state (global initialisation, the shared
// name cache and TLS sessions) and the options of a transfer. libcurl's own
// cookie engine stays off: it would keep whatever any answer sets, without
// bound; the program's cookies are cookie_store.h's.

#include <curl/curl.h>

#include <atomic>
#include <memory>
#include <string>
#include <string_view>

#include "platform/http.h"
#include "platform/retry_rules.h"

namespace pixvane::platform::curl {

struct EasyCleanup {
  void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
using EasyHandle = std::unique_ptr<CURL, EasyCleanup>;

struct ListCleanup {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using HeaderList = std::unique_ptr<curl_slist, ListCleanup>;

// False when libcurl could not be initialised; then no handle is handed out.
bool ready();

// The calling thread's cached handle when there is one, else a new one.
// Hand it back with recycle() so that the thread's next transfer reuses it
// and its open connections. Null on failure.
EasyHandle sharedHandle();
void recycle(EasyHandle handle);

// Appends "Cookie: …" with the process's cookies for `url` to `list`,
// unless none matches. False when memory ran out.
bool appendCookieLine(HeaderList& list, std::string_view url);

// Everything a transfer may set. The settings themselves, and the pointers
// and views in them, must stay valid until the transfer has ended.
struct TransferSettings {
  std::string url;
  std::string userAgent;
  std::string proxy;  // "host:port"; empty: direct, whatever the environment says
  HttpTimeouts timeouts;
  const std::atomic<bool>* cancel = nullptr;
  const std::atomic<bool>* stop =
      nullptr;  // a second flag that ends the transfer, the caller's own
  bool http10 = false;
  std::string userName;  // empty: none
  std::string password;  // empty: none
  std::string verb = "GET";
  std::string_view body;  // a request without body carries no Content-Length
  const curl_slist* headers = nullptr;
  std::string range;         // "N-" asks for the body from byte N; empty: all of it
  bool failOnError = false;  // a status of 400 or more ends the transfer before its body
  curl_write_callback onBody = nullptr;
  void* bodyTarget = nullptr;
  long receiveBufferBytes = CURL_MAX_WRITE_SIZE;  // the most that one onBody call gets
  curl_write_callback onHeader = nullptr;         // null: headers are not delivered
  void* headerTarget = nullptr;
};

// Sets every option of a transfer, also those left at their defaults, so
// that a reused handle carries nothing over from its previous transfer.
// Every transfer: http and https only, redirects within them bounded,
// connect, progress and total time-outs, no signals. False when one cannot
// be set.
bool applySettings(CURL* handle, const TransferSettings& settings);

// Performs the transfer that `handle` was set up for with `settings`. A GET
// or HEAD that breaks off on a reused connection before any byte of its
// answer arrived is sent once more on a fresh connection, as browsers do: the
// server closed the idle connection as the request went out, so it never
// answered it. This libcurl retries such a request itself, but counts its
// retries over the handle's whole life and fails the sixth at once, and a
// thread's handle serves thousands of transfers.
CURLcode perform(CURL* handle, const TransferSettings& settings);

// The same for a handle from sharedHandle(). A reused handle can refuse
// settings after a failed transfer (this libcurl refuses CURLOPT_BUFFERSIZE
// once a redirect has been refused), so one that does is dropped for a fresh
// one, which loses nothing: the cookies are in the process store. False when
// the fresh one refuses them too.
bool applySharedSettings(EasyHandle& handle, const TransferSettings& settings);

// What the transfer that `handle` ended with `code` means for another
// attempt, with the last answer's status and Retry-After.
AttemptReport attemptReport(CURL* handle, CURLcode code);

// Whether the last answer uses a transfer coding other than chunked, which
// nothing asked for (transfer_coding.h). Its body must not be taken.
bool usesUnaskedCoding(CURL* handle);

// A header of the last answer, empty when it had none.
std::string lastHeader(CURL* handle, const char* name);

}  // namespace pixvane::platform::curl
