#pragma once
// The previous-instance guard: a named shared-memory block, one per user,
// in which every running instance of the program holds a slot with its
// process id and version. A start is refused while an instance of another
// version runs, when all 64 slots are held by live instances, when the
// block is not ours or does not carry its tag, and when this program's
// executable is not named after the product.

#include "app/foundation/MoSemaphore.h"
#include "platform/rtl/UnicodeString.h"

#include <bit>
#include <cstdint>

static_assert(std::endian::native == std::endian::little, "the block is little-endian");
static_assert(sizeof(wchar_t) == 4, "a version unit is 32 bits");

// The in-memory image of the whole block, laid out as the block itself.
struct MoSbIdxStartupInfo {
    static constexpr int kSlotCount = 64;
    static constexpr int kVersionUnits = 16;

    struct App {
        std::uint8_t active = 0;  // 0 free, 1 held
        std::uint8_t padding[3] = {0, 0, 0};
        std::int32_t pid = 0;
        wchar_t version[kVersionUnits] = {};  // zero-terminated; each UTF-16 unit widened
        void clear() { *this = App(); }
    };

    char tag[4] = {'S', 'U', 'I', 'F'};
    std::uint32_t size = sizeof(MoSbIdxStartupInfo);
    App apps[kSlotCount];

    // The first active slot of the process; -1 when there is none.
    int SeekId(std::int32_t pid) const;
    // The first free slot; -1 when all are active.
    int GetFreeId() const;
};
static_assert(sizeof(MoSbIdxStartupInfo::App) == 72);
static_assert(sizeof(MoSbIdxStartupInfo) == 4616);

constexpr char kMoStartupInfoTag[4] = {'S', 'U', 'I', 'F'};

// Reads size bytes from the start of the block; false when the read fails
// or the image does not begin with the tag (when one is given).
bool ReadSharedBuffer(MoSharedBuffer& buffer, void* image, std::uint32_t size, const char* tag);
// Writes size bytes at the start; false without writing when the image does
// not begin with the tag (when one is given).
bool WriteSharedBuffer(MoSharedBuffer& buffer, const void* image, std::uint32_t size, const char* tag);
// Whether the process runs an executable named "motiloom" (any extension,
// any letter case).
bool CheckProcessName(std::int32_t pid);

class MoPrevInstanceGuard {
public:
    // The guard of the program: the block of the calling user, this build's
    // version.
    MoPrevInstanceGuard();
    // A guard over the named block (index 1) for instances of the version;
    // the block must be owned by the user id.
    MoPrevInstanceGuard(const UnicodeString& blockName, const UnicodeString& version, std::int64_t ownerId);
    // Releases once more while the handle is open.
    ~MoPrevInstanceGuard();
    MoPrevInstanceGuard(const MoPrevInstanceGuard&) = delete;
    MoPrevInstanceGuard& operator=(const MoPrevInstanceGuard&) = delete;

    // The start-up check: true allows the start. Takes no slot.
    bool Check();
    // Takes this process's slot while the main form is made; false ends the
    // program.
    bool SetHandle();
    // Frees this process's slot (when it holds one) and closes the handle.
    void Release();

    // Clears every slot whose process is gone or is another program; true
    // when one was cleared.
    static bool DisableByName(MoSbIdxStartupInfo& image);
    // This guard's version with its zero in the destination, and its length;
    // 0 and nothing written when it does not fit.
    std::uint32_t GetEditionVersion(wchar_t* destination, std::uint32_t capacity) const;
    // Whether the text of that length is this guard's version.
    bool CheckEditionVersion(const wchar_t* text, std::uint32_t length) const;

    // "<prefix>_u<uid>_": each user has a block of their own.
    static UnicodeString blockName(const UnicodeString& prefix, std::int64_t uid);
    static constexpr int kBlockIndex = 1;

private:
    bool openOwned();
    // Read, sweep and write back under the cross-process lock.
    bool readSwept(MoSbIdxStartupInfo& image);

    UnicodeString name_;
    UnicodeString version_;
    std::int64_t ownerId_;
    MoSharedBuffer buffer_;
};
