// pixvane-albumd: the sample album service. See --help.

#include <signal.h>

#include <iostream>
#include <string>
#include <vector>

#include "albumd/album_server.h"
#include "albumd/folder_content.h"
#include "albumd/generated_content.h"
#include "albumd/options.h"
#include "albumd/picture_art.h"

namespace {

using namespace pixvane::albumd;

// Names are held as GBK. They are shown as UTF-8 when they convert, otherwise as their raw bytes.
std::string shown(const Text& name) { return utf8FromGbk(name).value_or(name); }

// Content from the options; false, with a message on standard error, when it cannot be had.
bool buildContent(const Options& options, Content& content) {
  // A folder tree supplies owners first. Entries it skips are reported but do not stop the start.
  if (!options.root.empty()) {
    FolderContent folders = loadFolderTree(options.root);
    for (const std::string& skipped : folders.skipped) std::cerr << "skipped " << skipped << "\n";
    if (!folders.error.empty()) {
      std::cerr << "pixvane-albumd: " << folders.error << "\n";
      return false;
    }
    content.owners = std::move(folders.owners);
  }
  // A tree alone, with no --generated-album, adds no generated owner. Without a tree, the demo or
  // generated owner is always added.
  if (options.generatedAlbums.empty() && !options.root.empty()) return true;
  // The generated owner may not share a name with an owner from the tree.
  if (content.findOwner(options.owner) != nullptr) {
    std::cerr << "pixvane-albumd: the folder tree already has an owner " << shown(options.owner)
              << "\n";
    return false;
  }
  // With no album sizes given this is the demo owner; otherwise the owner gets one generated album
  // for each size.
  content.owners.push_back(
      options.generatedAlbums.empty()
          ? demoOwner(options.owner, options.oddNames)
          : generatedOwner(options.owner, options.generatedAlbums, options.oddNames));
  return true;
}

void printContent(const Content& content) {
  for (const Owner& owner : content.owners) {
    std::cout << "owner " << shown(owner.name) << ":";
    const char* separator = " ";
    for (const Album& album : owner.albums) {
      std::cout << separator << shown(album.name) << " (" << album.pictures.size() << ")";
      separator = ", ";
    }
    std::cout << "\n";
  }
}

}  // namespace

int main(int argc, char** argv) {
  // argv[0], the program's own name, is not passed as an option.
  const ParsedOptions parsed = parseOptions(std::vector<std::string>(argv + 1, argv + argc));
  if (!parsed.error.empty()) {
    std::cerr << "pixvane-albumd: " << parsed.error << "\nTry pixvane-albumd --help.\n";
    // Exit status 2 means a bad command line; status 1 means a failure to build content or to
    // listen.
    return 2;
  }
  if (parsed.options.help) {
    std::cout << usageText();
    return 0;
  }

  // Every thread started from here on inherits the blocked signals, so that
  // only sigwait below receives them.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  claimQtMainThread();
  Content content;
  if (!buildContent(parsed.options, content)) return 1;
  printContent(content);

  AlbumServer server(std::move(content), parsed.options.server);
  if (!server.start()) {
    std::cerr << "pixvane-albumd: cannot listen on port " << parsed.options.server.port << "\n";
    return 1;
  }
  // std::endl flushes, so the line reaches a reader of standard output at once, even through a
  // pipe.
  std::cout << "listening on 127.0.0.1:" << server.port() << std::endl;

  int received = 0;
  // Blocks until SIGINT or SIGTERM arrives; which of the two came is not used.
  sigwait(&stopSignals, &received);
  server.stop();
  return 0;
}
