// The run time: the application object, the event loop, the end of the
// program, and starting other programs.

#include "toolkit/runtime/run_time.h"

#include <QAccessible>
#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QIcon>
#include <QImageReader>
#include <QLibraryInfo>
#include <QProcess>
#include <QTranslator>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "platform/window_wait.h"
#include "toolkit/controls/wheel_taker.h"
#include "toolkit/items/item_accessible.h"
#include "toolkit/pictures/picture_decoder.h"
#include "toolkit/runtime/key_windows.h"
#include "toolkit/runtime/qt_values.h"
#include "toolkit/runtime/seam.h"
#include "toolkit/runtime/window_thread.h"

namespace pixvane::toolkit {
namespace {

constexpr int kFontPoints = 9;
constexpr const char* kChineseFont = "Noto Sans CJK SC";
constexpr const char* kQtChineseTexts = "qtbase_zh_CN";

// Window thread only.
std::function<void()> endRoutine;
bool eventLoopRunning = false;

// Captions are Chinese: a CJK face where one is installed, so that Latin and
// Chinese letters share one face and size.
void chooseFont() {
  QFont font = QApplication::font();
  if (QFontDatabase::hasFamily(kChineseFont)) font.setFamily(kChineseFont);
  font.setPointSize(kFontPoints);
  QApplication::setFont(font);
}

// Qt's own texts (a message box's buttons, the folder dialog) in Chinese
// like the rest of the window, whatever the user's locale. Without the
// translations installed they stay English.
void loadChineseQtTexts() {
  auto* translator = new QTranslator(QApplication::instance());
  if (translator->load(QString::fromLatin1(kQtChineseTexts),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QApplication::installTranslator(translator);
  }
}

// The installed theme's icon where there is one (a desktop may restyle it),
// else the one built in.
QIcon applicationIcon() {
  QIcon builtIn;
  for (const int size : {16, 32, 48, 64, 128, 256}) {
    builtIn.addFile(QStringLiteral(":/pixvane/%1x%1/apps/pixvane.png").arg(size),
                    QSize(size, size));
  }
  return QIcon::fromTheme(QStringLiteral("pixvane"), builtIn);
}

}  // namespace

testing::Responder& installedResponder() {
  static auto* responder = new testing::Responder;
  return *responder;
}

std::function<void(int)>& installedEndHandler() {
  static auto* handler = new std::function<void(int)>;
  return *handler;
}

std::function<void(QAccessibleEvent&)>& installedListener() {
  static auto* listener = new std::function<void(QAccessibleEvent&)>;
  return *listener;
}

void startRunTime() {
  if (QApplication::instance()) return;
  static int argc = 1;
  static char name[] = "pixvane";
  static char* argv[] = {name, nullptr};
  // Never destroyed: the process ends through endRunTime, with workers
  // possibly still running.
  new QApplication(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  QApplication::setWindowIcon(applicationIcon());
  QApplication::setDesktopFileName(QStringLiteral("pixvane"));
  QImageReader::setAllocationLimit(kDecodeLimitMegabytes);
  chooseFont();
  loadChineseQtTexts();
  startWindowThread();
  platform::installWindowWait({isWindowThread, waitForEvents, wakeWindowThread});
  installItemAccessibility();
  routeWheelToFocus();
  keepKeysInTheirWindow();
}

void atRunTimeEnd(std::function<void()> release) { endRoutine = std::move(release); }

int runEventLoop() {
  eventLoopRunning = true;
  const int code = QApplication::exec();
  eventLoopRunning = false;
  return code;
}

void endEventLoop() {
  if (eventLoopRunning) QCoreApplication::exit(0);
}

void endRunTime(int exitCode) {
  if (auto release = std::exchange(endRoutine, {})) release();
  if (const auto& handler = installedEndHandler()) {
    handler(exitCode);
    return;
  }
  // No static destructors: worker threads may still be running.
  std::fflush(nullptr);
  std::_Exit(exitCode);
}

void runCommandLine(const std::vector<Text>& arguments) {
  if (arguments.empty()) return;
  QStringList rest;
  for (auto argument = arguments.begin() + 1; argument != arguments.end(); ++argument) {
    rest.push_back(qtString(*argument));
  }
  QProcess::startDetached(qtString(arguments.front()), rest);
}

}  // namespace pixvane::toolkit
