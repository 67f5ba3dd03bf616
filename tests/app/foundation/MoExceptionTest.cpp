/*
 * Drives the assertion, stack trace and fatal signal code and checks what comes out: log files
 * read back, text buffers filled by the trace code, and the wait status of forked children.
 * freshLog has to run before the code that logs, because it points the logger at the file the test
 * later reads. A test that ends in a signal raises it in a forked child; the child inherits the
 * log path, so the parent can check both how the child ended and what it wrote.
 */
#include "app/foundation/MoAssert.h"
#include "app/foundation/MoBackTrace.h"
#include "app/foundation/MoException.h"
#include "app/foundation/MoLog.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened gives an empty string, so a missing log shows up as a failed
// comparison and not as an exception.
std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Works only inside a running test: the folder takes the name of the current test, and there is no
// current test info outside one. Emptying the folder first keeps lines of an earlier run from
// satisfying a search.
fs::path freshLog() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    fs::path folder = fs::path(std::getenv("HOME")) / info->name();
    fs::remove_all(folder);
    fs::create_directories(folder);
    fs::path log = folder / "Motiloom.log";
    setLogFilePath(UnicodeString(log.string()));
    return log;
}

std::string traceText(BackTraceAuto& trace, int size = 8192) {
    // Filled with 0x7f and not with zeros, so that the terminator has to come from get(). With
    // size 40 and no terminator written, the result would be 40 characters long instead of 39.
    std::string buffer(size, '\x7f');
    trace.get(buffer.data(), size);
    return std::string(buffer.c_str());
}

// Records and reads the stack text below depth further calls of itself. Inlining is off, and the
// barrier after the recursive call keeps it from becoming a jump, so depth 0 leaves one frame of
// this function on the stack and depth 6 leaves seven.
__attribute__((noinline)) UnicodeString recordAtDepth(int depth) {
    if (depth > 0) {
        UnicodeString s = recordAtDepth(depth - 1);
        asm volatile("" ::: "memory");
        return s;
    }
    MoGetExceptionStackInfoProc(nullptr);
    return MoGetStackInfoStringProc(nullptr);
}

}  // namespace

TEST(MoAssert, WritesTwoErrorLinesAndGoesOn) {
    fs::path log = freshLog();
    // Two placeholders take the first two arguments and the third is ignored. The four failures in
    // this test give eight lines, a heading and a message each, and the condition that holds gives
    // none.
    assertFailed(u"index %d out of %s", {3, UnicodeString(u"range"), UnicodeString()});
    assertFailed(u"kept as is");
    assertFailed(u"count %d");
    MO_ASSERT(1 + 1 == 3, u"arithmetic");
    MO_ASSERT(1 + 1 == 2, u"never written");
    std::string text = readAll(log);
    // The dot matches neither \r nor \n, so a match stays within one line; whatever stands before
    // the level tag is skipped.
    std::regex line(R"(\[ERR\] (.*)\r\n)");
    std::vector<std::string> messages;
    for (std::sregex_iterator it(text.begin(), text.end(), line), end; it != end; ++it) messages.push_back((*it)[1]);
    std::vector<std::string> want{"##### ASSERTION FAILED!!", "index 3 out of range", "##### ASSERTION FAILED!!",
                                  "kept as is", "##### ASSERTION FAILED!!",
                                  "### Format Error: count %d", "##### ASSERTION FAILED!!", "arithmetic"};
    EXPECT_EQ(messages, want);
}

TEST(MoBackTrace, RecordedTraceText) {
    BackTraceAuto trace;
    EXPECT_EQ(traceText(trace), "(null)");
    trace.recordTrace();
    int frames = trace.count();
    ASSERT_GT(frames, 2);
    std::string first = traceText(trace);
    // This call comes from another place than the first, yet count and text must stay equal: a
    // trace that is already recorded is kept.
    trace.recordTrace();
    EXPECT_EQ(trace.count(), frames);
    EXPECT_EQ(traceText(trace), first);
    // The doubled 0x is expected: %p writes its own prefix after the literal one.
    std::regex frameLine(R"(0x0x[0-9a-f]+ @ [^\r\n]+ @ [^\r\n]+ @ [^\r\n]+\r\n)");
    EXPECT_TRUE(std::regex_search(first, frameLine)) << first;
    EXPECT_NE(first.find("test_foundation"), std::string::npos) << first;

    // A buffer of 40 holds 39 characters and the terminator, and the cut text must be a plain
    // prefix of the full one.
    std::string cut = traceText(trace, 40);
    EXPECT_EQ(cut.size(), 39u);
    EXPECT_EQ(first.compare(0, cut.size(), cut), 0);
}

TEST(MoBackTrace, AddressOutsideAnyImage) {
    // The null entry ends the list although the count says 3: only 0x10 gets a line, and 0x20
    // behind it does not appear.
    void* addresses[] = {reinterpret_cast<void*>(0x10), nullptr, reinterpret_cast<void*>(0x20)};
    char buffer[256];
    BackTrace::s.addressToFullSymbolString(addresses, 3, buffer, sizeof buffer);
    char want[128];
    std::snprintf(want, sizeof want, "0x%p @ ??? @ ??? @ ???:???\r\n", addresses[0]);
    EXPECT_STREQ(buffer, want);
}

TEST(MoException, StackTextIsPerThread) {
    UnicodeString mine = recordAtDepth(0);
    UnicodeString other;
    // The thread records at another depth, so its text differs from this thread's. Had it written
    // to shared storage, the next check would find its text in place of mine.
    std::thread([&] { other = recordAtDepth(6); }).join();
    EXPECT_EQ(MoGetStackInfoStringProc(nullptr), mine);
    EXPECT_NE(other, mine);
    EXPECT_NE(MoGetExceptionStackInfoProc(nullptr), nullptr);
}

TEST(MoException, FatalSignalWritesStackAndEndsProcess) {
    fs::path log = freshLog();
    pid_t pid = fork();
    if (pid == 0) {
        // A signal is passed on to the handler found at installation. If the second call took the
        // first one's handler for that, the signal would come back to it without end.
        MoInitException(nullptr, nullptr);
        MoInitException(nullptr, nullptr);  // a second install must not loop
        std::abort();
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGABRT);
    std::string text = readAll(log);
    EXPECT_NE(text.find("##### FATAL SIGNAL 6\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("test_foundation"), std::string::npos) << text;
}

namespace {
// Uses only write and _exit, which may be called from a signal handler. Status 42 tells this
// ending apart from the _exit(1) of the test body and from a death by signal.
void previousHandler(int) {
    static const char mark[] = "previous handler\n";
    ssize_t ignored = write(STDOUT_FILENO, mark, sizeof mark - 1);
    (void)ignored;
    _exit(42);
}
}  // namespace

TEST(MoException, FatalSignalReachesThePreviousHandler) {
    fs::path log = freshLog();
    pid_t pid = fork();
    if (pid == 0) {
        // Has to be set before MoInitException, which can only pass the signal on to a handler
        // that is already there.
        std::signal(SIGSEGV, previousHandler);
        MoInitException(nullptr, nullptr);
        std::raise(SIGSEGV);
        _exit(1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 42);
    EXPECT_NE(readAll(log).find("##### FATAL SIGNAL 11\r\n"), std::string::npos);
}

namespace {
void markingCallback(int signal, const UnicodeString& stack) {
    // Pos counts from 1 and gives 0 when nothing is found, so " stack" is added only if the stack
    // text names the test program.
    std::string line = "callback " + std::to_string(signal) + (stack.Pos(u"test_foundation") > 0 ? " stack\n" : "\n");
    ssize_t ignored = write(STDOUT_FILENO, line.data(), line.size());
    (void)ignored;
}

// Runs body in a child whose standard output comes back through a pipe;
// returns that output and the child's wait status.
std::pair<std::string, int> inChild(void (*body)()) {
    int fds[2];
    // Without a pipe the status is 0, which reads as a normal exit and so fails the callers'
    // WIFSIGNALED check.
    if (pipe(fds) != 0) return {};
    pid_t pid = fork();
    if (pid == 0) {
        dup2(fds[1], STDOUT_FILENO);
        close(fds[0]);
        body();
        _exit(0);
    }
    // The parent's copy of the write end must go before the loop, or read would never report the
    // end. Reading comes before waitpid so that a child with a full pipe is not left blocked.
    close(fds[1]);
    std::string out;
    char buffer[256];
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) out.append(buffer, static_cast<std::size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return {out, status};
}
}  // namespace

// The callback shows a window: it runs for a signal on the thread that
// installed the handlers, never on another; either way the process ends
// by the signal.
TEST(MoException, SignalCallbackRunsOnlyOnTheUserInterfaceThread) {
    fs::path log = freshLog();
    const auto [onUi, uiStatus] = inChild([] {
        MoInitException(markingCallback, nullptr);
        std::raise(SIGSEGV);
    });
    EXPECT_EQ(onUi, "callback 11 stack\n");
    ASSERT_TRUE(WIFSIGNALED(uiStatus));
    EXPECT_EQ(WTERMSIG(uiStatus), SIGSEGV);

    const auto [onWorker, workerStatus] = inChild([] {
        MoInitException(markingCallback, nullptr);
        // The handlers belong to the main thread here, so the worker's signal must end the process
        // without any callback output.
        std::thread([] { std::raise(SIGSEGV); }).join();
    });
    EXPECT_EQ(onWorker, "");
    ASSERT_TRUE(WIFSIGNALED(workerStatus));
    EXPECT_EQ(WTERMSIG(workerStatus), SIGSEGV);
    EXPECT_NE(readAll(log).find("##### FATAL SIGNAL 11\r\n"), std::string::npos);
}
