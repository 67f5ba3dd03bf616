/*
 * Formats log lines and appends them to one file under a single lock. setupLogFile fixes the path,
 * rotates a large log and writes the banner, so it belongs before the first line. MoLogId_ and
 * MoLogWarn end in writeLog, which hands the message to the capture and the listeners before the
 * file gets it; MoLogSimple shares the lock and the file but bypasses both. The log lock is taken
 * before the capture lock, so code holding only the capture lock must not log.
 */
#include "app/foundation/MoLog.h"

#include "app/foundation/MoAssert.h"
#include "app/foundation/MoFile.h"
#include "app/foundation/MoLogCapture.h"
#include "app/foundation/MoModule.h"
#include "app/foundation/MoPath.h"
#include "app/foundation/MoStringTable.h"
#include "app/foundation/MoAppVersion.h"
#include "platform/rtl/SysUtils.h"

#include <cstdio>
#include <ctime>
#include <mutex>

namespace {

// Only its address matters, as a mark that no ordinary pointer argument equals.
const char gNoArgsObject = 0;
// Indexed by the value of MoLogLevel, so the order must follow the enum.
const char* const kLevelTags[] = {"[DBG]", "[INF]", "[WRN]", "[ERR]"};
constexpr std::int64_t kRotateAbove = 1048576;
const char16_t kBannerFormat[] =
    u"-----------------------------------------------------------------------------\n"
    u" Velqar Motiloom %s Version %s %s\n"
    u"-----------------------------------------------------------------------------\n";

UnicodeString gLogPath;
bool gLogSetUp = false;

// Whole lines of all threads go through this lock, one at a time. It is the
// log's own: a worker's line must not wait for the process-wide guard that
// the user-interface thread holds while a document loads.
std::recursive_mutex& logMutex() {
    // Recursive, because a listener called inside writeLog may log again on the same thread; its
    // line then reaches the file first.
    static std::recursive_mutex mutex;
    return mutex;
}

std::tm localNow() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    return tm;
}

// Called with the log lock held. The line is dropped silently if the file can't be opened.
void appendToLog(const UnicodeString& text) {
    MoFile file;
    if (file.open(gLogPath, MoFile::Append, MoFile::ReadWrite)) file.write(text);
}

}  // namespace

const void* const gMoNoArgsId = &gNoArgsObject;

std::string MoGetBuildEditionName() { return "Professional"; }
bool MoIsBetaBuild() { return false; }

UnicodeString MoLogGetFullPath() { return gLogPath; }
void setLogFilePath(const UnicodeString& path) { gLogPath = path; }

UnicodeString _MoString_Format_Safely(const UnicodeString& format, const TVarRec* args, int high) {
    // high is the index of the last argument, so -1 means none. Without arguments the format is
    // not parsed and "100%" stays as it is.
    if (!args || high < 0 || (args[0].VType == TVarRec::vtPointer && args[0].VPointer == gMoNoArgsId))
        return format;
    try {
        return Format(format, args, high);
    } catch (const std::exception&) {
        return u"### Format Error: " + format;
    }
}

void writeLogBanner(MoFile& file) {
    UnicodeString edition(MoGetBuildEditionName());
    UnicodeString version = getAppVersionText(true);
    UnicodeString beta = MoIsBetaBuild() ? UnicodeString(u"Beta") : UnicodeString();
    file.write(Format(kBannerFormat, {edition, version, beta}));
}

bool setupLogFile(UnicodeString* resultMessage) {
    if (resultMessage) *resultMessage = UnicodeString();
    // A repeated call succeeds with an empty result text and writes no second banner.
    if (gLogSetUp) return true;
    const UnicodeString folder = getProductDataFolder(false);
    setLogFilePath(MoPath::combine(folder, u"Motiloom.log"));
    std::tm tm = localNow();
    const UnicodeString rotatedName = Format(u"%d%02d%02d%02d%02d%02d_Motiloom.log",
        {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec});

    std::lock_guard lock(logMutex());
    // Reads MoFile's shared error fields, so it must run before another file call can change them.
    auto openFailure = [&] {
        if (resultMessage)
            *resultMessage = u"ErrorCode: " + IntToStr(MoFile::errorCode) + u"\n" + MoFile::errorMessage;
        return false;
    };
    MoFile file;
    if (!file.open(gLogPath, MoFile::Append, MoFile::ReadWrite)) return openFailure();
    // Append stays in force if the copy fails, so the old lines are kept and the log grows on.
    MoFile::Mode mode = MoFile::Append;
    if (file.size() > kRotateAbove) {
        file.close();
        const UnicodeString logs = MoPath::combine(folder, u"logs");
        MoPath::createDirectory(logs);
        // The old log is emptied only once its copy is safe.
        if (MoFile::copy(gLogPath, logs + u"/" + rotatedName, true)) mode = MoFile::CreateOrTruncate;
    }
    file.close();
    if (!file.open(gLogPath, mode, MoFile::ReadWrite)) return openFailure();
    writeLogBanner(file);
    file.close();
    // Set only after the banner, so a failed setup can be tried again.
    gLogSetUp = true;
    if (resultMessage) *resultMessage = u"Succeeded.";
    return true;
}

void writeLog(MoLogLevel level, const UnicodeString& format, const TVarRec* args, int high) {
    int index = static_cast<int>(level);
    if (index < 0 || index >= static_cast<int>(MoLogLevel::num)) {
        assertFailed(u"level < MoLogLevel::num", {UnicodeString()});
        index = static_cast<int>(MoLogLevel::error);
        level = MoLogLevel::error;
    }
    std::tm tm = localNow();
    char prefix[256];
    std::snprintf(prefix, sizeof prefix, "%d/%02d/%02d %02d:%02d:%02d [PID:%6d TID:%6d] %s ",
                  tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec,
                  MoModule::GetPid(), static_cast<std::int32_t>(MoModule::GetTid()), kLevelTags[index]);
    UnicodeString line(prefix);

    std::lock_guard lock(logMutex());
    try {
        UnicodeString message = _MoString_Format_Safely(format, args, high);
        // For a warning "Low" the capture stores "[WRN] Low", listeners get "Low", and the file
        // line has the time and thread prefix as well.
        captureLogLine(level, UnicodeString(kLevelTags[index]) + u" " + message);
        MoLogObserver::instance().CatchLog(level, message);
        line += message;
    } catch (...) {
        // A throw from the capture or a listener also ends here, so the line is still written,
        // with the raw format.
        line += u"### Format error: " + format;
    }
    line += u"\r\n";
    appendToLog(line);
}

void MoLogId_(MoLogLevel level, const UnicodeString& id, const TVarRec* args, int high) {
    UnicodeString format = stringTableText(u"Message_" + id);
    // Without a text, id "Foo" logs as "ID:Foo".
    if (format.IsEmpty()) format = u"ID:" + id;
    writeLog(level, format, args, high);
}

void MoLogWarn(const UnicodeString& text) { writeLog(MoLogLevel::warning, text, {gMoNoArgsId}); }

void MoLogSimple(const wchar_t* text) {
    std::tm tm = localNow();
    char stamp[128];
    std::snprintf(stamp, sizeof stamp, "%d/%02d/%02d %02d:%02d:%02d ", tm.tm_year + 1900, tm.tm_mon + 1,
                  tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
    std::lock_guard lock(logMutex());
    MoFile file;
    if (!file.open(gLogPath, MoFile::Append, MoFile::ReadWrite)) return;
    file.write(UnicodeString(stamp));
    file.write(UnicodeString(text ? text : L""));
    file.write(u"\n");
}

void MoLogSimple(const UnicodeString& text) { MoLogSimple(text.ToWide().c_str()); }
