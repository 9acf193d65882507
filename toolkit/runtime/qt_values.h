#pragma once
// Our values as Qt takes them: texts (code page 936 or UTF-8), colours
// (0x00BBGGRR) and pixel counts.

#include <QColor>
#include <QString>
#include <cstdint>
#include <string_view>

#include "toolkit/toolkit.h"

namespace pixvane::toolkit {

QString qtString(std::string_view text);  // code page 936
Text textFromQt(const QString& string);   // code page 936
QString qtStringFromUtf8(std::string_view utf8);
QColor qtColour(std::int64_t colour);
// A property value as a pixel count or Qt int, clamped into int's range.
int toPixels(std::int64_t value);

}  // namespace pixvane::toolkit
