// A canvas's picture bytes turned into what it draws (toolkit/picture_decoder):
// format detection, the PCX decoder and Qt's decoders as the canvas calls
// them, for a grid cell's canvas.

#include <QGuiApplication>
#include <QImageReader>
#include <cstdlib>

#include "tests/fuzz/fuzz_input.h"
#include "toolkit/pictures/picture_decoder.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // Broken pictures make the decoders warn on nearly every input.
  qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
  // Never destroyed: the fuzzer ends the process.
  new QGuiApplication(*argc, *argv);
  // As the toolkit's run time sets it.
  QImageReader::setAllocationLimit(pixvane::toolkit::kDecodeLimitMegabytes);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pixvane::toolkit;
  const QSize area(150, 143);
  // The mode follows the length, so that mutations reach every mode while
  // each input is decoded once.
  const PictureMode mode = pictureModeFrom(static_cast<std::int64_t>(size % 3));
  const DrawnPicture drawn = drawPicture(pixvane::fuzz::bytesOf(data, size), mode, area);
  // Never more pixels than the canvas shows.
  pixvane::fuzz::require(drawn.image.width() <= area.width() &&
                         drawn.image.height() <= area.height());
  return 0;
}
