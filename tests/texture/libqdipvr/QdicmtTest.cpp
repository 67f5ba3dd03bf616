// The worker pool: thread counts, hand-out of blocks, progress, stopping
// and the fallback when no worker can be created.

#include "texture/libqdipvr/qdicmt.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace qdicmt;

// The process's threads by id. A joined thread may still be listed for a
// moment (the kernel wakes the joiner before it releases the task), so
// tests compare ids rather than counts.
std::set<int> threadsOfProcess()
{
    std::set<int> ids;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task"))
        ids.insert(std::stoi(entry.path().filename().string()));
    return ids;
}

// Threads listed now that were not in `before`.
int threadsAddedTo(const std::set<int>& before)
{
    int n = 0;
    for (int id : threadsOfProcess())
        n += before.count(id) == 0;
    return n;
}

// Every thread made since `before` has ended; the bound only stops a hang.
bool threadsReturnTo(const std::set<int>& before)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (threadsAddedTo(before) != 0) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

class Pool : public ::testing::Test {
protected:
    // A sanitizer's own helper thread starts with the first thread made.
    void SetUp() override { std::thread([] {}).join(); }
    void TearDown() override
    {
        cmt_set_processors_for_testing(0);
        cmt_set_thread_creation_fails_for_testing(false);
    }
};

std::atomic<int> g_runs[1000];

int countRun(tag_cmt_work* job, int, int index)
{
    g_runs[index].fetch_add(1);
    EXPECT_EQ(cmt_func_get_param(job, index), unsigned(index) * 3);
    return 1;
}

void runToEnd(tag_cmt_work* job)
{
    while (cmt_end_wait(job)) {
    }
}

TEST_F(Pool, CreatesOneWorkerPerProcessorUpTo32)
{
    struct Case {
        const char* what;
        int processors, limit, workers;
    } const cases[] = {
        {"4 processors", 4, 32, 4},
        {"64 processors", 64, 32, 32},
        {"a lower request", 8, 3, 3},
    };
    for (const Case& c : cases) {
        cmt_set_processors_for_testing(c.processors);
        const std::set<int> before = threadsOfProcess();
        tag_cmt_work job;
        ASSERT_EQ(cmt_initialize(&job, c.limit, 10), 1) << c.what;
        EXPECT_EQ(job.thread_count, c.workers) << c.what;
        EXPECT_EQ(threadsAddedTo(before), c.workers) << c.what;
        // Stopped before start: no block runs and no thread stays behind.
        EXPECT_EQ(cmt_uninitialize(&job), 1);
        EXPECT_TRUE(threadsReturnTo(before)) << c.what;
        EXPECT_EQ(job.block_count, 0);
    }
}

TEST_F(Pool, RefusesEmptyJobsAndOverfullParameterLists)
{
    tag_cmt_work job;
    EXPECT_EQ(cmt_initialize(&job, 32, 0), 0);
    EXPECT_EQ(job.block_count, 0);
    EXPECT_EQ(cmt_initialize(nullptr, 32, 4), 0);
    EXPECT_EQ(cmt_end_wait(&job), 0);
    EXPECT_EQ(cmt_get_progress(&job), 0);

    ASSERT_EQ(cmt_initialize(&job, 32, 2), 1);
    EXPECT_EQ(cmt_add_block_param(&job, nullptr, nullptr, 1), 1);
    EXPECT_EQ(cmt_func_get_param(&job, 0), 1u);
    EXPECT_EQ(cmt_func_get_src_buf(&job, -1), nullptr);
    EXPECT_EQ(cmt_func_get_dst_buf(&job, 1), nullptr);  // index = added
    EXPECT_EQ(cmt_add_block_param(&job, nullptr, nullptr, 2), 1);
    EXPECT_EQ(cmt_add_block_param(&job, nullptr, nullptr, 3), 0);
    EXPECT_EQ(cmt_start(&job, nullptr), 0);
    cmt_uninitialize(&job);
}

TEST_F(Pool, RunsEveryBlockExactlyOnceWithOrWithoutWorkers)
{
    for (const bool fail : {false, true}) {
        cmt_set_processors_for_testing(8);
        cmt_set_thread_creation_fails_for_testing(fail);
        for (auto& runs : g_runs)
            runs = 0;
        tag_cmt_work job;
        ASSERT_EQ(cmt_initialize(&job, 32, 1000), 1);
        for (unsigned i = 0; i < 1000; ++i)
            ASSERT_EQ(cmt_add_block_param(&job, nullptr, nullptr, i * 3), 1);
        ASSERT_EQ(cmt_start(&job, countRun), 1);
        runToEnd(&job);
        EXPECT_EQ(cmt_get_progress(&job), 100) << "workers fail: " << fail;
        cmt_uninitialize(&job);
        for (int i = 0; i < 1000; ++i)
            ASSERT_EQ(g_runs[i].load(), 1) << "block " << i << ", workers fail: " << fail;
    }
}

std::mutex g_gateLock;
std::condition_variable g_gateOpen;
bool g_open = false;

int gatedAtThree(tag_cmt_work*, int, int index)
{
    if (index == 3) {
        std::unique_lock lock(g_gateLock);
        g_gateOpen.wait(lock, [] { return g_open; });
    }
    return 1;
}

TEST_F(Pool, ReportsProgressInWholePercent)
{
    cmt_set_processors_for_testing(1);
    g_open = false;
    const std::set<int> before = threadsOfProcess();
    tag_cmt_work job;
    ASSERT_EQ(cmt_initialize(&job, 32, 7), 1);
    for (int i = 0; i < 7; ++i)
        cmt_add_block_param(&job, nullptr, nullptr, 0);
    cmt_start(&job, gatedAtThree);
    while (cmt_get_progress(&job) < 42)
        EXPECT_EQ(cmt_end_wait(&job), 1);
    EXPECT_EQ(cmt_get_progress(&job), 42);  // 3 of 7
    {
        std::lock_guard lock(g_gateLock);
        g_open = true;
    }
    g_gateOpen.notify_all();
    cmt_uninitialize(&job);
    EXPECT_TRUE(threadsReturnTo(before));
}

}  // namespace
