#pragma once
// Process and thread identity, machine information, the screens, keyboard
// and pointer, and a few other thin helpers over the system.

#include "platform/rtl/Classes.h"
#include "platform/rtl/UnicodeString.h"

#include <cstdint>
#include <string>

class MoModule {
public:
    static std::int32_t GetPid();
    // The calling thread's system-wide id; 0 when it cannot be had.
    static std::uint64_t GetTid();
    // Writes the upper-cased executable name of the process, without its
    // extension ("MOTILOOM"), and returns its length; an empty name for a
    // process that does not exist. 0 and nothing written when it does not fit.
    static std::uint32_t GetProcessName(std::int32_t pid, wchar_t* buffer, std::uint32_t capacity);
};

class MoWideCharUtl {
public:
    // Characters before the terminating zero, at most maximum.
    static std::uint32_t GetWCharLength(const wchar_t* text, std::uint32_t maximum);
    // Copies the text unit by unit with a terminating zero and returns its
    // length; 0 and the destination untouched when it does not fit.
    static std::uint32_t CopyToWChar(wchar_t* destination, std::uint32_t capacity, const UnicodeString& text);
};

// System version numbers (the kernel's release on this system); any
// pointer may be null.
void MoGetOSXVersionInfo(std::int32_t* version, std::int32_t* major, std::int32_t* minor, std::int32_t* patch);
// "Linux <major>.<minor>.<patch>"; only the form with the version exists.
UnicodeString MoGetOSName(bool withVersion);
// The machine-information block of the log.
void logPcInformation();
// The machine's persistent id, or "error".
std::string MoGetOSXSerialNumber();
std::string MoGetMachineUniqueID();

// The bounding rectangle of all screens, with the origin always inside.
void MoGetScreenSize(int& x, int& y, int& width, int& height);
template <class Rect>
void MoGetScreenSize(Rect& out) {
    MoGetScreenSize(out.x, out.y, out.w, out.h);
}

enum class MoVirtualKey : std::int32_t { Space = 0 };
bool MoIsKeyPressing(MoVirtualKey key);
TShiftState getModifierKeys();
// Whether the Command role is held, or with alsoControl the Control key.
bool MoContainsCtrl(TShiftState shift, bool alsoControl);
void MoGetMousePos(std::int32_t& x, std::int32_t& y);
template <class Point>
void MoGetMousePos(Point& out) {
    std::int32_t x, y;
    MoGetMousePos(x, y);
    out.X = static_cast<float>(x);
    out.Y = static_cast<float>(y);
}
void MoSetMousePos(std::int32_t x, std::int32_t y);

// Reserved device names: AUX, CON, NUL, PRN, COM0-9, LPT0-9 (any case).
bool MoEqualsOSReservedWord(const UnicodeString& name);
void MoSetOSClipboard(const UnicodeString& text);
void MoBeep();
// Brings a form's native window in front of every other window.
void forcedWindowToFront(void* nativeWindow);
