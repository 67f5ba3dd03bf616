#pragma once
// GL work handed to the render thread: a task is stepped once per render
// pass, with the GL lock held and a context current, until it marks itself
// done. The one runner keeps the tasks in the order they were added.

#include <atomic>
#include <cstdint>
#include <list>

class MoGLTask {
public:
    // Takes the next serial of the runner, which must exist.
    MoGLTask();
    virtual ~MoGLTask() = default;
    MoGLTask(const MoGLTask&) = delete;
    MoGLTask& operator=(const MoGLTask&) = delete;

    virtual void Initialize() {}
    virtual void Execute() {}
    virtual void setDone() { done = true; }
    virtual void setAutoDelete(bool on) { autoDelete = on; }
    virtual bool isDone() { return done; }
    virtual void Stop() { stopRequested = true; }
    virtual bool IsStop() { return stopRequested; }

    std::int32_t getId() const { return id; }
    // Before a task that its owner keeps is queued again: not done, not
    // initialised.
    void requeue() {
        done = false;
        initialized = false;
    }

private:
    friend class MoGLTaskRunner;
    bool done = false;
    bool initialized = false;
    bool autoDelete = true;
    std::atomic<bool> stopRequested{false};
    std::int32_t id = 0;
};

class MoGLTaskRunner {
public:
    static MoGLTaskRunner* myInst;

    MoGLTaskRunner() = default;
    ~MoGLTaskRunner();   // deletes every queued task, whatever its autoDelete
    MoGLTaskRunner(const MoGLTaskRunner&) = delete;
    MoGLTaskRunner& operator=(const MoGLTaskRunner&) = delete;

    // Appends under the GL lock; the runner owns the task from now on.
    void Add(MoGLTask* task);
    // One step of every task; runs inside a render pass. A call made while
    // the tasks are being stepped (a task that lets events run) does nothing.
    void Execute();
    bool isLive(std::int32_t id);
    // Unlinks a queued task under the GL lock (its owner deletes it).
    void remove(MoGLTask* task);
    // Tasks remain to be stepped (read under the GL lock).
    bool hasTasks() const { return !tasks.empty(); }
    void stop();

    void requestWake() { wakeRequested.store(true); }
    bool isWakeRequested() const { return wakeRequested.load(); }

private:
    friend class MoGLTask;
    void HookFuncDelete();

    std::list<MoGLTask*> tasks;
    bool walking = false;   // under the GL lock
    std::atomic<bool> wakeRequested{false};
    std::atomic<std::int32_t> nextId{0};
};
