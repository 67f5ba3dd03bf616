#pragma once
// GL work handed to the render thread: a task is stepped once per render
// pass, with the GL lock held and a context current, until it marks itself
// done. The one runner keeps the tasks in the order they were added.
//
// The list of tasks has a mutex of its own, held only to read or change the
// list, never while a task steps: adding a task, asking whether it is still
// there and asking every task to stop wait for no render pass (a pass may
// take long, as a render job's waits for its writers do). A task leaves the
// list only in the pass that steps it or by remove, which also waits for
// the GL lock, so that no pass steps it afterwards.

#include <atomic>
#include <cstdint>
#include <list>
#include <mutex>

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
    // Any thread; the task sees it in its next step.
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
    // The stepping thread's, inside a pass.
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

    // Any thread; the runner owns the task from now on, and steps it from
    // the next pass on.
    void Add(MoGLTask* task);
    // One step of every task; runs inside a render pass (GL lock held). A
    // call made while the tasks are being stepped (a task that lets events
    // run) does nothing.
    void Execute();
    // Any thread: whether the task is still in the list. Once it answers
    // false, whatever the task wrote before it was done is seen.
    bool isLive(std::int32_t id) const;
    // Unlinks a queued task (its owner deletes it); waits for the GL lock,
    // so that no pass is stepping it when this returns.
    void remove(MoGLTask* task);
    // Any thread: tasks remain to be stepped.
    bool hasTasks() const;
    // Any thread: asks every queued task to stop.
    void stop();

    void requestWake() { wakeRequested.store(true); }
    bool isWakeRequested() const { return wakeRequested.load(); }

private:
    friend class MoGLTask;
    void HookFuncDelete();
    bool linked(const MoGLTask* task) const;

    mutable std::mutex listMutex_;
    std::list<MoGLTask*> tasks;   // under listMutex_
    bool walking = false;   // under the GL lock
    std::atomic<bool> wakeRequested{false};
    std::atomic<std::int32_t> nextId{0};
};
