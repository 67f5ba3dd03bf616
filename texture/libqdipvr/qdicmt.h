#pragma once
// The worker pool of the encoders: a job is a fixed list of blocks (source,
// destination, parameter), handed out in index order to up to 32 workers
// that each run the caller's block function. Usage: cmt_initialize,
// cmt_add_block_param per block, cmt_start, loop on cmt_end_wait (reporting
// cmt_get_progress), cmt_uninitialize.
//
// A job whose workers could not be created runs its blocks on the thread
// that calls cmt_end_wait, one block per call. cmt_uninitialize stops the
// workers cooperatively: a running block finishes, no further block starts.

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

namespace qdicmt {

struct tag_cmt_work;

// The thread number is 1..32 (0 when the calling thread runs the block);
// the result is ignored.
using cmt_block_func = int (*)(tag_cmt_work* job, int thread_number, int index);

inline constexpr int kCmtMaxThreads = 32;

enum : uint8_t { kCmtFree = 0, kCmtDone = 255 };  // 1..32: taken by that worker

struct cmt_block_param {
    const void* src = nullptr;
    void* dst = nullptr;
    unsigned param = 0;
};

struct cmt_thread {
    int state = 0;  // 2 once created
    int number = 0;
    std::thread thread;
    std::mutex lock;
    std::condition_variable wake;
    bool waiting = true;
    bool go = false;
    std::atomic<bool> stop{false};  // this worker alone takes no further block
};

struct tag_cmt_work {
    int processors = 0;
    int thread_limit = 0;
    int thread_count = 0;
    std::mutex lock;                  // guards the job table, scan start and done
    std::condition_variable changed;  // signalled when a block finishes
    bool stop = false;
    int block_count = 0;
    int added = 0;
    int done = 0;
    std::unique_ptr<uint8_t[]> job_table;
    int scan_start = 0;
    cmt_block_func func = nullptr;
    std::unique_ptr<cmt_block_param[]> params;
    std::array<std::unique_ptr<cmt_thread>, kCmtMaxThreads> slots;
};

int cmt_get_num_procs();
std::thread::id cmt_get_current_thread_id();

// 1 when the job is set up (even if no worker could be created), else 0.
int cmt_initialize(tag_cmt_work* job, int thread_limit, int block_count);
int cmt_add_block_param(tag_cmt_work* job, const void* src, void* dst, unsigned param);
int cmt_start(tag_cmt_work* job, cmt_block_func func);
// 1 while blocks remain unfinished (after waiting briefly for one to end),
// 0 when all are done or the job is invalid.
int cmt_end_wait(tag_cmt_work* job);
int cmt_get_progress(tag_cmt_work* job);
const void* cmt_func_get_src_buf(tag_cmt_work* job, int index);
void* cmt_func_get_dst_buf(tag_cmt_work* job, int index);
unsigned cmt_func_get_param(tag_cmt_work* job, int index);
// Stops and joins every worker and releases the job; 1, or 0 for null.
int cmt_uninitialize(tag_cmt_work* job);
// Stops one worker after its current block and joins it; 0 for an empty
// record, else 1.
int cmt_terminate_thread(cmt_thread* thread, int exit_code);

// For tests and benchmarks: the processor count the pool reports (0 = the
// system's), and whether creating a worker fails.
void cmt_set_processors_for_testing(int processors);
void cmt_set_thread_creation_fails_for_testing(bool fails);

}  // namespace qdicmt
