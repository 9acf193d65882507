#include "platform/scratch_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

namespace pixvane::platform {
namespace {

// /var/tmp before /tmp: /tmp is often kept in memory, which is what the file
// is there to spare.
std::vector<std::string> temporaryFolders() {
  std::vector<std::string> folders;
  if (const char* chosen = std::getenv("TMPDIR"); chosen != nullptr && *chosen != '\0') {
    folders.emplace_back(chosen);
  }
  folders.emplace_back("/var/tmp");
  folders.emplace_back("/tmp");
  return folders;
}

// A file system without unnamed files gets a named one, unlinked at once.
int openUnnamed(const std::string& folder) {
  const int unnamed = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (unnamed >= 0 || (errno != EOPNOTSUPP && errno != EISDIR)) return unnamed;
  std::string path = folder + "/pixvane-XXXXXX";
  const int named = ::mkostemp(path.data(), O_CLOEXEC);
  if (named >= 0) ::unlink(path.c_str());
  return named;
}

}  // namespace

std::optional<ScratchFile> ScratchFile::create() {
  for (const std::string& folder : temporaryFolders()) {
    if (auto file = createIn(folder)) return file;
  }
  return std::nullopt;
}

std::optional<ScratchFile> ScratchFile::createIn(const std::string& folder) {
  const int fd = openUnnamed(folder);
  if (fd < 0) return std::nullopt;
  return ScratchFile(Descriptor(fd));
}

std::optional<FileSpan> ScratchFile::append(std::string_view bytes) {
  std::size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t done = ::pwrite(file_.get(), bytes.data() + written, bytes.size() - written,
                                  static_cast<off_t>(end_ + written));
    if (done < 0 && errno == EINTR) continue;
    if (done <= 0) {
      // What came of it lies past the end, where the next append writes.
      return std::nullopt;
    }
    written += static_cast<std::size_t>(done);
  }
  const FileSpan span{end_, bytes.size()};
  end_ += bytes.size();
  return span;
}

void ScratchFile::release(FileSpan span) {
  if (span.length == 0) return;
  // Without hole punching (an old file system) the room stays taken until
  // the file goes; nothing else changes.
  ::fallocate(file_.get(), FALLOC_FL_PUNCH_HOLE | FALLOC_FL_KEEP_SIZE,
              static_cast<off_t>(span.offset), static_cast<off_t>(span.length));
}

Bytes ScratchFile::read(FileSpan span) const {
  Bytes bytes(span.length, '\0');
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t got = ::pread(file_.get(), bytes.data() + done, bytes.size() - done,
                                static_cast<off_t>(span.offset + done));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return {};
    done += static_cast<std::size_t>(got);
  }
  return bytes;
}

}  // namespace pixvane::platform
