#pragma once
// What the service shows: owners, their albums, and each album's pictures.
// Names are code page 936 texts, as they go on the wire. The content is built
// once at start and only read afterwards, so any thread may read it.

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "albumd/gbk.h"

namespace pixvane::albumd {

class OpenFile;

// The bytes of one answer: in memory, or a file of the folder tree read as
// they are sent. Generated pictures share their bytes and differ only in
// `stamp`, which is written over the shared bytes at `stampAt`.
struct Body {
  Body() = default;
  explicit Body(std::shared_ptr<const std::string> shared, std::string type = "image/jpeg")
      : bytes(std::move(shared)), contentType(std::move(type)) {}
  // A body whose tag is a hash of its bytes.
  static Body tagged(std::shared_ptr<const std::string> shared, std::string type = "image/jpeg");

  std::shared_ptr<const std::string> bytes;  // null for a file's bytes
  std::shared_ptr<const OpenFile> file;      // null for bytes in memory
  std::size_t stampAt = 0;
  std::string stamp;
  std::string contentType = "image/jpeg";
  // Names the bytes: bodies with one tag have the same bytes. A picture's
  // answer quotes it as its ETag.
  std::string tag;
  // When the bytes last changed; none for bytes that the service made, which
  // date from its start.
  std::optional<std::chrono::system_clock::time_point> modified;

  // False when the picture is gone.
  bool present() const { return bytes || file; }
  std::size_t size() const;
  // Hands `take` the answer's bytes from `offset`, at most `length` of them:
  // at most three pieces that point into the shared bytes and the stamp, or a
  // file's bytes a piece at a time. False when `take` refuses a piece or the
  // file's bytes differ from the version at hand.
  bool read(std::size_t offset, std::size_t length,
            const std::function<bool(std::string_view)>& take) const;
  std::string slice(std::size_t offset, std::size_t length) const;
};

enum class PictureSize { Thumbnail, Full };

// Where a picture's bytes come from; called from any server thread.
class PictureSource {
 public:
  virtual ~PictureSource() = default;
  virtual Body body(PictureSize size) const = 0;
};

// A picture whose two sizes are held in memory.
class MemoryPicture final : public PictureSource {
 public:
  MemoryPicture(std::string full, std::string thumbnail);
  Body body(PictureSize size) const override;

 private:
  Body full_;
  Body thumbnail_;
};

struct Picture {
  Text fileName;  // the last segment of its addresses
  Text name;      // shown under its thumbnail
  Text key;       // its address below the album; unique in the album
  std::shared_ptr<const PictureSource> source;
};

struct Album {
  Album(Text albumId, Text albumName) : id(std::move(albumId)), name(std::move(albumName)) {}

  Text id;  // its address segment
  Text name;
  std::vector<Picture> pictures;

  // Appends `picture` with a key of its file name, or, when an earlier picture
  // has the same file name, of its number, "/" and the file name.
  void addPicture(Text fileName, Text shownName, std::shared_ptr<const PictureSource> source);
  const Picture* findPicture(std::string_view key) const;

 private:
  std::unordered_map<Text, std::size_t> byKey_;
};

struct Owner {
  Text name;
  std::vector<Album> albums;

  const Album* findAlbum(std::string_view id) const;
};

struct Content {
  std::vector<Owner> owners;

  const Owner* findOwner(std::string_view name) const;
};

// The name shown for a picture file: its file name without the last extension.
Text pictureNameOf(std::string_view fileName);

// Names that cannot be an owner or an album: empty, "." and "..", and "abpic"
// in any case, which the client would turn into "pic" with the thumbnail part.
bool reservedSegment(std::string_view segment);

}  // namespace pixvane::albumd
