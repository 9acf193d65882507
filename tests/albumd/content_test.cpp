/*
 * Tests the content model that the album server serves. It covers how an album keys pictures that
 * share a file name, how picture names and reserved path segments are derived, and how odd names
 * and padded, comment-stamped JPEGs are made. It also checks how a Body overlays its stamp on
 * shared bytes when read. The generated owners and the folder-tree loader are then checked: which
 * files become pictures, how thumbnails are sized, and that links leading out of the root are
 * refused by a running AlbumServer. Decoding through QImage is used throughout as the check that
 * generated or padded bytes are still a valid image of the expected size.
 */
#include "albumd/content.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <QBuffer>
#include <QImage>
#include <fstream>
#include <set>

#include "albumd/album_server.h"
#include "albumd/folder_content.h"
#include "albumd/generated_content.h"
#include "albumd/jpeg_comment.h"
#include "albumd/picture_art.h"
#include "tests/support/temp_folder.h"

namespace pixvane::albumd {
namespace {

// Lets Qt detect the format from the bytes themselves, so a size comparison on the result fails
// for anything that does not decode as an image.
QImage decoded(const std::string& bytes) {
  return QImage::fromData(reinterpret_cast<const uchar*>(bytes.data()),
                          static_cast<int>(bytes.size()));
}

// One slice from offset 0 of size() gives the full body with any stamp already overlaid, which is
// what a client would receive.
std::string whole(const Body& body) { return body.slice(0, body.size()); }

// The first picture with a file name keeps the bare name as its key. A later repeat is prefixed
// with its 1-based position in the album, so the third entry becomes "3/same.jpg". "other.jpg" is
// never repeated and stays unprefixed, so "2/other.jpg" finds nothing.
TEST(ContentTest, RepeatedFileNamesGetKeysOfTheirNumber) {
  Album album("a", "a");
  for (const char* name : {"same.jpg", "other.jpg", "same.jpg", "same.jpg"}) {
    album.addPicture(name, pictureNameOf(name), nullptr);
  }
  ASSERT_EQ(album.pictures.size(), 4u);
  EXPECT_EQ(album.pictures[0].key, "same.jpg");
  EXPECT_EQ(album.pictures[2].key, "3/same.jpg");
  EXPECT_EQ(album.pictures[3].key, "4/same.jpg");
  EXPECT_EQ(album.findPicture("3/same.jpg"), &album.pictures[2]);
  EXPECT_EQ(album.findPicture("2/other.jpg"), nullptr);
}

// pictureNameOf drops only the last extension and leaves names without one, or with only a leading
// dot, whole. reservedSegment refuses "abpic" in any letter case and the empty and dot segments,
// while near names such as "abpics" pass.
TEST(ContentTest, PictureNamesAndReservedSegments) {
  EXPECT_EQ(pictureNameOf("0007.jpg"), "0007");
  EXPECT_EQ(pictureNameOf("a.b.jpg"), "a.b");
  EXPECT_EQ(pictureNameOf("noext"), "noext");
  EXPECT_EQ(pictureNameOf(".hidden"), ".hidden");
  for (const char* name : {"abpic", "AbPic", "", ".", ".."})
    EXPECT_TRUE(reservedSegment(name)) << name;
  for (const char* name : {"pic", "abpics", "album", "index"})
    EXPECT_FALSE(reservedSegment(name)) << name;
}

// With odd names on, the number picks the shape of the name, here with a 4-digit counter. Entries
// 4 and 5 come out equal, so an album built from them has a repeated name; entry 3 has no
// extension, entry 6 is non-ASCII and entry 8 has an upper-case extension. With odd names off, the
// name is only the counter at the given width plus ".jpg": 7 at width 5 gives "00007.jpg".
TEST(ContentTest, OddNamesCoverTheAwkwardCases) {
  std::vector<Text> names;
  for (std::size_t n = 1; n <= 8; ++n) names.push_back(pictureFileName(n, 4, true));
  EXPECT_EQ(names[0], "photo 0001.jpg");
  EXPECT_EQ(names[1], "a.b.0002.jpg");
  EXPECT_EQ(names[2], "0003");
  EXPECT_EQ(names[3], names[4]);
  EXPECT_EQ(names[5], gbk("图片0006.jpg"));
  EXPECT_EQ(names[6], "same(1).jpg");
  EXPECT_EQ(names[7], "Diving 0008.JPG");
  EXPECT_EQ(pictureFileName(7, 5, false), "00007.jpg");
}

// As the expected size shows, an extra of under 4 bytes leaves the JPEG unchanged, while every
// larger extra must be reached exactly. This includes extras beyond what one JPEG segment, with
// its 16-bit length field, can hold.
TEST(JpegCommentTest, PaddingReachesTheSizeAndTheStampStaysReadable) {
  const std::string painted = paintNumberedPicture(3, 0).thumbnail;
  for (const std::size_t extra : {0u, 3u, 4u, 5u, 7u, 70'000u, 65'537u, 131'074u}) {
    SCOPED_TRACE(extra);
    std::string jpeg = painted;
    padJpeg(jpeg, painted.size() + extra);
    EXPECT_EQ(jpeg.size(), painted.size() + (extra < 4 ? 0 : extra));
    // insertComment returns the offset of the inserted text inside the JPEG. After both edits the
    // JPEG must still decode at thumbnail size.
    const std::optional<std::size_t> at = insertComment(jpeg, "stamp 00000001");
    ASSERT_TRUE(at);
    EXPECT_EQ(jpeg.substr(*at, 14), "stamp 00000001");
    EXPECT_EQ(decoded(jpeg).size(), QSize(kThumbnailWidth, kThumbnailHeight));
  }
  // Bytes that do not start as a JPEG get no offset and so no stamp.
  std::string notJpeg = "GIF89a";
  EXPECT_FALSE(insertComment(notJpeg, "x"));
}

// The stamp is laid over the shared bytes only when they are read. A slice that cuts through the
// stamp gets its own part of it, a slice running past the end is clipped, and a slice starting at
// size() is empty. For example, slice(5, 100) of "0123abc789" gives "bc789".
TEST(JpegCommentTest, SlicesOverlayTheStamp) {
  Body body(std::make_shared<const std::string>("0123456789"));
  body.stampAt = 4;
  body.stamp = "abc";
  EXPECT_EQ(whole(body), "0123abc789");
  std::string pieces;
  // Offsets 0, 3, 6 and 9 cut "012", "3ab", "c78" and "9", so the stamp is split across two slices
  // and must still join up.
  for (std::size_t offset = 0; offset < body.size(); offset += 3) pieces += body.slice(offset, 3);
  EXPECT_EQ(pieces, "0123abc789");
  EXPECT_EQ(body.slice(5, 100), "bc789");
  EXPECT_EQ(body.slice(10, 5), "");
}

// claimQtMainThread is called before any content that paints pictures. In the demo owner, picture
// index 6 is named "0007.jpg": names are 1-based counters padded to four digits, and neighbouring
// full pictures must differ in their bytes.
TEST(GeneratedContentTest, DemoOwnerHasNumberedPicturesInSeveralAlbums) {
  claimQtMainThread();
  const Owner owner = demoOwner("demo", false);
  ASSERT_EQ(owner.albums.size(), 4u);
  EXPECT_EQ(owner.albums[0].pictures.size(), 45u);
  EXPECT_EQ(owner.albums[2].id, gbk("风景"));
  EXPECT_TRUE(owner.albums[3].pictures.empty());
  const Picture& picture = owner.albums[0].pictures[6];
  EXPECT_EQ(picture.fileName, "0007.jpg");
  EXPECT_EQ(decoded(whole(picture.source->body(PictureSize::Full))).size(),
            QSize(kFullWidth, kFullHeight));
  EXPECT_EQ(decoded(whole(picture.source->body(PictureSize::Thumbnail))).size(),
            QSize(kThumbnailWidth, kThumbnailHeight));
  EXPECT_NE(whole(picture.source->body(PictureSize::Full)),
            whole(owner.albums[0].pictures[7].source->body(PictureSize::Full)));
}

// Album ids are "g" plus the album size, and a repeated size gets "-2". Each full picture must be
// within 7,500 bytes of 150,000 and each thumbnail within 1,500 bytes of 6,000.
TEST(GeneratedContentTest, GeneratedPicturesAreRealisticDistinctAndShared) {
  claimQtMainThread();
  const Owner owner = generatedOwner("bench", {40, 40}, false);
  ASSERT_EQ(owner.albums.size(), 2u);
  EXPECT_EQ(owner.albums[0].id, "g40");
  EXPECT_EQ(owner.albums[1].id, "g40-2");
  std::set<std::string> fulls;
  for (const Picture& picture : owner.albums[0].pictures) {
    const Body full = picture.source->body(PictureSize::Full);
    const Body thumbnail = picture.source->body(PictureSize::Thumbnail);
    EXPECT_NEAR(static_cast<double>(full.size()), 150'000, 7'500);
    EXPECT_NEAR(static_cast<double>(thumbnail.size()), 6'000, 1'500);
    fulls.insert(whole(full));
  }
  // Forty different strings in the set means every picture's overlaid body is unique, even where
  // the underlying bytes are shared.
  EXPECT_EQ(fulls.size(), 40u);
  const Body first = owner.albums[0].pictures[0].source->body(PictureSize::Full);
  const Body seventeenth = owner.albums[0].pictures[16].source->body(PictureSize::Full);
  EXPECT_EQ(first.bytes, seventeenth.bytes);  // shared, told apart by the stamp
  EXPECT_EQ(decoded(whole(first)).size(), QSize(kFullWidth, kFullHeight));
}

// The parent folders are created first. The ofstream temporary is closed at the end of the
// statement, so the file is complete before the tree is loaded.
void writeFile(const std::filesystem::path& path, const std::string& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// A solid red PNG encoded in memory. The test compares the bytes of two calls with the same size,
// so the result for a given size must not vary.
std::string pngOf(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(Qt::red);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes.toStdString();
}

// Albums and pictures come out sorted, with the empty folder still an album. A non-picture file
// such as c.txt is kept as a picture, while the hidden file, the reserved "AbPic" folder and the
// folder with an invalid byte in its name stay out.
TEST(FolderContentTest, TreeBecomesOwnersAlbumsAndPictures) {
  testsupport::TempFolder root;
  const std::filesystem::path owner = root.path() / "alice";
  writeFile(owner / "风景" / "b big.png", pngOf(400, 300));
  writeFile(owner / "风景" / "a small.png", pngOf(50, 40));
  writeFile(owner / "风景" / "c.txt", "not a picture");
  writeFile(owner / "风景" / ".hidden.jpg", "x");
  writeFile(owner / "AbPic" / "x.jpg", "x");
  writeFile(owner / std::string("bad\xFF") / "x.jpg", "x");
  std::filesystem::create_directories(owner / "empty");

  // Problems with the root go into error, and entries that are left out are listed in skipped.
  const FolderContent content = loadFolderTree(root.path());
  ASSERT_TRUE(content.error.empty());
  EXPECT_EQ(content.skipped.size(), 2u);
  ASSERT_EQ(content.owners.size(), 1u);
  const Owner& alice = content.owners[0];
  EXPECT_EQ(alice.name, "alice");
  ASSERT_EQ(alice.albums.size(), 2u);
  EXPECT_EQ(alice.albums[0].id, "empty");
  const Album& album = alice.albums[1];
  EXPECT_EQ(album.id, gbk("风景"));
  ASSERT_EQ(album.pictures.size(), 3u);
  EXPECT_EQ(album.pictures[0].fileName, "a small.png");
  EXPECT_EQ(album.pictures[0].name, "a small");

  const Picture& big = album.pictures[1];
  EXPECT_EQ(whole(big.source->body(PictureSize::Full)), pngOf(400, 300));
  EXPECT_EQ(big.source->body(PictureSize::Full).contentType, "image/png");
  // A picture larger than the thumbnail is scaled down, keeping its 4:3 aspect: 400×300 becomes
  // 149×112.
  EXPECT_EQ(decoded(whole(big.source->body(PictureSize::Thumbnail))).size(), QSize(149, 112));
  // Pictures that fit, and bytes that are no picture, are their own thumbnails.
  EXPECT_EQ(whole(album.pictures[0].source->body(PictureSize::Thumbnail)), pngOf(50, 40));
  EXPECT_EQ(whole(album.pictures[2].source->body(PictureSize::Thumbnail)), "not a picture");
}

// Only the tree's own regular files and folders go out, whatever links it
// holds at the start or gets later.
TEST(FolderContentTest, OnlyFilesAndFoldersInsideTheRootAreServed) {
  namespace fs = std::filesystem;
  // The outside folder holds the targets of the links, so any bytes from it reaching a client
  // would show up in a body.
  testsupport::TempFolder outside, rootFolder;
  const fs::path alice = rootFolder.path() / "alice";
  writeFile(outside.path() / "secret.jpg", "secret");
  writeFile(outside.path() / "away" / "x.jpg", "away");
  writeFile(alice / "album" / "own.jpg", "own");
  writeFile(alice / "album" / "swapped.jpg", "swapped");
  writeFile(alice / "later" / "x.jpg", "later");
  fs::create_symlink(outside.path() / "secret.jpg", alice / "album" / "link.jpg");
  fs::create_symlink(outside.path() / "away", alice / "linked");

  FolderContent folders = loadFolderTree(rootFolder.path());
  // The file link and the folder link that exist at load time are the two skipped entries.
  EXPECT_EQ(folders.skipped.size(), 2u);
  // The server starts before the swaps below, so only checks made at request time can refuse them.
  AlbumServer server(Content{std::move(folders.owners)}, {});
  ASSERT_TRUE(server.start());
  // Links put in place of a picture and of an album after the start.
  fs::remove(alice / "album" / "swapped.jpg");
  fs::create_symlink("/etc/passwd", alice / "album" / "swapped.jpg");
  // The real folder is moved away and a link to the outside takes its name, so the album "later"
  // that was loaded now resolves outside the root.
  fs::rename(alice / "later", alice / "moved");
  fs::create_symlink(outside.path() / "away", alice / "later");

  httplib::Client client("127.0.0.1", server.port());
  client.set_read_timeout(5);
  const struct {
    const char* path;
    int status;
    std::string body;
  } cases[] = {
      {"/alice/pic/item/album/own.jpg", 200, "own"},
      {"/alice/abpic/item/album/own.jpg", 200, "own"},
      {"/alice/pic/item/album/link.jpg", 404, ""},
      {"/alice/album/linked", 404, ""},
      {"/alice/pic/item/linked/x.jpg", 404, ""},
      {"/alice/pic/item/album/swapped.jpg", 404, ""},
      {"/alice/abpic/item/album/swapped.jpg", 404, ""},
      {"/alice/pic/item/later/x.jpg", 404, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const httplib::Result result = client.Get(c.path);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, c.status);
    // Only successful answers carry a body worth comparing; for 404 only the status is checked.
    if (c.status == 200) {
      EXPECT_EQ(result->body, c.body);
    }
  }
}

// A root that does not exist is reported in error rather than giving an empty tree.
TEST(FolderContentTest, MissingRootIsAnError) {
  EXPECT_FALSE(loadFolderTree("/nonexistent/pixvane-albumd").error.empty());
}

}  // namespace
}  // namespace pixvane::albumd
