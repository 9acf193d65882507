/*
 * Runs the album service as a child process for one test and learns the port it picked. The
 * constructor starts the program with "--port 0" and the given options, its standard output on a
 * pipe, then reads that output for up to 20 seconds until an address appears. After that a
 * background thread keeps reading the pipe. kill() and stop() both end the process through
 * endWith, which sets pid_ to -1. The destructor stops the service first and then joins that
 * reader thread.
 */
#include "tests/support/album_service.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <regex>
#include <stdexcept>

extern char** environ;

namespace pixvane::testsupport {

namespace {

// Sends `signal` and waits for the end: the wait status, -1 when it had ended.
int endWith(pid_t& pid, int signal) {
  // A pid of -1 means the process was already reaped, so a second kill() or stop(), or the
  // destructor after stop(), does nothing and returns -1.
  if (pid == -1) return -1;
  ::kill(pid, signal);
  int status = -1;
  // Reaping here leaves no zombie and gives stop() the wait status it returns.
  waitpid(pid, &status, 0);
  pid = -1;
  return status;
}

}  // namespace

const char* albumServiceProgram() { return PIXVANE_ALBUMD_PROGRAM; }

AlbumService::AlbumService(const std::vector<std::string>& options) {
  const char* program = albumServiceProgram();
  std::vector<std::string> arguments{program, "--port", "0"};
  arguments.insert(arguments.end(), options.begin(), options.end());
  std::vector<char*> argv;
  // argument.data() gives the writable char* that posix_spawn's argv takes, and it stays valid
  // while `arguments` lives.
  for (auto& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);

  int out[2];
  if (pipe(out) != 0) throw std::runtime_error("pipe");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // In the child, the pipe's write end becomes standard output.
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  // The child must not keep the read end open.
  posix_spawn_file_actions_addclose(&actions, out[0]);
  const int spawned = posix_spawn(&pid_, program, &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent must drop its write end, or reads would never reach end-of-file after the service
  // exits.
  close(out[1]);
  if (spawned != 0) {
    close(out[0]);
    throw std::runtime_error("cannot start " + std::string(program));
  }

  // The service announces "127.0.0.1:PORT" on its standard output.
  const std::regex announced(R"(127\.0\.0\.1:(\d+))");
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  std::smatch found;
  while (std::chrono::steady_clock::now() < deadline) {
    pollfd ready{out[0], POLLIN, 0};
    // Waiting at most 100 ms at a time lets the loop check the deadline even when the service
    // prints nothing.
    if (poll(&ready, 1, 100) <= 0) continue;
    char buffer[512];
    const ssize_t got = read(out[0], buffer, sizeof buffer);
    // End-of-file or an error means the service closed its output without naming a port, so port_
    // stays 0.
    if (got <= 0) break;
    banner_.append(buffer, static_cast<std::size_t>(got));
    if (std::regex_search(banner_, found, announced)) {
      port_ = std::stoi(found[1]);
      break;
    }
  }
  // This covers both the timeout and an early end of output.
  if (port_ == 0) {
    close(out[0]);
    ::kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    throw std::runtime_error("the album service did not announce a port: " + banner_);
  }
  // Whatever the service prints later is drained, so it never blocks on a full pipe.
  drain_ = std::thread([fd = out[0]] {
    char buffer[4096];
    while (read(fd, buffer, sizeof buffer) > 0) {
    }
    close(fd);
  });
}

AlbumService::~AlbumService() {
  stop();
  // The join can only return after stop(), because the drain loop ends only at end-of-file, once
  // the service's end has closed the pipe.
  drain_.join();
}

void AlbumService::kill() { endWith(pid_, SIGKILL); }

int AlbumService::stop() { return endWith(pid_, SIGTERM); }

std::string AlbumService::host() const { return "127.0.0.1:" + std::to_string(port_); }

std::string AlbumService::url(const std::string& path) const { return "http://" + host() + path; }

}  // namespace pixvane::testsupport
