#pragma once
// The file that a picture is written into before it has its name: an unnamed
// file in the folder where the file system allows one, so that nothing is
// left if the program dies; else a hidden ".<name>.pixvane-XXXXXX.part" beside
// the final name, removed unless it becomes the picture. Either way it gets
// its name only if nothing has that name by then.

#include <memory>
#include <string>
#include <string_view>

#include "platform/descriptor.h"

namespace pixvane::platform {

class PartFile {
 public:
  // `folder` is an open folder; `name` the picture's final name in it.
  PartFile(std::shared_ptr<const Descriptor> folder, std::string_view name);
  ~PartFile();
  PartFile(const PartFile&) = delete;
  PartFile& operator=(const PartFile&) = delete;

  // abandonPartFiles() was called, before or while it was being made.
  bool refused() const { return refused_; }
  // The open file, or null when it could not be made.
  Descriptor* file() { return file_.get() < 0 ? nullptr : &file_; }
  // The errno of the last failure to make, empty, close or name the file.
  int error() const { return error_; }

  // Empties the file for a picture that starts over. False on failure.
  bool empty();

  enum class Commit { Done, NameTaken, Failed };
  // Gives the complete file its final name, unless something has it by now:
  // the name was free when the download began, but another program may have
  // taken it since, and a plain rename would replace what it put there.
  Commit commit();

 private:
  std::shared_ptr<const Descriptor> folder_;
  std::string finalName_;
  std::string hiddenName_;  // empty for an unnamed file, or once committed
  Descriptor file_;
  bool refused_ = false;
  int error_ = 0;
};

// For the end of the program, from any thread: removes the hidden files of
// the downloads in flight, and refuses every later part file.
void abandonPartFiles();

}  // namespace pixvane::platform
