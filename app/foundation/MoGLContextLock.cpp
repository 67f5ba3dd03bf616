#include "app/foundation/MoGLContextLock.h"

#include <mutex>

std::atomic<std::int32_t> MoGLContextLock::depth{0};

namespace {

std::atomic<bool> gSwitchedOn{false};
std::atomic<std::recursive_mutex*> gMutex{nullptr};

// Holds of the lock taken by this thread and not released yet, and holds
// that ReleaseOwnHolds let go of while their guards still live (their
// Release then has nothing left to release).
thread_local std::int32_t tLockDepth = 0;
thread_local std::int32_t tReleasedHolds = 0;

} // namespace

MoGLContextLock::MoGLContextLock() {
    Take();
    ++depth;
}

MoGLContextLock::~MoGLContextLock() {
    Release();
    --depth;
}

void MoGLContextLock::Take() {
    if (!gSwitchedOn.load()) return;
    if (std::recursive_mutex* mutex = gMutex.load()) {
        mutex->lock();
        ++tLockDepth;
    }
}

void MoGLContextLock::Release() {
    if (!gSwitchedOn.load()) return;
    std::recursive_mutex* mutex = gMutex.load();
    if (mutex && tLockDepth > 0) {
        --tLockDepth;
        mutex->unlock();
    } else if (tReleasedHolds > 0) {
        --tReleasedHolds;
    }
}

void MoGLContextLock::SwitchOn(bool on) {
    if (on) {
        tLockDepth = 0;
        gMutex.store(nullptr);
    }
    gSwitchedOn.store(on);
}

void MoGLContextLock::Create() { gMutex.store(new std::recursive_mutex); }

void MoGLContextLock::Destroy() { delete gMutex.exchange(nullptr); }

void MoGLContextLock::ReleaseOwnHolds() {
    if (std::recursive_mutex* mutex = gMutex.load()) {
        for (; tLockDepth > 0; --tLockDepth, ++tReleasedHolds) mutex->unlock();
    }
}

bool MoGLContextLock::HeldByThisThread() { return gSwitchedOn.load() && gMutex.load() && tLockDepth > 0; }

MoGLContextLock::Yield::Yield() {
    if (!gSwitchedOn.load()) return;
    if (std::recursive_mutex* mutex = gMutex.load()) {
        for (; tLockDepth > 0; --tLockDepth, ++holds_) mutex->unlock();
    }
}

MoGLContextLock::Yield::~Yield() {
    if (holds_ == 0 || !gSwitchedOn.load()) return;
    // The render thread may have ended and a new one made a new lock meanwhile:
    // the holds are taken on the lock there is now.
    if (std::recursive_mutex* mutex = gMutex.load()) {
        for (std::int32_t i = 0; i < holds_; ++i) mutex->lock();
        tLockDepth += holds_;
    }
}
