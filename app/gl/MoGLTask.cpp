#include "app/gl/MoGLTask.h"

#include "app/foundation/MoGLContextLock.h"
#include "app/foundation/MoScopedValue.h"

#include <algorithm>

MoGLTaskRunner* MoGLTaskRunner::myInst = nullptr;

MoGLTask::MoGLTask() : id(MoGLTaskRunner::myInst->nextId++) {}

MoGLTaskRunner::~MoGLTaskRunner() {
    for (MoGLTask* task : tasks)
        delete task;
    tasks.clear();
}

void MoGLTaskRunner::Add(MoGLTask* task) {
    MoGLContextLock lock;
    tasks.push_back(task);
}

void MoGLTaskRunner::remove(MoGLTask* task) {
    MoGLContextLock lock;
    tasks.remove(task);
}

void MoGLTaskRunner::Execute() {
    if (walking)
        return;
    if (tasks.empty()) {
        wakeRequested.store(false);
        return;
    }
    {
        const MoScopedValue<bool> busy(&walking, true);
        for (MoGLTask* task : tasks) {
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
    for (auto it = tasks.begin(); it != tasks.end();) {
        MoGLTask* task = *it;
        if (!task->done) {
            ++it;
            continue;
        }
        it = tasks.erase(it);
        if (task->autoDelete)
            delete task;
    }
}

bool MoGLTaskRunner::isLive(std::int32_t id) {
    MoGLContextLock lock;
    return std::any_of(tasks.begin(), tasks.end(), [id](MoGLTask* t) { return t->id == id; });
}

void MoGLTaskRunner::stop() {
    MoGLContextLock lock;
    for (MoGLTask* task : tasks)
        task->Stop();
}
