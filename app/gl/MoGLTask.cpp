#include "app/gl/MoGLTask.h"

#include "app/foundation/MoGLContextLock.h"
#include "app/foundation/MoScopedValue.h"

#include <algorithm>
#include <vector>

MoGLTaskRunner* MoGLTaskRunner::myInst = nullptr;

MoGLTask::MoGLTask() : id(MoGLTaskRunner::myInst->nextId++) {}

MoGLTaskRunner::~MoGLTaskRunner() {
    for (MoGLTask* task : tasks)
        delete task;
    tasks.clear();
}

void MoGLTaskRunner::Add(MoGLTask* task) {
    const std::lock_guard<std::mutex> list(listMutex_);
    tasks.push_back(task);
}

void MoGLTaskRunner::remove(MoGLTask* task) {
    MoGLContextLock lock;
    const std::lock_guard<std::mutex> list(listMutex_);
    tasks.remove(task);
}

bool MoGLTaskRunner::hasTasks() const {
    const std::lock_guard<std::mutex> list(listMutex_);
    return !tasks.empty();
}

void MoGLTaskRunner::Execute() {
    if (walking)
        return;
    // The tasks of this pass: one added while they step waits for the next.
    std::vector<MoGLTask*> stepping;
    {
        const std::lock_guard<std::mutex> list(listMutex_);
        stepping.assign(tasks.begin(), tasks.end());
    }
    if (stepping.empty()) {
        wakeRequested.store(false);
        return;
    }
    {
        const MoScopedValue<bool> busy(&walking, true);
        for (MoGLTask* task : stepping) {
            // Removed meanwhile by an event a task let run on this thread:
            // its owner may have deleted it.
            if (!linked(task))
                continue;
            if (!task->initialized) {
                task->Initialize();
                task->initialized = true;
            }
            task->Execute();
        }
    }
    HookFuncDelete();
    wakeRequested.store(false);
}

void MoGLTaskRunner::HookFuncDelete() {
    std::vector<MoGLTask*> finished;
    {
        const std::lock_guard<std::mutex> list(listMutex_);
        for (auto it = tasks.begin(); it != tasks.end();) {
            MoGLTask* task = *it;
            if (!task->done) {
                ++it;
                continue;
            }
            it = tasks.erase(it);
            if (task->autoDelete)
                finished.push_back(task);
        }
    }
    // Gone from the list, a task's end (a writer that closes its file)
    // keeps nobody waiting who asks about the list.
    for (MoGLTask* task : finished)
        delete task;
}

bool MoGLTaskRunner::linked(const MoGLTask* task) const {
    const std::lock_guard<std::mutex> list(listMutex_);
    return std::find(tasks.begin(), tasks.end(), task) != tasks.end();
}

bool MoGLTaskRunner::isLive(std::int32_t id) const {
    const std::lock_guard<std::mutex> list(listMutex_);
    return std::any_of(tasks.begin(), tasks.end(), [id](MoGLTask* t) { return t->id == id; });
}

void MoGLTaskRunner::stop() {
    const std::lock_guard<std::mutex> list(listMutex_);
    for (MoGLTask* task : tasks)
        task->Stop();
}
