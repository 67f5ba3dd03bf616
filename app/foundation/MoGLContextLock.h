#pragma once
// Scoped hold of the one shared GL lock (a recursive mutex). It makes no
// context current. Every model change, texture request and GL-object change
// made outside the render thread is wrapped in one. The GL view manager
// switches the lock on while it runs and makes the mutex while its render
// thread runs; at any other time a hold takes nothing.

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

    // The lock without a guard. Each Take is matched by one Release.
    static void Take();
    static void Release();
    // Switched on, holds take the mutex once it is made. Switching on
    // forgets this thread's holds and a mutex left by a render thread that
    // never finished.
    static void SwitchOn(bool on);
    // The mutex lives from Create to Destroy (the render thread's life).
    static void Create();
    static void Destroy();
    // Lets go of this thread's holds, so that a thread waited for can take
    // the lock; the guards that still live release nothing later.
    static void ReleaseOwnHolds();
    // Whether this thread holds the lock now.
    static bool HeldByThisThread();

    // Lets go of this thread's holds while it lives and takes them back when
    // it ends: a modal run (a dialog, a message box) turns an event loop of
    // its own, and the render thread must go on drawing the views behind it
    // (uncovered, resized, playing) whoever opened it under the lock.
    class Yield {
    public:
        Yield();
        ~Yield();
        Yield(const Yield&) = delete;
        Yield& operator=(const Yield&) = delete;

    private:
        std::int32_t holds_ = 0;
    };

private:
    static std::atomic<std::int32_t> depth;
};
