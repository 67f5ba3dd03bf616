// GL tasks: one step per pass in the order added, removal of finished tasks,
// auto-deletion, stop requests and the runner's own end.

#include "app/gl/MoGLTask.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Journal = std::vector<std::string>;

// Writes its start, steps and destruction into a journal owned by the test, so that the order of
// events across several tasks, deletions included, can be compared as one list.
class JournalTask : public MoGLTask {
public:
    JournalTask(Journal& journal, std::string name, int stepsToDone)
        : journal_(journal), name_(std::move(name)), stepsToDone_(stepsToDone) {}
    ~JournalTask() override { journal_.push_back("~" + name_); }
    void Initialize() override { journal_.push_back("init " + name_); }
    void Execute() override {
        journal_.push_back("step " + name_);
        // The count drops before it is tested, so a task made with 1 finishes in its first step
        // and one made with 2 in its second.
        if (--stepsToDone_ == 0)
            setDone();
    }

private:
    // Held by reference because the destructor writes too: the journal has to outlive the task.
    Journal& journal_;
    std::string name_;
    int stepsToDone_;
};

class TaskRunnerTest : public testing::Test {
protected:
    // Tasks reach the runner through this global, so it points at the fixture's own runner for the
    // length of a test and is cleared before that runner goes.
    void SetUp() override { MoGLTaskRunner::myInst = &runner_; }
    void TearDown() override { MoGLTaskRunner::myInst = nullptr; }
    MoGLTaskRunner runner_;
    Journal journal;
};

TEST_F(TaskRunnerTest, EmptyRunnerOnlyClearsTheWakeRequest) {
    runner_.requestWake();
    runner_.Execute();
    EXPECT_FALSE(runner_.isWakeRequested());
}

TEST_F(TaskRunnerTest, TasksStepInOrderAndLeaveInThePassTheyFinish) {
    auto* a = new JournalTask(journal, "A", 1);
    auto* b = new JournalTask(journal, "B", 2);
    // The ids are read now because A is deleted inside the first pass; afterwards only its id may
    // be used.
    const auto idA = a->getId(), idB = b->getId();
    EXPECT_EQ(idB, idA + 1);
    runner_.Add(a);
    runner_.Add(b);
    runner_.requestWake();
    runner_.Execute();
    // Initialize runs right before a task's first step, not when it is added. A finishes first but
    // is deleted only after B has stepped.
    EXPECT_EQ(journal, (Journal{"init A", "step A", "init B", "step B", "~A"}));
    EXPECT_FALSE(runner_.isLive(idA));
    EXPECT_TRUE(runner_.isLive(idB));
    EXPECT_FALSE(runner_.isWakeRequested());
    journal.clear();
    runner_.Execute();
    EXPECT_EQ(journal, (Journal{"step B", "~B"}));
}

TEST_F(TaskRunnerTest, TaskWithoutAutoDeleteIsOnlyUnlinked) {
    JournalTask kept(journal, "K", 1);
    // The task lives on the stack, so the runner must not delete it.
    kept.setAutoDelete(false);
    runner_.Add(&kept);
    runner_.Execute();
    EXPECT_FALSE(runner_.isLive(kept.getId()));
    EXPECT_EQ(journal, (Journal{"init K", "step K"}));
}

TEST_F(TaskRunnerTest, StopAsksEveryTaskAndRemovesNone) {
    MoGLTask* tasks[] = {new MoGLTask, new MoGLTask, new MoGLTask};
    for (MoGLTask* t : tasks)
        runner_.Add(t);
    // No pass runs after this, so the tasks are still allocated when the loop below reads them.
    runner_.stop();
    for (MoGLTask* t : tasks) {
        EXPECT_TRUE(t->IsStop());
        EXPECT_TRUE(runner_.isLive(t->getId()));
    }
}

// A task whose step lets events run, one of which removes a later task and
// deletes it (its owner's close): the pass steps what is left and no more.
TEST_F(TaskRunnerTest, TaskRemovedWhileTheTasksStepIsNotSteppedAfterwards) {
    auto* later = new JournalTask(journal, "L", 5);
    later->setAutoDelete(false);
    struct Remover : MoGLTask {
        MoGLTask* victim = nullptr;
        void Execute() override {
            // Unlinked before it is deleted, so the running pass does not meet a dangling pointer.
            MoGLTaskRunner::myInst->remove(victim);
            delete victim;
            setDone();
        }
    };
    auto* remover = new Remover;
    remover->victim = later;
    runner_.Add(remover);
    runner_.Add(later);
    runner_.Execute();
    // No "init L" or "step L": the victim went before its turn came.
    EXPECT_EQ(journal, (Journal{"~L"}));
    EXPECT_FALSE(runner_.hasTasks());
}

TEST(TaskRunnerEndTest, DeletingTheRunnerDeletesQueuedTasksWhateverTheirAutoDelete) {
    Journal journal;
    auto* runner = new MoGLTaskRunner;
    MoGLTaskRunner::myInst = runner;
    auto* a = new JournalTask(journal, "A", 5);
    auto* b = new JournalTask(journal, "B", 5);
    b->setAutoDelete(false);
    runner->Add(a);
    runner->Add(b);
    delete runner;
    MoGLTaskRunner::myInst = nullptr;
    // Neither task had run a step, and B had auto-deletion off; both still go, in queue order.
    EXPECT_EQ(journal, (Journal{"~A", "~B"}));
}

}  // namespace
