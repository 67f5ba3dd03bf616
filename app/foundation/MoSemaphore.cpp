/*
 * Implements the process-wide lock guard and the shared-memory blocks that use it. A MoSemaphore
 * takes a recursive lock in its constructor and gives it back in its destructor, while file-level
 * counters record the nesting. The MoSharedBuffer operations that open, close or copy hold such a
 * guard for their whole run, which keeps threads of this process apart; the lock does not reach
 * other processes. A buffer goes from Create or Open, through adopt, to Read and Write, and ends
 * with Close.
 */
#include "app/foundation/MoSemaphore.h"

#include "app/foundation/MoUnicode.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The log writer is called from worker threads as well as the UI thread, so
// the guard is a real lock; the counters below change only under it.
std::recursive_timed_mutex gLock;
int m_iStack = 0;
bool m_bLocked = false;
// Atomic because a guard that failed to get the lock sets it without holding the lock.
std::atomic<bool> m_bError{false};
int m_iRetryCount = 1;
int m_iTimeoutMS = 50;

constexpr int kRetryCount = 10;
constexpr int kTimeoutMS = 500;

}  // namespace

MoSemaphore::MoSemaphore(int retryCount, int timeoutMS) {
    const int retries = std::clamp(retryCount, 1, 100);
    const int wait = std::clamp(timeoutMS, 50, 5000);
    if (!Lock(retries, wait)) {
        error_ = true;
        m_bError = true;
        return;
    }
    held_ = true;
    // Only the outermost guard records its parameters and clears the error; nested ones just raise
    // the depth.
    if (m_iStack++ == 0) {
        m_bLocked = true;
        m_bError = false;
        m_iRetryCount = retries;
        m_iTimeoutMS = wait;
    }
}

MoSemaphore::~MoSemaphore() {
    // A guard that failed owns no lock and must neither lower the depth nor unlock.
    if (!held_) return;
    // The counters are updated before Unlock, while the lock still protects them.
    if (--m_iStack == 0) m_bLocked = false;
    Unlock();
}

bool MoSemaphore::Lock(int retryCount, int timeoutMS) {
    // The longest wait is the product of both values: the buffers' 10 attempts of 500 ms give up
    // after about 5 seconds.
    for (int attempt = 0; attempt < retryCount; ++attempt)
        if (gLock.try_lock_for(std::chrono::milliseconds(timeoutMS))) return true;
    return false;
}

bool MoSemaphore::Unlock() {
    gLock.unlock();
    return true;
}

int MoSemaphore::depth() { return m_iStack; }
bool MoSemaphore::isLocked() { return m_bLocked; }
bool MoSemaphore::lastAcquisitionFailed() { return m_bError; }
int MoSemaphore::retryCount() { return m_iRetryCount; }
int MoSemaphore::timeoutMS() { return m_iTimeoutMS; }

UnicodeString MoSharedBuffer::systemName(const UnicodeString& name, int index) {
    UnicodeString result = u"/" + name;
    if (index != 0) result += UnicodeString(std::to_string(index));
    return result;
}

bool MoSharedBuffer::adopt(int fd, std::uint32_t size) {
    // Takes over fd: it is closed on failure and otherwise kept until Close, as ownerId needs it.
    // A size of 0 fails, since mmap refuses an empty mapping.
    void* address = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (address == MAP_FAILED) {
        ::close(fd);
        return false;
    }
    m_ulSize = size;
    m_hMapping = fd;
    m_pAddress = address;
    return true;
}

bool MoSharedBuffer::Create(const UnicodeString& name, int index, std::uint32_t size, bool recreate) {
    MoSemaphore guard(kRetryCount, kTimeoutMS);
    // A handle that is already open is refused, so Close must come before another Create or Open.
    if (guard.HasError() || m_pAddress) return false;
    const std::string sysName = toUtf8String(systemName(name, index));
    // Removes only the name: processes that have the old block mapped keep using it, apart from
    // the new one.
    if (recreate) ::shm_unlink(sysName.c_str());
    // O_EXCL makes shm_open fail when the name exists.
    const int flags = O_RDWR | O_CREAT | (recreate ? 0 : O_EXCL);
    const int fd = ::shm_open(sysName.c_str(), flags, 0600);
    if (fd == -1) return false;
    // A new object has length 0 and must get its size before its pages can be touched.
    if (::ftruncate(fd, static_cast<off_t>(size)) != 0) {
        ::close(fd);
        return false;
    }
    return adopt(fd, size);
}

bool MoSharedBuffer::Open(const UnicodeString& name, int index, std::uint32_t size) {
    MoSemaphore guard(kRetryCount, kTimeoutMS);
    if (guard.HasError() || m_pAddress) return false;
    const std::string sysName = toUtf8String(systemName(name, index));
    const int fd = ::shm_open(sysName.c_str(), O_RDWR, 0600);
    if (fd == -1) return false;
    // Touching a mapped page beyond the object's end raises SIGBUS: refuse
    // a block shorter than asked.
    struct stat st {};
    if (::fstat(fd, &st) != 0 || st.st_size < static_cast<off_t>(size)) {
        ::close(fd);
        return false;
    }
    return adopt(fd, size);
}

bool MoSharedBuffer::Close() {
    MoSemaphore guard(kRetryCount, kTimeoutMS);
    if (guard.HasError()) return false;
    bool result = true;
    if (m_pAddress) {
        // A failed unmapping is noted but does not stop the descriptor from being closed.
        if (::munmap(m_pAddress, m_ulSize) != 0) result = false;
        m_pAddress = nullptr;
    }
    if (m_hMapping != -1) {
        if (::close(m_hMapping) != 0) result = false;
        m_hMapping = -1;
    }
    return result;
}

std::int64_t MoSharedBuffer::ownerId() const {
    struct stat st {};
    if (m_hMapping == -1 || ::fstat(m_hMapping, &st) != 0) return -1;
    return static_cast<std::int64_t>(st.st_uid);
}

bool MoSharedBuffer::inRange(std::uint32_t length, std::int32_t offset) const {
    // The sum is taken in 64 bits so that it cannot wrap: offset 16 with length 4294967288 would
    // come out as 8 in 32 bits and pass.
    return offset >= 0 && static_cast<std::uint64_t>(offset) + length <= m_ulSize;
}

bool MoSharedBuffer::Read(void* destination, std::uint32_t length, std::int32_t offset) {
    MoSemaphore guard(kRetryCount, kTimeoutMS);
    if (guard.HasError() || !m_pAddress) return false;
    // An empty copy succeeds on an open buffer whatever the offset, as the range is not checked
    // first.
    if (length == 0) return true;
    if (!inRange(length, offset)) return false;
    std::memcpy(destination, static_cast<const char*>(m_pAddress) + offset, length);
    return true;
}

bool MoSharedBuffer::Write(const void* source, std::uint32_t length, std::int32_t offset) {
    MoSemaphore guard(kRetryCount, kTimeoutMS);
    if (guard.HasError() || !m_pAddress) return false;
    if (length == 0) return true;
    if (!inRange(length, offset)) return false;
    std::memcpy(static_cast<char*>(m_pAddress) + offset, source, length);
    return true;
}
