#pragma once
// The process-wide nestable lock guard and named shared-memory blocks.

#include "platform/rtl/UnicodeString.h"

#include <cstdint>

// A scoped hold of one process-wide recursive lock. The outermost guard of
// a thread waits for the lock (retry count × wait per attempt, clamped to
// 1..100 and 50..5000 ms); guards nested inside it on the same thread take
// it again at once. Callers check HasError right after construction and
// give up their work when it is true.
class MoSemaphore {
public:
    MoSemaphore(int retryCount, int timeoutMS);
    ~MoSemaphore();
    MoSemaphore(const MoSemaphore&) = delete;
    MoSemaphore& operator=(const MoSemaphore&) = delete;

    // Whether this guard failed to get the lock (it then holds nothing).
    bool HasError() const { return error_; }

    // Process-wide state, for the holder of the lock and for tests: the
    // nesting depth, whether the lock is held, whether the last outermost
    // acquisition failed, and the parameters the outermost guard stored.
    static int depth();
    static bool isLocked();
    static bool lastAcquisitionFailed();
    static int retryCount();
    static int timeoutMS();

private:
    static bool Lock(int retryCount, int timeoutMS);
    static bool Unlock();

    bool held_ = false;
    bool error_ = false;
};

// A handle onto a named block of shared memory that several processes map
// at once. Every operation runs inside a MoSemaphore guard and reports
// failure by its result. The named object outlives its users until a
// Create with the recreate flag replaces it.
class MoSharedBuffer {
public:
    MoSharedBuffer() = default;
    ~MoSharedBuffer() { Close(); }
    MoSharedBuffer(const MoSharedBuffer&) = delete;
    MoSharedBuffer& operator=(const MoSharedBuffer&) = delete;

    // Creates and maps a block of size bytes. Without recreate an existing
    // block of the name makes it fail; with recreate the old one is removed.
    bool Create(const UnicodeString& name, int index, std::uint32_t size, bool recreate);
    // Maps the first size bytes of an existing block; fails when the block
    // is shorter than that.
    bool Open(const UnicodeString& name, int index, std::uint32_t size);
    bool Close();
    // Copy length bytes at offset; fail without copying when the range
    // leaves the mapping or the handle is closed.
    bool Read(void* destination, std::uint32_t length, std::int32_t offset);
    bool Write(const void* source, std::uint32_t length, std::int32_t offset);

    bool isOpen() const { return m_pAddress != nullptr; }
    std::uint32_t size() const { return m_ulSize; }
    // The user id that owns the open block; -1 when closed or unknown.
    std::int64_t ownerId() const;
    // "/" + name, followed by the index in decimal unless it is 0.
    static UnicodeString systemName(const UnicodeString& name, int index);

private:
    bool inRange(std::uint32_t length, std::int32_t offset) const;
    // Maps size bytes of the open object and keeps it; closes fd on failure.
    bool adopt(int fd, std::uint32_t size);

    std::uint32_t m_ulSize = 0;
    int m_hMapping = -1;
    void* m_pAddress = nullptr;
};
