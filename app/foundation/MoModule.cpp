/*
 * Gives the program small, mostly stateless helpers over the operating system: process and thread
 * identity, version and machine data, screens, keyboard, pointer and clipboard. Most calls go
 * straight to the system or display services, and the code here adds conversions, bounds and
 * fallback values. The version functions and the log block share one query of the kernel version.
 */
#include "app/foundation/MoModule.h"

#include "app/foundation/MoAssert.h"
#include "app/foundation/MoLog.h"
#include "app/foundation/MoPath.h"
#include "platform/os/MoDisplayServices.h"
#include "platform/os/MoSystem.h"
#include "platform/rtl/SysUtils.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <unistd.h>
#include <vector>

std::int32_t MoModule::GetPid() { return static_cast<std::int32_t>(::getpid()); }

std::uint64_t MoModule::GetTid() { return moCurrentThreadId(); }

std::uint32_t MoModule::GetProcessName(std::int32_t pid, wchar_t* buffer, std::uint32_t capacity) {
    const UnicodeString path(moProcessExecutablePath(pid));
    // The terminator needs room too: "MOTILOOM" has 8 characters and requires a capacity of 9. A
    // result of 0 can mean an empty name, written as a lone terminator, or a buffer that was too
    // small.
    return MoWideCharUtl::CopyToWChar(buffer, capacity, MoPath::getFilenameWithoutExtension(path).UpperCase());
}

// Never reads past maximum, so the text need not be terminated; a result equal to maximum means no
// zero was found within it. Null counts as empty.
std::uint32_t MoWideCharUtl::GetWCharLength(const wchar_t* text, std::uint32_t maximum) {
    return text ? static_cast<std::uint32_t>(::wcsnlen(text, maximum)) : 0;
}

std::uint32_t MoWideCharUtl::CopyToWChar(wchar_t* destination, std::uint32_t capacity, const UnicodeString& text) {
    // Unit by unit: surrogate pairs stay two characters.
    std::vector<wchar_t> wide(text.str().begin(), text.str().end());
    // A zero inside the text ends the copy there, so the returned length agrees with what
    // GetWCharLength finds, given a large enough maximum.
    const std::size_t n = std::find(wide.begin(), wide.end(), L'\0') - wide.begin();
    // Checked before any write. A capacity of 0 always fails, as even an empty text needs its
    // terminator.
    if (!destination || n + 1 > capacity) return 0;
    std::copy(wide.begin(), wide.begin() + static_cast<std::ptrdiff_t>(n), destination);
    destination[n] = L'\0';
    return static_cast<std::uint32_t>(n);
}

void MoGetOSXVersionInfo(std::int32_t* version, std::int32_t* major, std::int32_t* minor, std::int32_t* patch) {
    int a = 0, b = 0, c = 0;
    moKernelVersion(a, b, c);
    // One byte each for minor and patch, so packed versions compare in order while both stay below
    // 256: 5.15.3 becomes 0x050F03. A patch of 300 is packed as 44, whereas the separate patch
    // output still gives 300.
    if (version) *version = a << 16 | (b & 0xFF) << 8 | (c & 0xFF);
    if (major) *major = a;
    if (minor) *minor = b;
    if (patch) *patch = c;
}

UnicodeString MoGetOSName(bool withVersion) {
    // The false case is reported through the assertion; if that returns, the text with the version
    // is built all the same.
    if (!withVersion) assertFailed(u"version == true", {UnicodeString()});
    std::int32_t major = 0, minor = 0, patch = 0;
    MoGetOSXVersionInfo(nullptr, &major, &minor, &patch);
    return Format(u"Linux %d.%d.%d", {major, minor, patch});
}

void logPcInformation() {
    std::int32_t major = 0, minor = 0, patch = 0;
    MoGetOSXVersionInfo(nullptr, &major, &minor, &patch);
    writeLog(MoLogLevel::info, u"***** PC Information *****", {gMoNoArgsId});
    writeLog(MoLogLevel::info, UnicodeString(moProcessorBrand()), {gMoNoArgsId});
    writeLog(MoLogLevel::info, u"Linux %d.%d.%d ", {major, minor, patch});
    writeLog(MoLogLevel::info, UnicodeString(moDistributionName()), {gMoNoArgsId});
    writeLog(MoLogLevel::info, u"***************************", {gMoNoArgsId});
}

// Callers must compare with "error" to detect failure, since the result is never empty.
std::string MoGetOSXSerialNumber() {
    std::string id = moMachineId();
    return id.empty() ? "error" : id;
}

std::string MoGetMachineUniqueID() { return MoGetOSXSerialNumber(); }

void MoGetScreenSize(int& x, int& y, int& width, int& height) {
    // The rectangle starts at the origin, so (0, 0) always lies inside.
    int left = 0, top = 0, right = 0, bottom = 0;
    // Example: screens of 1920x1080 at (0, 0) and 1280x1024 at (-1280, 0) give x -1280, y 0, width
    // 3200 and height 1080. With no screens, all four values are 0.
    for (const MoScreenFrame& f : moDisplayServices().screens()) {
        left = std::min(left, static_cast<int>(f.x));
        top = std::min(top, static_cast<int>(f.y));
        right = std::max(right, static_cast<int>(f.x + f.width));
        bottom = std::max(bottom, static_cast<int>(f.y + f.height));
    }
    x = left;
    y = top;
    width = right - left;
    height = bottom - top;
}

// Any key other than Space gives false without asking the display services.
bool MoIsKeyPressing(MoVirtualKey key) { return key == MoVirtualKey::Space && moDisplayServices().isSpaceKeyDown(); }

TShiftState getModifierKeys() { return moDisplayServices().modifierKeys(); }

bool MoContainsCtrl(TShiftState shift, bool alsoControl) {
    return shift.Contains(ssCommand) || (alsoControl && shift.Contains(ssCtrl));
}

void MoGetMousePos(std::int32_t& x, std::int32_t& y) {
    double fx = 0, fy = 0;
    moDisplayServices().pointerPosition(fx, fy);
    // Fractions are cut towards zero: 10.9 becomes 10 and -0.5 becomes 0.
    x = static_cast<std::int32_t>(std::trunc(fx));
    y = static_cast<std::int32_t>(std::trunc(fy));
}

void MoSetMousePos(std::int32_t x, std::int32_t y) { moDisplayServices().warpPointer(x, y); }

bool MoEqualsOSReservedWord(const UnicodeString& name) {
    std::u16string s = name.str();
    // Only a to z are raised, by their fixed distance of 32, so the result does not depend on the
    // locale.
    for (char16_t& c : s)
        if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - 32);
    // The whole name is compared, so "con" matches but "con.txt" does not.
    if (s == u"AUX" || s == u"CON" || s == u"NUL" || s == u"PRN") return true;
    // Exactly one digit may follow: "COM1" is reserved, "COM" and "COM10" are not.
    return s.size() == 4 && (s.compare(0, 3, u"COM") == 0 || s.compare(0, 3, u"LPT") == 0) && s[3] >= u'0' &&
           s[3] <= u'9';
}

void MoSetOSClipboard(const UnicodeString& text) { moDisplayServices().setClipboardText(text); }

void MoBeep() { moDisplayServices().beep(); }

// A null window, as for a form that has no native one yet, is ignored.
void forcedWindowToFront(void* nativeWindow) {
    if (nativeWindow) moDisplayServices().raiseWindow(nativeWindow);
}
