/*
 * Translates between Qt key codes and the virtual key codes that events carry, in both directions.
 * Letters and digits pass through unchanged, F1 to F24 map by offset, and the other keys go
 * through one fixed table of pairs searched in order. keyEvent builds an Event from a Qt key event
 * and keeps only Shift and Control, and qtModifiers turns those two flags back into Qt's.
 */
#include "toolkit/runtime/key_codes.h"

#include <QKeyEvent>
#include <array>
#include <utility>

namespace pixvane::toolkit {
namespace {

constexpr int kFirstFunctionKey = 112;  // F1
// Both ranges are 24 keys long. For example, Qt::Key_F3 gives 112 + 2 = 114, and 114 gives back
// Qt::Key_F3.
constexpr int kFunctionKeys = 24;

// Keys whose codes differ between the two; letters and digits share theirs
// (the uppercase letter's and the digit's ASCII code).
constexpr std::array<std::pair<int, int>, 22> kKeys{{
    {8, Qt::Key_Backspace}, {9, Qt::Key_Tab},      {13, Qt::Key_Return}, {13, Qt::Key_Enter},
    {16, Qt::Key_Shift},    {17, Qt::Key_Control}, {18, Qt::Key_Alt},    {19, Qt::Key_Pause},
    {20, Qt::Key_CapsLock}, {27, Qt::Key_Escape},  {32, Qt::Key_Space},  {33, Qt::Key_PageUp},
    {34, Qt::Key_PageDown}, {35, Qt::Key_End},     {36, Qt::Key_Home},   {37, Qt::Key_Left},
    {38, Qt::Key_Up},       {39, Qt::Key_Right},   {40, Qt::Key_Down},   {45, Qt::Key_Insert},
    {46, Qt::Key_Delete},   {93, Qt::Key_Menu},
}};

// Qt's codes for these are the ASCII codes of the digits and uppercase letters, so both directions
// return the value unchanged.
bool sharesCode(int key) {
  return (key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z);
}

}  // namespace

int virtualKeyFromQt(int qtKey) {
  if (sharesCode(qtKey)) return qtKey;
  if (qtKey >= Qt::Key_F1 && qtKey < Qt::Key_F1 + kFunctionKeys) {
    return kFirstFunctionKey + (qtKey - Qt::Key_F1);
  }
  // Code 13 appears twice, so Return and Enter both give 13, while 13 gives back Key_Return
  // because the search stops at the first match.
  for (const auto& [code, key] : kKeys) {
    if (key == qtKey) return code;
  }
  return 0;
}

int qtKeyFromVirtualKey(int virtualKey) {
  if (sharesCode(virtualKey)) return virtualKey;
  if (virtualKey >= kFirstFunctionKey && virtualKey < kFirstFunctionKey + kFunctionKeys) {
    return Qt::Key_F1 + (virtualKey - kFirstFunctionKey);
  }
  for (const auto& [code, key] : kKeys) {
    if (code == virtualKey) return key;
  }
  return Qt::Key_unknown;
}

Event keyEvent(EventKind kind, ControlRef source, const QKeyEvent& key) {
  return {.kind = kind,
          .source = source,
          .key = static_cast<Key>(virtualKeyFromQt(key.key())),
          .modifiers = {.shift = key.modifiers().testFlag(Qt::ShiftModifier),
                        .control = key.modifiers().testFlag(Qt::ControlModifier)}};
}

Qt::KeyboardModifiers qtModifiers(KeyModifiers modifiers) {
  Qt::KeyboardModifiers held;
  held.setFlag(Qt::ShiftModifier, modifiers.shift);
  held.setFlag(Qt::ControlModifier, modifiers.control);
  return held;
}

}  // namespace pixvane::toolkit
