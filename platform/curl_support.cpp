/*
 * Wraps libcurl for platform's HTTP code. A one-time process state runs global initialisation and
 * builds a share object whose DNS cache and TLS sessions every handle joins, guarded by one mutex
 * per kind of shared data. Each thread keeps one idle easy handle between transfers. A transfer
 * takes it with sharedHandle(), sets every option with applySharedSettings(), runs perform(),
 * reads attemptReport(), and hands the handle back with recycle(). faultOf() and
 * diedUnansweredOnReusedConnection() turn libcurl's result codes and transfer info into retry
 * decisions.
 */
#include "platform/curl_support.h"

#include <array>
#include <chrono>
#include <mutex>

#include "platform/address_split.h"
#include "platform/cookie_store.h"
#include "platform/transfer_coding.h"

namespace pixvane::platform::curl {
namespace {

struct ProcessState {
  bool initialised = false;
  CURLSH* share = nullptr;  // DNS cache and TLS sessions of every transfer
  // Indexed by the curl_lock_data value libcurl passes, so the array needs one slot for each value
  // below CURL_LOCK_DATA_LAST.
  std::array<std::mutex, CURL_LOCK_DATA_LAST> locks;  // one per kind of shared data
};

// The access kind is ignored: shared and exclusive requests both take the mutex exclusively.
void lockShared(CURL*, curl_lock_data data, curl_lock_access, void* state) {
  static_cast<ProcessState*>(state)->locks[data].lock();
}

void unlockShared(CURL*, curl_lock_data data, void* state) {
  static_cast<ProcessState*>(state)->locks[data].unlock();
}

// Never released: a request abandoned at its time limit may still be running
// on a detached thread while the program ends.
ProcessState& processState() {
  // A static local initialises once even when threads race. Any failing step returns the state
  // with initialised false, and it stays false for the life of the process, so ready() never turns
  // true later.
  static ProcessState* const state = [] {
    auto* created = new ProcessState;
    if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) return created;
    created->share = curl_share_init();
    if (created->share == nullptr) return created;
    const bool shared =
        curl_share_setopt(created->share, CURLSHOPT_LOCKFUNC, lockShared) == CURLSHE_OK &&
        curl_share_setopt(created->share, CURLSHOPT_UNLOCKFUNC, unlockShared) == CURLSHE_OK &&
        curl_share_setopt(created->share, CURLSHOPT_USERDATA, created) == CURLSHE_OK &&
        curl_share_setopt(created->share, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS) == CURLSHE_OK &&
        curl_share_setopt(created->share, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION) ==
            CURLSHE_OK;
    created->initialised = shared;
    return created;
  }();
  return *state;
}

// The calling thread's idle handle, kept for its next transfer. It is never
// reset: applySettings() sets every option instead.
thread_local EasyHandle cachedHandle;

// A null flag counts as unset, so either of cancel and stop may be absent.
bool isSet(const std::atomic<bool>* flag) { return flag != nullptr && flag->load(); }

int onProgress(void* settings, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  const auto& transfer = *static_cast<const TransferSettings*>(settings);
  // A nonzero return makes libcurl abort the transfer. faultOf() has no case for that code, so it
  // reaches the default, Final.
  return isSet(transfer.cancel) || isSet(transfer.stop) ? 1 : 0;
}

template <typename Value>
bool set(CURL* handle, CURLoption option, Value value) {
  return curl_easy_setopt(handle, option, value) == CURLE_OK;
}

EasyHandle newHandle(CURLSH* share) {
  EasyHandle handle(curl_easy_init());
  // A handle that cannot join the share is destroyed here, and null is returned instead of a
  // handle without the shared cache.
  if (!handle || (share != nullptr && !set(handle.get(), CURLOPT_SHARE, share))) return nullptr;
  return handle;
}

// For the string options used here, null restores libcurl's default (no credentials, no range). An
// empty string would instead set an empty value.
const char* noneWhenEmpty(const std::string& text) { return text.empty() ? nullptr : text.c_str(); }

// Whether the failed transfer never had an answer begin, and ran on a
// connection it had not opened itself.
bool diedUnansweredOnReusedConnection(CURL* handle, CURLcode code) {
  if (code != CURLE_SEND_ERROR && code != CURLE_RECV_ERROR && code != CURLE_GOT_NOTHING) {
    return false;
  }
  long connects = 0;
  long headerBytes = 0;
  curl_off_t bodyBytes = 0;
  // NUM_CONNECTS is 0 when the transfer opened no connection of its own, that is, it reused one.
  // Zero header and body bytes mean no byte of an answer arrived.
  return curl_easy_getinfo(handle, CURLINFO_NUM_CONNECTS, &connects) == CURLE_OK && connects == 0 &&
         curl_easy_getinfo(handle, CURLINFO_HEADER_SIZE, &headerBytes) == CURLE_OK &&
         headerBytes == 0 &&
         curl_easy_getinfo(handle, CURLINFO_SIZE_DOWNLOAD_T, &bodyBytes) == CURLE_OK &&
         bodyBytes == 0;
}

TransferFault faultOf(CURL* handle, CURLcode code) {
  switch (code) {
    case CURLE_OK:
    case CURLE_HTTP_RETURNED_ERROR:  // an answer came; its status tells
      return TransferFault::None;
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
      return TransferFault::Refused;
    case CURLE_PARTIAL_FILE:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_GOT_NOTHING:
      return TransferFault::Broken;
    case CURLE_OPERATION_TIMEDOUT: {
      // The same code ends the connect and the transfer bounds; only a
      // transfer that never got as far as its request was still connecting.
      curl_off_t pretransfer = 0;
      const bool connecting =
          curl_easy_getinfo(handle, CURLINFO_PRETRANSFER_TIME_T, &pretransfer) == CURLE_OK &&
          pretransfer == 0;
      // PRETRANSFER_TIME_T stays 0 until the request is about to go out, so 0 means the limit
      // struck while still connecting.
      return connecting ? TransferFault::ConnectTimedOut : TransferFault::TimeBound;
    }
    default:
      return TransferFault::Final;
  }
}

}  // namespace

bool ready() { return processState().initialised; }

EasyHandle sharedHandle() {
  if (!ready()) return nullptr;
  // Moving out leaves the cache empty, so a second request opened on the same thread before the
  // first is recycled gets a new handle.
  if (cachedHandle) return std::move(cachedHandle);
  return newHandle(processState().share);
}

void recycle(EasyHandle handle) {
  // When a handle is already cached, the one given is destroyed as the parameter ends, closing its
  // connections.
  if (!cachedHandle) cachedHandle = std::move(handle);
}

bool appendCookieLine(HeaderList& list, std::string_view url) {
  const auto parts = splitAddress(url);
  // An address that does not split simply gets no cookies; only running out of memory counts as
  // failure.
  if (!parts) return true;
  const std::string cookies = cookieHeaderFor(parts->host, parts->path, parts->scheme == "https");
  if (cookies.empty()) return true;
  // curl_slist_append returns the list head, often the same pointer list already owns. reset()
  // frees its old pointer without comparing, so release() must come first or the list would be
  // freed. On failure the old list is untouched and still owned.
  curl_slist* longer = curl_slist_append(list.get(), ("Cookie: " + cookies).c_str());
  if (longer == nullptr) return false;
  (void)list.release();
  list.reset(longer);
  return true;
}

bool applySettings(CURL* handle, const TransferSettings& settings) {
  // An empty string, rather than null, makes libcurl use no proxy even when the environment names
  // one.
  const std::string proxy = settings.proxy.empty() ? "" : "http://" + settings.proxy;
  const bool hasBody = !settings.body.empty();
  // libcurl already sends POST with a body and GET without, so only another verb needs
  // CUSTOMREQUEST. For example, "PUT" with a body sets it, while "POST" with a body passes null
  // and clears a verb left from an earlier transfer.
  const bool ownVerb = settings.verb != (hasBody ? "POST" : "GET");
  const bool cancellable = settings.cancel != nullptr || settings.stop != nullptr;
  // libcurl takes a void pointer; onProgress only reads through it.
  void* progressData = const_cast<void*>(static_cast<const void*>(&settings));
  // && stops at the first option that fails. FRESH_CONNECT is set back to 0 here because perform()
  // may have left it at 1 on this handle.
  return set(handle, CURLOPT_URL, settings.url.c_str()) &&
         set(handle, CURLOPT_PROTOCOLS_STR, "http,https") &&
         set(handle, CURLOPT_REDIR_PROTOCOLS_STR, "http,https") &&
         set(handle, CURLOPT_FOLLOWLOCATION, 1L) && set(handle, CURLOPT_MAXREDIRS, kMaxRedirects) &&
         set(handle, CURLOPT_PATH_AS_IS, 1L) && set(handle, CURLOPT_NOSIGNAL, 1L) &&
         set(handle, CURLOPT_FRESH_CONNECT, 0L) &&
         set(handle, CURLOPT_CONNECTTIMEOUT,
             static_cast<long>(settings.timeouts.connect.count())) &&
         set(handle, CURLOPT_LOW_SPEED_LIMIT, kSlowestBytesPerSecond) &&
         set(handle, CURLOPT_LOW_SPEED_TIME,
             static_cast<long>(settings.timeouts.receive.count())) &&
         set(handle, CURLOPT_TIMEOUT, static_cast<long>(settings.timeouts.total.count())) &&
         set(handle, CURLOPT_PROXY, proxy.c_str()) &&
         set(handle, CURLOPT_USERAGENT, settings.userAgent.c_str()) &&
         set(handle, CURLOPT_NOPROGRESS, cancellable ? 0L : 1L) &&
         set(handle, CURLOPT_XFERINFOFUNCTION, cancellable ? onProgress : nullptr) &&
         set(handle, CURLOPT_XFERINFODATA, cancellable ? progressData : nullptr) &&
         set(handle, CURLOPT_HTTP_VERSION,
             settings.http10 ? CURL_HTTP_VERSION_1_0 : CURL_HTTP_VERSION_1_1) &&
         set(handle, CURLOPT_USERNAME, noneWhenEmpty(settings.userName)) &&
         set(handle, CURLOPT_PASSWORD, noneWhenEmpty(settings.password)) &&
         (hasBody ? set(handle, CURLOPT_POSTFIELDSIZE_LARGE,
                        static_cast<curl_off_t>(settings.body.size())) &&
                        set(handle, CURLOPT_POSTFIELDS, settings.body.data())
                  : set(handle, CURLOPT_HTTPGET, 1L)) &&
         set(handle, CURLOPT_CUSTOMREQUEST, ownVerb ? settings.verb.c_str() : nullptr) &&
         set(handle, CURLOPT_HTTPHEADER, settings.headers) &&
         set(handle, CURLOPT_RANGE, noneWhenEmpty(settings.range)) &&
         set(handle, CURLOPT_FAILONERROR, settings.failOnError ? 1L : 0L) &&
         set(handle, CURLOPT_BUFFERSIZE, settings.receiveBufferBytes) &&
         set(handle, CURLOPT_WRITEFUNCTION, settings.onBody) &&
         set(handle, CURLOPT_WRITEDATA, settings.bodyTarget) &&
         set(handle, CURLOPT_HEADERFUNCTION, settings.onHeader) &&
         set(handle, CURLOPT_HEADERDATA, settings.headerTarget);
}

// Retries at most once. The CURLOPT_FRESH_CONNECT of 1 stays on the handle until the next
// applySettings().
CURLcode perform(CURL* handle, const TransferSettings& settings) {
  const CURLcode code = curl_easy_perform(handle);
  // Other verbs may change something on the server, which may have seen them.
  const bool harmless =
      settings.body.empty() && (settings.verb == "GET" || settings.verb == "HEAD");
  // The retry also needs the option to be set; if it cannot be, the first result stands.
  if (!harmless || !diedUnansweredOnReusedConnection(handle, code) ||
      !set(handle, CURLOPT_FRESH_CONNECT, 1L)) {
    return code;
  }
  return curl_easy_perform(handle);
}

bool applySharedSettings(EasyHandle& handle, const TransferSettings& settings) {
  if (applySettings(handle.get(), settings)) return true;
  // Assigning destroys the refused handle. If the new one cannot be created, handle is left null
  // and false is returned.
  handle = newHandle(processState().share);
  return handle && applySettings(handle.get(), settings);
}

std::string lastHeader(CURL* handle, const char* name) {
  curl_header* header = nullptr;
  // Index 0 of the name among the headers of request -1, the last response after any redirects.
  if (curl_easy_header(handle, name, 0, CURLH_HEADER, -1, &header) != CURLHE_OK ||
      header == nullptr || header->value == nullptr) {
    return {};
  }
  return header->value;
}

bool usesUnaskedCoding(CURL* handle) {
  // Each Transfer-Encoding line of the answer, however many it has.
  for (std::size_t index = 0;; ++index) {
    curl_header* header = nullptr;
    if (curl_easy_header(handle, "Transfer-Encoding", index, CURLH_HEADER, -1, &header) !=
            CURLHE_OK ||
        header == nullptr) {
      return false;
    }
    if (header->value != nullptr && !onlyChunked(header->value)) return true;
    // amount counts the headers of this name, so the loop ends after the last one, e.g. at index 1
    // when there are two.
    if (index + 1 >= header->amount) return false;
  }
}

AttemptReport attemptReport(CURL* handle, CURLcode code) {
  AttemptReport report;
  report.fault = faultOf(handle, code);
  // The result of getinfo is not checked. status keeps 0 when no response came, and then
  // Retry-After is not looked for.
  curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &report.status);
  if (report.status != 0) {
    report.retryAfter =
        parseRetryAfter(lastHeader(handle, "Retry-After"), std::chrono::system_clock::now());
  }
  return report;
}

}  // namespace pixvane::platform::curl
