#include "albumd/album_server.h"

#include <httplib.h>
#include <sys/socket.h>

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

#include "albumd/address.h"
#include "albumd/byte_range.h"
#include "albumd/gated_server.h"
#include "albumd/listing_page.h"

namespace pixvane::albumd {

namespace {

constexpr std::string_view kListenAddress = "127.0.0.1";
constexpr std::string_view kPageType = "text/html; charset=gbk";
// Each request being answered holds a thread: ten parallel downloads and
// stalled pages must not starve one another.
constexpr std::size_t kServerThreads = 64;
constexpr std::size_t kKeepAliveRequests = 100;
// httplib listens with a backlog of 5: ten clients connecting at once would
// lose connections and wait a second for the retry.
constexpr int kListenBacklog = 1024;

// Body bytes written on this thread since its last log line. httplib writes
// an answer and then logs it on the thread of its connection, so the line
// reads what the writing counted.
thread_local std::size_t bodyBytesSent = 0;

bool anyMatch(const std::vector<PageSelector>& selectors, const Route& route,
              std::string_view path) {
  return std::any_of(selectors.begin(), selectors.end(),
                     [&](const PageSelector& s) { return s.matches(path, route.page); });
}

// Writes a piece of an answer's body and counts it; false once the
// connection is gone.
bool writeCounted(httplib::DataSink& sink, std::string_view piece) {
  if (!sink.write(piece.data(), piece.size())) return false;
  bodyBytesSent += piece.size();
  return true;
}

// Streams `length` bytes of `body` from `offset`; an answer cut at `limit`
// bytes closes the connection there.
void sendPart(httplib::Response& response, Body body, std::size_t offset, std::size_t length,
              std::size_t limit = SIZE_MAX) {
  const std::string type = body.contentType;
  response.set_content_provider(
      length, type,
      [body = std::move(body), offset, limit](std::size_t at, std::size_t count,
                                              httplib::DataSink& sink) {
        return at < limit &&
               body.read(offset + at, std::min(count, limit - at),
                         [&sink](std::string_view piece) { return writeCounted(sink, piece); });
      });
}

void sendBody(httplib::Response& response, Body body, std::size_t limit = SIZE_MAX) {
  const std::size_t size = body.size();
  sendPart(response, std::move(body), 0, size, limit);
}

void sendPage(httplib::Response& response, int status, std::string page) {
  response.status = status;
  sendBody(response,
           Body(std::make_shared<const std::string>(std::move(page)), std::string(kPageType)));
}

void notFound(httplib::Response& response) { sendPage(response, 404, renderNotFoundPage()); }

}  // namespace

struct AlbumServer::Impl {
  Impl(Content c, ServerOptions o) : content(std::move(c)), options(std::move(o)) {}

  httplib::Server::HandlerResponse answer(const httplib::Request& request,
                                          httplib::Response& response);
  void answerListing(const httplib::Request& request, const Route& route, const Text& host,
                     httplib::Response& response);
  void answerPicture(const httplib::Request& request, const Route& route,
                     httplib::Response& response);
  // The picture, or the part of it that the request asks for, with the
  // headers a client needs to resume it.
  void sendPicture(const httplib::Request& request, Body body, bool breakable,
                   httplib::Response& response);
  void fail(httplib::Response& response, Body body) const;
  void pushBack(httplib::Response& response) const;
  bool hits(PictureFault fault, std::string_view path, double rate) const {
    return faultHits(fault, path, rate, options.faultSeed);
  }
  // False when the server stops first.
  bool sleepFor(std::chrono::milliseconds delay);

  const Content content;
  const ServerOptions options;
  // What the service made itself dates from here.
  const std::chrono::system_clock::time_point started =
      std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
  FirstAnswers pushedBack;
  FirstAnswers broken;
  GatedServer server{kServerThreads, options.headerDeadline};
  std::thread listener;
  int port = 0;
  int listeningSocket = -1;

  std::mutex stopLock;  // guards stopping; any server thread and the stopping one
  std::condition_variable stopped;
  bool stopping = false;
};

httplib::Server::HandlerResponse AlbumServer::Impl::answer(const httplib::Request& request,
                                                           httplib::Response& response) {
  const std::optional<Text> host = addressHost(request.get_header_value("Host"), port);
  if (!host) {
    sendPage(response, 400, "<html><body>400 Bad Request</body></html>\n");
    return httplib::Server::HandlerResponse::Handled;
  }
  if (request.method != "GET" && request.method != "HEAD") {
    return httplib::Server::HandlerResponse::Unhandled;
  }
  // httplib would cut every answer to the request's Range once more, error
  // pages included, and cuts a part wrongly; the answers here are cut
  // already. The request is httplib's own, handed over as const only.
  const_cast<httplib::Request&>(request).ranges.clear();
  const std::optional<Route> route = parseRoute(request.path);
  if (route && route->kind == RouteKind::Picture) {
    answerPicture(request, *route, response);
  } else if (route) {
    answerListing(request, *route, *host, response);
  } else {
    notFound(response);
  }
  return httplib::Server::HandlerResponse::Handled;
}

void AlbumServer::Impl::answerListing(const httplib::Request& request, const Route& route,
                                      const Text& host, httplib::Response& response) {
  const bool stall = anyMatch(options.stallPages, route, request.path);
  if (!sleepFor(stall ? std::chrono::milliseconds::max() : options.pageDelay)) {
    response.status = 503;
    return;
  }
  std::optional<Text> page = listingPage(content, route, host, options.listing);
  if (!page) {
    notFound(response);
    return;
  }
  if (!options.setCookie.empty()) response.set_header("Set-Cookie", options.setCookie);
  Body body(std::make_shared<const std::string>(std::move(*page)), std::string(kPageType));
  if (anyMatch(options.failPages, route, request.path)) {
    fail(response, std::move(body));
  } else {
    sendBody(response, std::move(body));
  }
}

void AlbumServer::Impl::answerPicture(const httplib::Request& request, const Route& route,
                                      httplib::Response& response) {
  const Owner* owner = content.findOwner(route.owner);
  const Album* album = owner ? owner->findAlbum(route.album) : nullptr;
  const Picture* picture = album ? album->findPicture(route.key) : nullptr;
  Body body = picture ? picture->source->body(route.size) : Body{};
  const std::string_view path = request.path;
  if (!body.present()) {
    notFound(response);
  } else if (hits(PictureFault::Fail, path, options.failPictureRate)) {
    fail(response, std::move(body));
  } else if (hits(PictureFault::PushBack, path, options.pushBackRate) && pushedBack.first(path)) {
    pushBack(response);
  } else {
    const bool breakable = route.size == PictureSize::Full &&
                           hits(PictureFault::BreakBody, path, options.breakBodyRate);
    sendPicture(request, std::move(body), breakable, response);
  }
}

void AlbumServer::Impl::sendPicture(const httplib::Request& request, Body body, bool breakable,
                                    httplib::Response& response) {
  const std::string etag = "\"" + body.tag + "\"";
  const std::string modified = httpDate(body.modified.value_or(started));
  response.set_header("ETag", etag);
  response.set_header("Last-Modified", modified);
  response.set_header("Accept-Ranges", "bytes");
  const PartToSend part =
      partToSend(request.get_header_value("Range"), request.get_header_value("If-Range"),
                 body.size(), etag, modified);
  response.status = part.status;
  if (!part.contentRange.empty()) response.set_header("Content-Range", part.contentRange);
  if (part.status == 416) return;
  const bool breaks = breakable && broken.first(request.path);
  sendPart(response, std::move(body), part.offset, part.length,
           breaks ? part.length / 2 : SIZE_MAX);
}

void AlbumServer::Impl::fail(httplib::Response& response, Body body) const {
  if (options.resetAfterBytes) {
    sendBody(response, std::move(body), *options.resetAfterBytes);
    return;
  }
  sendPage(response, 500, "<html><body>500 Internal Server Error</body></html>\n");
}

void AlbumServer::Impl::pushBack(httplib::Response& response) const {
  response.set_header("Retry-After", std::to_string(options.retryAfter.count()));
  sendPage(response, options.pushBackStatus,
           options.pushBackStatus == 503 ? "<html><body>503 Service Unavailable</body></html>\n"
                                         : "<html><body>429 Too Many Requests</body></html>\n");
}

bool AlbumServer::Impl::sleepFor(std::chrono::milliseconds delay) {
  std::unique_lock lock(stopLock);
  if (delay == std::chrono::milliseconds::max()) {
    stopped.wait(lock, [this] { return stopping; });
    return false;
  }
  return !stopped.wait_for(lock, delay, [this] { return stopping; });
}

AlbumServer::AlbumServer(Content content, ServerOptions options)
    : impl_(std::make_unique<Impl>(std::move(content), std::move(options))) {
  httplib::Server& server = impl_->server;
  server.set_keep_alive_max_count(kKeepAliveRequests);
  server.set_tcp_nodelay(true);
  // Address reuse without port sharing: a second service on a taken port must fail.
  server.set_socket_options([impl = impl_.get()](socket_t socket) {
    const int yes = 1;
    setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    impl->listeningSocket = socket;
  });
  server.set_pre_routing_handler(
      [impl = impl_.get()](const httplib::Request& request, httplib::Response& response) {
        return impl->answer(request, response);
      });
  if (impl_->options.log) {
    server.set_logger(
        [impl = impl_.get()](const httplib::Request& request, const httplib::Response& response) {
          impl->options.log(request.method + " " + request.path + " " +
                            std::to_string(response.status) + " " +
                            std::to_string(std::exchange(bodyBytesSent, 0)));
        });
  }
}

AlbumServer::~AlbumServer() { stop(); }

bool AlbumServer::start() {
  Impl& impl = *impl_;
  const std::string host(kListenAddress);
  if (impl.options.port == 0) {
    impl.port = impl.server.bind_to_any_port(host);
  } else if (impl.server.bind_to_port(host, impl.options.port)) {
    impl.port = impl.options.port;
  }
  if (impl.port <= 0) return false;
  // Listening again on a listening socket only changes its backlog.
  ::listen(impl.listeningSocket, kListenBacklog);
  impl.listener = std::thread([&impl] { impl.server.listen_after_bind(); });
  while (!impl.server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return true;
}

void AlbumServer::stop() {
  Impl& impl = *impl_;
  {
    const std::lock_guard lock(impl.stopLock);
    impl.stopping = true;
  }
  impl.stopped.notify_all();
  if (impl.listener.joinable()) {
    impl.server.stop();
    impl.listener.join();
  }
  impl.server.closeConnections();
}

int AlbumServer::port() const { return impl_->port; }

}  // namespace pixvane::albumd
