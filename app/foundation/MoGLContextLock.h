#pragma once
// Scoped hold of the one shared GL lock (a recursive critical section). It
// makes no context current. Every model change, texture request and
// GL-object change made outside the render thread is wrapped in one.

#include <atomic>
#include <cstdint>

class MoGLContextLock {
public:
    MoGLContextLock();
    ~MoGLContextLock();
    MoGLContextLock(const MoGLContextLock&) = delete;
    MoGLContextLock& operator=(const MoGLContextLock&) = delete;

    // Live guards of all threads; automatic backup skips its turn while
    // this is above 0.
    static std::int32_t Depth() { return depth.load(); }

private:
    static std::atomic<std::int32_t> depth;
};
