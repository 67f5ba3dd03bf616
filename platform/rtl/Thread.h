#pragma once
// Worker thread of the runtime library. Execute runs on a thread of its own
// once Start is called; a class that should run as soon as it exists calls
// Start at the end of its own constructor. The destructor asks the thread to
// end and waits for it, but a derived class whose Execute uses its own
// members must WaitFor in its destructor, before those members go.

#include <atomic>
#include <cstdint>
#include <exception>
#include <thread>

class TThread {
public:
    TThread() = default;
    virtual ~TThread();
    TThread(const TThread&) = delete;
    TThread& operator=(const TThread&) = delete;

    void Start();                  // raises EThread when already started
    void Terminate() { terminated_ = true; }
    // Waits for the end of Execute and returns ReturnValue; returns at once
    // when the thread was never started.
    int WaitFor();

    bool Started() const { return thread_.joinable() || finished_; }
    bool Finished() const { return finished_; }
    // An exception that escaped Execute, kept for the creator to look at.
    std::exception_ptr FatalException() const { return fatal_; }

    // Milliseconds of a monotonic clock; wraps after 2^32 ms.
    static std::uint32_t GetTickCount();
    static void Sleep(int milliseconds);
    // Cores this process may run on: under a CPU mask fewer than the machine has.
    static int UsableCores();

protected:
    virtual void Execute() = 0;
    bool Terminated() const { return terminated_; }
    int ReturnValue = 0;

private:
    std::thread thread_;
    std::atomic<bool> terminated_{false};
    std::atomic<bool> finished_{false};
    std::exception_ptr fatal_;
};
