#pragma once
// Text conversions between the runtime's strings and Qt's, for the UI layer's
// own sources only.
#include "platform/rtl/UnicodeString.h"
#include <QString>

inline QString MoQString(const UnicodeString& s) { return QString::fromUtf16(s.c_str(), s.Length()); }
inline UnicodeString MoUString(const QString& s) { return UnicodeString(s.toStdU16String()); }
