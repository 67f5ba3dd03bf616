/*
 * Keeps a table of running instances in a shared-memory block and decides from it whether another
 * may start. Check reads the table and leaves the handle open, SetHandle needs that open handle to
 * join an existing block and enters this process, and Release clears the entry and closes. Each of
 * the three holds a file lock from its first access to its last, because the block is read and
 * written as one whole image.
 */
#include "app/shell/MoPrevInstanceGuard.h"

#include "app/foundation/MoLog.h"
#include "app/foundation/MoModule.h"
#include "app/foundation/MoAppVersion.h"
#include "platform/rtl/SysUtils.h"

#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The 8-byte head and 64 slots of 72 bytes: 4616 bytes, moved in one piece.
constexpr std::uint32_t kBlockSize = sizeof(MoSbIdxStartupInfo);

// The folder of this user's lock files: private to the user, never a link.
std::string lockFolder() {
    const uid_t uid = ::getuid();
    std::string folder;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && runtime[0] == '/')
        folder = runtime;
    else
        folder = "/tmp/motiloom-" + std::to_string(uid);
    ::mkdir(folder.c_str(), 0700);
    struct stat st {};
    // The result of mkdir is not looked at, since the folder usually exists; this test decides.
    // lstat describes a link itself, so a link fails S_ISDIR, and a mode such as 0755 fails
    // because 0755 & 077 is 055.
    if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != uid || (st.st_mode & 077) != 0)
        return {};
    return folder;
}

// Makes the read, change and write of the block one step between the
// processes of the user. Without a private folder to lock in, the guard
// goes on unlocked, as the block itself allows.
class CrossProcessLock {
public:
    // The lock belongs to the opened file, not to the process: a second lock on the same name
    // taken while the first is held would wait forever. Methods that take it must therefore not
    // call one another.
    explicit CrossProcessLock(const UnicodeString& blockName) {
        const std::string folder = lockFolder();
        if (!folder.empty()) {
            const std::string path = folder + "/" + blockName.ToUtf8() + ".lock";
            // O_CLOEXEC keeps a program started meanwhile from inheriting the descriptor and
            // holding the lock on. The file is left in place afterwards, so that later processes
            // lock the same one.
            fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        }
        if (fd_ < 0 || ::flock(fd_, LOCK_EX) != 0)
            writeLog(MoLogLevel::warning, u"The previous-instance guard runs without its lock.");
    }
    ~CrossProcessLock() {
        if (fd_ >= 0) ::close(fd_);
    }
    CrossProcessLock(const CrossProcessLock&) = delete;
    CrossProcessLock& operator=(const CrossProcessLock&) = delete;

private:
    int fd_ = -1;
};

bool hasTag(const void* image, const char* tag) { return !tag || std::memcmp(image, tag, 4) == 0; }

}  // namespace

int MoSbIdxStartupInfo::SeekId(std::int32_t pid) const {
    for (int i = 0; i < kSlotCount; ++i)
        if (apps[i].active && apps[i].pid == pid) return i;
    return -1;
}

int MoSbIdxStartupInfo::GetFreeId() const {
    for (int i = 0; i < kSlotCount; ++i)
        if (!apps[i].active) return i;
    return -1;
}

// The tag is tested after the read, so on false the image may already be overwritten and must not
// be used.
bool ReadSharedBuffer(MoSharedBuffer& buffer, void* image, std::uint32_t size, const char* tag) {
    return buffer.Read(image, size, 0) && hasTag(image, tag);
}

bool WriteSharedBuffer(MoSharedBuffer& buffer, const void* image, std::uint32_t size, const char* tag) {
    return hasTag(image, tag) && buffer.Write(image, size, 0);
}

bool CheckProcessName(std::int32_t pid) {
    wchar_t name[256] = {};
    const std::uint32_t length = MoModule::GetProcessName(pid, name, 256);
    // An exact comparison with eight capitals: GetProcessName has to deliver the name already
    // without extension and in upper case.
    return length == 8 && std::wcscmp(name, L"MOTILOOM") == 0;
}

namespace {
// $MOTILOOM_GUARD_BLOCK keeps test runs apart from the user's instances;
// it names a block and a lock file, so only a plain name is taken.
UnicodeString programBlockPrefix() {
    const char* prefix = std::getenv("MOTILOOM_GUARD_BLOCK");
    const std::string plain = prefix ? prefix : "";
    // With no slash or dot allowed, the name stays a single path component. "test1" for user 1000
    // gives the block "test1_u1000_" and the lock file "test1_u1000_.lock".
    const bool usable = !plain.empty() && plain.size() <= 64 &&
                        plain.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_-") ==
                            std::string::npos;
    return usable ? UnicodeString(plain) : u"ZuvOD5" + UnicodeString(u"_SharedMem");
}
}  // namespace

MoPrevInstanceGuard::MoPrevInstanceGuard()
    : MoPrevInstanceGuard(blockName(programBlockPrefix(), ::getuid()), getAppVersionText(false), ::getuid()) {}

MoPrevInstanceGuard::MoPrevInstanceGuard(const UnicodeString& blockName, const UnicodeString& version,
                                         std::int64_t ownerId)
    : name_(blockName), version_(version), ownerId_(ownerId) {}

// A closed handle holds no slot: the release would only open and close it.
MoPrevInstanceGuard::~MoPrevInstanceGuard() {
    if (buffer_.isOpen()) Release();
}

UnicodeString MoPrevInstanceGuard::blockName(const UnicodeString& prefix, std::int64_t uid) {
    return prefix + u"_u" + IntToStr(uid) + u"_";
}

bool MoPrevInstanceGuard::openOwned() {
    if (!buffer_.isOpen() && !buffer_.Open(name_, kBlockIndex, kBlockSize)) return false;
    // A block under our name that another user made is left alone.
    if (buffer_.ownerId() == ownerId_) return true;
    // Closed so that later isOpen() tests do not take another user's block for a usable one.
    buffer_.Close();
    return false;
}

bool MoPrevInstanceGuard::readSwept(MoSbIdxStartupInfo& image) {
    if (!ReadSharedBuffer(buffer_, &image, kBlockSize, kMoStartupInfoTag)) return false;
    // Writes back only when the sweep cleared something; a failed write then fails the whole step.
    return !DisableByName(image) || WriteSharedBuffer(buffer_, &image, kBlockSize, kMoStartupInfoTag);
}

bool MoPrevInstanceGuard::Check() {
    if (!CheckProcessName(MoModule::GetPid())) return false;
    CrossProcessLock lock(name_);
    // A block that cannot be opened counts as no earlier instance. Opening it here, before
    // openOwned, keeps this case apart from a block of another owner, which refuses the start.
    if (!buffer_.isOpen() && !buffer_.Open(name_, kBlockIndex, kBlockSize)) return true;
    if (!openOwned()) return false;
    MoSbIdxStartupInfo image;
    if (!readSwept(image)) return false;
    int free = 0;
    for (const MoSbIdxStartupInfo::App& app : image.apps) {
        if (!app.active) {
            ++free;
            continue;
        }
        // Within the field: a version without its zero is another version.
        const std::uint32_t length = MoWideCharUtl::GetWCharLength(app.version, MoSbIdxStartupInfo::kVersionUnits);
        if (length == MoSbIdxStartupInfo::kVersionUnits || !CheckEditionVersion(app.version, length)) return false;
    }
    // Instances of the same version do not refuse each other: 63 of them still allow one more, 64
    // do not.
    return free > 0;
}

bool MoPrevInstanceGuard::SetHandle() {
    CrossProcessLock lock(name_);
    // For a newly created block this default image, with its tag and 64 free slots, is the
    // starting content; for an existing one readSwept overwrites it.
    MoSbIdxStartupInfo image;
    const bool created = buffer_.Create(name_, kBlockIndex, kBlockSize, false);
    // Not created: the block exists, and only a handle the check opened reads it.
    if (!created && (!buffer_.isOpen() || !openOwned() || !readSwept(image))) return false;
    const std::int32_t pid = MoModule::GetPid();
    // A slot already under this pid is taken again, so a repeated call does not use up a second
    // one.
    int slot = image.SeekId(pid);
    if (slot < 0) slot = image.GetFreeId();
    // Possible even after a successful Check, because the lock is let go between the two calls and
    // others may take the last slots.
    if (slot < 0) return false;
    MoSbIdxStartupInfo::App& app = image.apps[slot];
    app.clear();
    app.active = 1;
    app.pid = pid;
    GetEditionVersion(app.version, MoSbIdxStartupInfo::kVersionUnits);
    // Writes all slots, not just this one, so the lock must have been held since the read or
    // another instance's entry could be lost.
    return WriteSharedBuffer(buffer_, &image, kBlockSize, kMoStartupInfoTag);
}

void MoPrevInstanceGuard::Release() {
    CrossProcessLock lock(name_);
    if (openOwned()) {
        MoSbIdxStartupInfo image;
        if (ReadSharedBuffer(buffer_, &image, kBlockSize, kMoStartupInfoTag)) {
            const int slot = image.SeekId(MoModule::GetPid());
            if (slot >= 0) {
                image.apps[slot].clear();
                WriteSharedBuffer(buffer_, &image, kBlockSize, kMoStartupInfoTag);
            }
        }
    }
    buffer_.Close();
}

bool MoPrevInstanceGuard::DisableByName(MoSbIdxStartupInfo& image) {
    bool cleared = false;
    for (MoSbIdxStartupInfo::App& app : image.apps) {
        // A pid since reused by a different program fails the name test too, so its old slot is
        // freed.
        if (!app.active || CheckProcessName(app.pid)) continue;
        app.clear();
        cleared = true;
    }
    return cleared;
}

std::uint32_t MoPrevInstanceGuard::GetEditionVersion(wchar_t* destination, std::uint32_t capacity) const {
    return MoWideCharUtl::CopyToWChar(destination, capacity, version_);
}

bool MoPrevInstanceGuard::CheckEditionVersion(const wchar_t* text, std::uint32_t length) const {
    // Equal lengths keep the index below within version_, and make "1.2" differ from "1.2.0".
    if (length != static_cast<std::uint32_t>(version_.Length())) return false;
    for (std::uint32_t i = 0; i < length; ++i)
        if (text[i] != static_cast<wchar_t>(version_.str()[i])) return false;
    return true;
}
