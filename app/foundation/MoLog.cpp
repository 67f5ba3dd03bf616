#include "app/foundation/MoLog.h"

#include "app/foundation/MoAssert.h"
#include "app/foundation/MoLogCapture.h"
#include "app/foundation/MoModule.h"
#include "app/foundation/MoStringTable.h"
#include "app/settings/MoAppVersion.h"
#include "platform/rtl/SysUtils.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char gNoArgsObject = 0;
const char* const kLevelTags[] = {"[DBG]", "[INF]", "[WRN]", "[ERR]"};
constexpr std::int64_t kRotateAbove = 1048576;
const char kBannerFormat[] =
    "-----------------------------------------------------------------------------\n"
    " Velqar Motiloom %s Version %s %s\n"
    "-----------------------------------------------------------------------------\n";

UnicodeString gLogPath;
bool gLogSetUp = false;

// Serialises whole log lines between threads, and the capture sets and
// listener list they feed.
std::recursive_mutex& logMutex() {
    static std::recursive_mutex mutex;
    return mutex;
}

std::tm localNow() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    return tm;
}

UnicodeString productDataFolder() {
    const char* home = std::getenv("HOME");
    return UnicodeString(std::string(home ? home : "") + "/Documents/Motiloom");
}

// Appends bytes in one write call; false when the file cannot be opened.
bool appendToFile(const UnicodeString& path, const std::string& bytes, bool truncate = false) {
    if (path.IsEmpty()) return false;
    int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (truncate ? O_TRUNC : O_APPEND);
    int fd = ::open(path.ToUtf8().c_str(), flags, 0644);
    if (fd < 0) return false;
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    ::close(fd);
    return done == bytes.size();
}

}  // namespace

const void* const gMoNoArgsId = &gNoArgsObject;

std::string MoGetBuildEditionName() { return "Professional"; }
bool MoIsBetaBuild() { return false; }

UnicodeString MoLogGetFullPath() { return gLogPath; }
void setLogFilePath(const UnicodeString& path) { gLogPath = path; }

UnicodeString _MoString_Format_Safely(const UnicodeString& format, const TVarRec* args, int high) {
    if (!args || high < 0 || (args[0].VType == TVarRec::vtPointer && args[0].VPointer == gMoNoArgsId))
        return format;
    try {
        return Format(format, args, high);
    } catch (const std::exception&) {
        return u"### Format Error: " + format;
    }
}

static std::string bannerText() {
    UnicodeString edition(MoGetBuildEditionName());
    UnicodeString version = getAppVersionText(true);
    UnicodeString beta = MoIsBetaBuild() ? UnicodeString(u"Beta") : UnicodeString();
    return Format(kBannerFormat, {edition, version, beta}).ToUtf8();
}

bool setupLogFile(UnicodeString* resultMessage) {
    if (resultMessage) *resultMessage = UnicodeString();
    if (gLogSetUp) return true;
    std::lock_guard lock(logMutex());
    namespace fs = std::filesystem;
    UnicodeString folder = productDataFolder();
    setLogFilePath(folder + u"/Motiloom.log");
    std::tm tm = localNow();
    UnicodeString rotatedName = Format(u"%d%02d%02d%02d%02d%02d_Motiloom.log",
        {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec});

    const std::string path = gLogPath.ToUtf8();
    int fd = ::open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        int code = errno;
        if (resultMessage)
            *resultMessage = u"ErrorCode: " + IntToStr(code) + u"\n" + UnicodeString(std::strerror(code));
        return false;
    }
    struct stat st{};
    bool truncate = false;
    if (::fstat(fd, &st) == 0 && st.st_size > kRotateAbove) {
        std::error_code ec;
        fs::path logs = fs::path(folder.ToUtf8()) / "logs";
        fs::create_directories(logs, ec);
        // The old log is emptied only once its copy is safe.
        truncate = fs::copy_file(path, logs / rotatedName.ToUtf8(), fs::copy_options::overwrite_existing, ec) && !ec;
    }
    ::close(fd);
    if (!appendToFile(gLogPath, bannerText(), truncate)) {
        if (resultMessage) *resultMessage = u"ErrorCode: " + IntToStr(errno) + u"\n" + UnicodeString(std::strerror(errno));
        return false;
    }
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
        captureLogLine(level, UnicodeString(kLevelTags[index]) + u" " + message);
        MoLogObserver::instance().CatchLog(level, message);
        line += message;
    } catch (...) {
        line += u"### Format error: " + format;
    }
    line += u"\r\n";
    appendToFile(gLogPath, line.ToUtf8());
}

void MoLogId_(MoLogLevel level, const UnicodeString& id, const TVarRec* args, int high) {
    UnicodeString format = stringTableText(u"Message_" + id);
    if (format.IsEmpty()) format = u"ID:" + id;
    writeLog(level, format, args, high);
}

void MoLogWarn(const UnicodeString& text) { writeLog(MoLogLevel::warning, text, {gMoNoArgsId}); }

void MoLogSimple(const wchar_t* text) {
    std::tm tm = localNow();
    char stamp[128];
    std::snprintf(stamp, sizeof stamp, "%d/%02d/%02d %02d:%02d:%02d ", tm.tm_year + 1900, tm.tm_mon + 1,
                  tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
    std::string line = stamp + UnicodeString(text ? text : L"").ToUtf8() + "\n";
    std::lock_guard lock(logMutex());
    appendToFile(gLogPath, line);
}

void MoLogSimple(const UnicodeString& text) { MoLogSimple(text.ToWide().c_str()); }
