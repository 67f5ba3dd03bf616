/*
 * Runs a job's fixed list of blocks on worker threads that all draw from one table under the job's
 * lock. Set-up creates the workers parked on their own condition variables; starting stores the
 * block function and wakes them, and each then loops between claiming the lowest free block and
 * running it unlocked. The caller polls for completion, and runs blocks itself when no worker
 * exists. Parameters are read without a lock, so they must all be added before the start. Ending
 * raises the stop flag, wakes and joins the workers, and only then frees what they used.
 */
#include "texture/libqdipvr/qdicmt.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <system_error>

namespace qdicmt {

namespace {

std::atomic<int> sg_processors_override{0};
std::atomic<bool> sg_thread_creation_fails{false};

bool valid(const tag_cmt_work* job) { return job && job->block_count > 0 && job->job_table && job->params; }

// Takes the lowest free block and marks it for the taker; -1 when none is
// left or the job is stopping.
int take_block(tag_cmt_work* job, int thread_number, const cmt_thread* self)
{
    std::lock_guard guard(job->lock);
    if (job->stop || (self && self->stop))
        return -1;
    // Skips the leading run of finished blocks for good, so later scans get shorter. A block that
    // is taken but unfinished holds the start back: with done, done, taken, free the scan starts
    // at 2 and hands out 3.
    while (job->scan_start < job->block_count && job->job_table[job->scan_start] == kCmtDone)
        ++job->scan_start;
    for (int i = job->scan_start; i < job->block_count; ++i) {
        if (job->job_table[i] == kCmtFree) {
            // The calling thread has number 0, which would read as free in the table, so it is
            // stored as 33.
            job->job_table[i] = uint8_t(thread_number == 0 ? kCmtMaxThreads + 1 : thread_number);
            return i;
        }
    }
    return -1;
}

void run_block(tag_cmt_work* job, int thread_number, int index)
{
    // The block function runs without the job lock; holding it here would let only one block run
    // at a time.
    if (job->func)
        job->func(job, thread_number, index);
    {
        std::lock_guard guard(job->lock);
        job->job_table[index] = kCmtDone;
        ++job->done;
    }
    job->changed.notify_all();
}

// A worker waits until it is started, then takes blocks until none is left.
// With nothing left to take it ends: the blocks of a job are fixed.
void cmt_thread_func(tag_cmt_work* job, cmt_thread* self)
{
    {
        std::unique_lock lock(self->lock);
        // The predicate covers a release that comes before the worker reaches this wait: go is
        // already set, so the wake-up is not lost.
        self->wake.wait(lock, [self] { return !self->waiting || self->go; });
        self->waiting = false;
        self->go = true;
    }
    for (;;) {
        const int index = take_block(job, self->number, self);
        if (index < 0)
            break;
        run_block(job, self->number, index);
    }
}

void release_worker(cmt_thread* worker)
{
    {
        std::lock_guard guard(worker->lock);
        if (worker->waiting)
            worker->go = true;
    }
    worker->wake.notify_all();
}

bool any_worker(const tag_cmt_work* job)
{
    for (const auto& slot : job->slots)
        if (slot)
            return true;
    return false;
}

// Every worker must have been joined before this: destroying a std::thread that is still joinable
// ends the process.
void reset(tag_cmt_work* job)
{
    job->processors = job->thread_limit = job->thread_count = 0;
    job->stop = false;
    job->block_count = job->added = job->done = job->scan_start = 0;
    job->job_table.reset();
    job->params.reset();
    job->func = nullptr;
    for (auto& slot : job->slots)
        slot.reset();
}

}  // namespace

int cmt_get_num_procs()
{
    if (const int forced = sg_processors_override.load())
        return forced;
    const long n = sysconf(_SC_NPROCESSORS_ONLN);
    return n > 0 ? int(n) : 1;
}

std::thread::id cmt_get_current_thread_id() { return std::this_thread::get_id(); }

void cmt_set_processors_for_testing(int processors) { sg_processors_override = processors > 0 ? processors : 0; }

void cmt_set_thread_creation_fails_for_testing(bool fails) { sg_thread_creation_fails = fails; }

int cmt_initialize(tag_cmt_work* job, int thread_limit, int block_count)
{
    if (!job)
        return 0;
    reset(job);
    if (thread_limit <= 0 || block_count <= 0)
        return 0;
    job->processors = cmt_get_num_procs();
    // The smaller of the processor count, the table's 32 slots and the caller's limit wins: 40
    // processors and a limit of 64 give 32 workers, 8 processors and a limit of 4 give 4.
    job->thread_limit = std::min(job->processors, kCmtMaxThreads);
    job->thread_count = std::min(thread_limit, job->thread_limit);
    job->block_count = block_count;
    job->job_table.reset(new (std::nothrow) uint8_t[size_t(block_count)]());
    job->params.reset(job->job_table ? new (std::nothrow) cmt_block_param[size_t(block_count)]() : nullptr);
    if (!job->job_table || !job->params) {
        reset(job);
        return 0;
    }
    for (int i = 0; i < job->thread_count; ++i) {
        auto worker = std::make_unique<cmt_thread>();
        worker->number = i + 1;
        if (sg_thread_creation_fails)
            continue;
        try {
            // The thread keeps a plain pointer to its record. Moving the unique_ptr into the slot
            // below leaves the record at the same address, so the pointer stays valid.
            worker->thread = std::thread(cmt_thread_func, job, worker.get());
        } catch (const std::system_error&) {
            continue;  // the other workers, or the waiting caller, do its share
        }
        worker->state = 2;
        job->slots[size_t(i)] = std::move(worker);
    }
    return 1;
}

int cmt_add_block_param(tag_cmt_work* job, const void* src, void* dst, unsigned param)
{
    if (!job || job->block_count <= 0 || !job->params || job->added >= job->block_count)
        return 0;
    job->params[size_t(job->added++)] = cmt_block_param{src, dst, param};
    return 1;
}

int cmt_start(tag_cmt_work* job, cmt_block_func func)
{
    if (!job || !func)
        return 0;
    // Stored before any release; the worker's lock taken by the release then makes the function
    // visible to the woken thread.
    job->func = func;
    for (auto& slot : job->slots)
        if (slot)
            release_worker(slot.get());
    return 1;
}

int cmt_end_wait(tag_cmt_work* job)
{
    if (!valid(job))
        return 0;
    if (!any_worker(job) && job->func) {
        // No worker exists: the caller's thread runs the next block.
        const int index = take_block(job, 0, nullptr);
        if (index >= 0)
            run_block(job, 0, index);
    }
    std::unique_lock lock(job->lock);
    if (job->done >= job->block_count)
        return 0;
    const int before = job->done;
    // Wakes early when a block finishes, otherwise after 100 microseconds, so the caller's loop
    // can keep reporting progress during a long block.
    job->changed.wait_for(lock, std::chrono::microseconds(100),
                          [job, before] { return job->done != before || job->stop; });
    return job->done >= job->block_count ? 0 : 1;
}

int cmt_get_progress(tag_cmt_work* job)
{
    if (!job || job->block_count <= 0)
        return 0;
    std::lock_guard guard(job->lock);
    // Widened because done * 100 would overflow an int above 21474836 blocks. The division rounds
    // down: 3 of 8 gives 37.
    return int(int64_t(job->done) * 100 / job->block_count);
}

const void* cmt_func_get_src_buf(tag_cmt_work* job, int index)
{
    // Bounded by the entries added, not by the block count, so a block without parameters yields
    // null.
    return job && job->params && index >= 0 && index < job->added ? job->params[size_t(index)].src : nullptr;
}

void* cmt_func_get_dst_buf(tag_cmt_work* job, int index)
{
    return job && job->params && index >= 0 && index < job->added ? job->params[size_t(index)].dst : nullptr;
}

unsigned cmt_func_get_param(tag_cmt_work* job, int index)
{
    return job && job->params && index >= 0 && index < job->added ? job->params[size_t(index)].param : 0;
}

int cmt_uninitialize(tag_cmt_work* job)
{
    if (!job)
        return 0;
    {
        std::lock_guard guard(job->lock);
        job->stop = true;
    }
    job->changed.notify_all();
    // Workers never started see the stop as soon as they are released.
    for (auto& slot : job->slots)
        if (slot)
            release_worker(slot.get());
    // A second pass, so that all workers are already winding down while the first is joined.
    for (auto& slot : job->slots)
        if (slot && slot->thread.joinable())
            slot->thread.join();
    reset(job);
    return 1;
}

int cmt_terminate_thread(cmt_thread* thread, int exit_code)
{
    if (!thread || thread->state != 2)
        return 0;
    // Set before the release, so a worker that was never started wakes, finds the flag and takes
    // no block.
    thread->stop = true;
    release_worker(thread);
    // A thread cannot join itself, so a call from the worker's own block function only leaves the
    // flag set.
    if (thread->thread.joinable() && thread->thread.get_id() != std::this_thread::get_id())
        thread->thread.join();
    return 1;
}

}  // namespace qdicmt
