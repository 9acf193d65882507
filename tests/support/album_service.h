#pragma once
// The sample album service (pixvane-albumd) as a real process on 127.0.0.1
// and a free port, for one test.

#include <sys/types.h>

#include <string>
#include <thread>
#include <vector>

namespace pixvane::testsupport {

// The service's executable in this build tree.
const char* albumServiceProgram();

class AlbumService {
 public:
  // Starts the service with `options` (for example {"--root", dir}) and waits
  // until it announces its port. Throws when it cannot start.
  explicit AlbumService(const std::vector<std::string>& options = {});
  ~AlbumService();
  AlbumService(const AlbumService&) = delete;
  AlbumService& operator=(const AlbumService&) = delete;

  // Ends the service at once (SIGKILL), as a server that goes away does:
  // its connections break off wherever they are.
  void kill();
  // Tells the service to stop (SIGTERM), as its user does, and returns the
  // wait status of its end.
  int stop();

  int port() const { return port_; }
  std::string host() const;  // "127.0.0.1:port", as PIXVANE_ALBUM_HOST takes it
  std::string url(const std::string& path) const;
  // Everything the service printed before announcing its port.
  const std::string& banner() const { return banner_; }

 private:
  pid_t pid_ = -1;  // -1 once the service has ended
  int port_ = 0;
  std::string banner_;
  std::thread drain_;
};

}  // namespace pixvane::testsupport
