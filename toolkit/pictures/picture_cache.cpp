/*
 * Keeps decoded pictures in one Qt cache that holds up to kCachedPictures entries, keyed by
 * picture key. The cache owns what is inserted and may delete older entries on a later insert, so
 * returned references and pointers last only until the next call.
 */
#include "toolkit/pictures/picture_cache.h"

#include <QCache>

namespace pixvane::toolkit {
namespace {

QCache<std::uint64_t, DrawnPicture>& cache() {
  // The cache is allocated once and never deleted.
  static auto* instance = new QCache<std::uint64_t, DrawnPicture>(kCachedPictures);
  return *instance;
}

}  // namespace

std::uint64_t newPictureKey() {
  static std::uint64_t lastKey = 0;
  // Keys start at 1 and only count up.
  return ++lastKey;
}

const DrawnPicture& cachedPicture(std::uint64_t key, const std::function<DrawnPicture()>& decode) {
  if (const DrawnPicture* kept = keptPicture(key)) return *kept;
  auto* made = new DrawnPicture(decode());
  cache().insert(key, made);
  return *made;
}

const DrawnPicture* keptPicture(std::uint64_t key) { return cache().object(key); }

void keepPicture(std::uint64_t key, DrawnPicture picture) {
  cache().insert(key, new DrawnPicture(std::move(picture)));
}

void forgetPicture(std::uint64_t key) { cache().remove(key); }

}  // namespace pixvane::toolkit
