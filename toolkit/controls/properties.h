#pragma once
// The numbered properties: the toolkit's inner protocol under the typed
// handles. Numbers are per control kind, so the same number means different
// things on different kinds; a number that a kind does not have is a
// programming error, which a debug build reports and stops on.
//
// Threads: any. Calls from a worker thread are carried out on the window
// thread, and the worker is held until they are done.

#include <cstdint>
#include <string_view>

#include "toolkit/toolkit.h"

namespace pixvane::toolkit {

namespace prop {
inline constexpr int kLeft = 0;
inline constexpr int kTop = 1;
inline constexpr int kWidth = 2;
inline constexpr int kHeight = 3;
inline constexpr int kVisible = 5;
inline constexpr int kDisabled = 6;
inline constexpr int kEditContent = 8;
inline constexpr int kComboSelected = 19;  // -1 = none
inline constexpr int kProgressMaximum = 12;
inline constexpr int kProgressPosition = 13;
inline constexpr int kProgressCountShown = 14;   // 1: the count shows as text
inline constexpr int kProgressCountPrefix = 15;  // the text before the count
inline constexpr int kScrollMinimum = 8;
inline constexpr int kScrollMaximum = 9;
inline constexpr int kScrollPageStep = 10;
inline constexpr int kScrollLineStep = 11;
inline constexpr int kScrollPosition = 12;
inline constexpr int kCanvasBackColour = 9;
inline constexpr int kCanvasPicture = 10;      // a picture file's bytes; empty clears
inline constexpr int kCanvasPictureMode = 11;  // 0 top-left, 1 tiled, 2 centred
inline constexpr int kCanvasPenColour = 17;
inline constexpr int kCheckCaption = 11;
inline constexpr int kCheckBackColour = 16;
inline constexpr int kCheckChecked = 18;
inline constexpr int kPictureTransparentColour = 14;
inline constexpr int kMenuItemVisible = 3;
}  // namespace prop

void setProperty(ControlRef control, int property, std::int64_t value);
void setProperty(ControlRef control, int property, std::string_view textOrBytes);
std::int64_t getProperty(ControlRef control, int property);
Text getTextProperty(ControlRef control, int property);
// Adds `delta` to a numeric property in one indivisible step (read, add,
// write) with respect to every other thread. From another thread it returns
// at once, and the window thread adds it when it next handles events or
// serves queued work.
void addToProperty(ControlRef control, int property, std::int64_t delta);

}  // namespace pixvane::toolkit
