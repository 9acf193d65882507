/*
 * Implements the content lookups and the reading of answer bodies. An album keeps its pictures in
 * order, with a key-to-index map beside them. Owners and content search their vectors by name. A
 * memory body is read out as slices of the shared bytes, with the stamp laid over them.
 */
#include "albumd/content.h"

#include <algorithm>
#include <utility>

#include "albumd/hash.h"
#include "albumd/open_file.h"

namespace pixvane::albumd {

Body Body::tagged(std::shared_ptr<const std::string> shared, std::string type) {
  Body body(std::move(shared), std::move(type));
  // The tag covers the shared bytes only; a stamp set afterwards leaves it unchanged.
  body.tag = versionTag(*body.bytes, body.size());
  return body;
}

std::size_t Body::size() const {
  if (file) return file->size();
  return bytes ? bytes->size() : 0;
}

bool Body::read(std::size_t offset, std::size_t length,
                const std::function<bool(std::string_view)>& take) const {
  if (file) return file->read(offset, length, take);
  const std::size_t end = std::min(size(), offset + std::min(length, size()));
  // A body with neither bytes nor file has size 0, so it returns true here before bytes is
  // dereferenced.
  if (offset >= end) return true;
  const std::string_view all(*bytes);
  // The stamp is cut at the end of the bytes, so it never makes the body longer than size().
  const std::size_t stampEnd = std::min(stampAt + stamp.size(), all.size());
  // Clips the source span [from, to) to the asked [offset, end) and hands over that piece, indexed
  // from sourceAt. An empty clip counts as success.
  const auto give = [&](std::string_view source, std::size_t sourceAt, std::size_t from,
                        std::size_t to) {
    from = std::max(from, offset);
    to = std::min(to, end);
    return from >= to || take(source.substr(from - sourceAt, to - from));
  };
  if (stamp.empty() || stampAt >= all.size()) return give(all, 0, 0, all.size());
  // With 10 bytes, stamp "XY" at 4, offset 3 and length 4: end is 7, and the pieces are all[3,4),
  // the whole stamp, then all[6,7).
  return give(all, 0, 0, stampAt) && give(stamp, stampAt, stampAt, stampEnd) &&
         give(all, 0, stampEnd, all.size());
}

std::string Body::slice(std::size_t offset, std::size_t length) const {
  std::string out;
  read(offset, length, [&](std::string_view piece) {
    out += piece;
    return true;
  });
  return out;
}

MemoryPicture::MemoryPicture(std::string full, std::string thumbnail)
    : full_(Body::tagged(std::make_shared<const std::string>(std::move(full)))),
      thumbnail_(Body::tagged(std::make_shared<const std::string>(std::move(thumbnail)))) {}

Body MemoryPicture::body(PictureSize size) const {
  return size == PictureSize::Full ? full_ : thumbnail_;
}

void Album::addPicture(Text fileName, Text shownName, std::shared_ptr<const PictureSource> source) {
  Text key = fileName;
  // A repeated file name takes the new picture's 1-based number: a third picture "a.jpg" after an
  // earlier one gets "3/a.jpg".
  if (byKey_.contains(key)) key = std::to_string(pictures.size() + 1) + "/" + fileName;
  byKey_.emplace(key, pictures.size());
  pictures.push_back(
      Picture{std::move(fileName), std::move(shownName), std::move(key), std::move(source)});
}

const Picture* Album::findPicture(std::string_view key) const {
  const auto found = byKey_.find(Text(key));
  return found == byKey_.end() ? nullptr : &pictures[found->second];
}

const Album* Owner::findAlbum(std::string_view id) const {
  const auto found =
      std::find_if(albums.begin(), albums.end(), [&](const Album& a) { return a.id == id; });
  return found == albums.end() ? nullptr : &*found;
}

const Owner* Content::findOwner(std::string_view name) const {
  const auto found =
      std::find_if(owners.begin(), owners.end(), [&](const Owner& o) { return o.name == name; });
  return found == owners.end() ? nullptr : &*found;
}

Text pictureNameOf(std::string_view fileName) {
  const std::size_t dot = fileName.rfind('.');
  // Only the last extension goes, and a leading dot is not one: "a.b.jpg" gives "a.b", while
  // ".jpg" stays whole.
  return Text(dot == std::string_view::npos || dot == 0 ? fileName : fileName.substr(0, dot));
}

bool reservedSegment(std::string_view segment) {
  if (segment.empty() || segment == "." || segment == "..") return true;
  static constexpr std::string_view kThumbnailPart = "abpic";
  // Compares case-insensitively with the thumbnail part of picture addresses, so "ABPic" is
  // reserved too.
  if (segment.size() != kThumbnailPart.size()) return false;
  for (std::size_t i = 0; i < segment.size(); ++i) {
    char c = segment[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != kThumbnailPart[i]) return false;
  }
  return true;
}

}  // namespace pixvane::albumd
