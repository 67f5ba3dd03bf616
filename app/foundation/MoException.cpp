#include "app/foundation/MoException.h"

#include "app/foundation/MoBackTrace.h"
#include "app/foundation/MoLog.h"

#include <csignal>
#include <cstring>
#include <execinfo.h>
#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

namespace {

MoSignalCallback gSignalCallback = nullptr;
MoExceptionCallback gExceptionCallback = nullptr;
constexpr int kSignalSlots = 100;
struct sigaction gPreviousActions[kSignalSlots];
int gCrashFd = STDERR_FILENO;
// The thread that installed the handlers: the user-interface thread.
pthread_t gUiThread;
bool gUiThreadKnown = false;
volatile sig_atomic_t gInSignalCallback = 0;
thread_local UnicodeString tLastStackText;
char gStackToken;

void writeAll(int fd, const char* text, std::size_t length) {
    while (length > 0) {
        ssize_t n = ::write(fd, text, length);
        if (n <= 0) return;
        text += n;
        length -= static_cast<std::size_t>(n);
    }
}

// Decimal digits without the C library's formatting.
void writeNumber(int fd, int value) {
    char digits[12];
    int i = sizeof digits;
    unsigned v = value < 0 ? 0u - static_cast<unsigned>(value) : static_cast<unsigned>(value);
    do digits[--i] = static_cast<char>('0' + v % 10); while ((v /= 10) != 0);
    if (value < 0) digits[--i] = '-';
    writeAll(fd, digits + i, sizeof digits - i);
}

UnicodeString recordStackText() {
    BackTraceAuto trace;
    trace.recordTrace();
    char buffer[4096];
    trace.get(buffer, sizeof buffer);
    return UnicodeString(buffer);
}

}  // namespace

void MoSignalHandler(int signal) {
    static const char kHead[] = "\r\n##### FATAL SIGNAL ";
    writeAll(gCrashFd, kHead, sizeof kHead - 1);
    writeNumber(gCrashFd, signal);
    writeAll(gCrashFd, "\r\n", 2);
    void* frames[BackTraceAuto::kMaxFrames];
    int count = backtrace(frames, BackTraceAuto::kMaxFrames);
    backtrace_symbols_fd(frames, count, gCrashFd);

    // The report window and the crash backup need the user-interface thread;
    // on any other thread the lines above are the whole report. A signal
    // raised by the callback itself goes straight on.
    if (gSignalCallback && gUiThreadKnown && pthread_equal(pthread_self(), gUiThread) && !gInSignalCallback) {
        gInSignalCallback = 1;
        tLastStackText = recordStackText();
        gSignalCallback(signal, tLastStackText);
    }

    // Whatever handled the signal before us handles it now; the default
    // action ends the process.
    struct sigaction previous{};
    if (signal >= 0 && signal < kSignalSlots) previous = gPreviousActions[signal];
    if (!(previous.sa_flags & SA_SIGINFO) && previous.sa_handler == SIG_IGN) previous.sa_handler = SIG_DFL;
    sigaction(signal, &previous, nullptr);
    raise(signal);
}

void MoInitException(MoSignalCallback signalCallback, MoExceptionCallback exceptionCallback) {
    gSignalCallback = signalCallback;
    gExceptionCallback = exceptionCallback;
    gUiThread = pthread_self();
    gUiThreadKnown = true;

    UnicodeString logPath = MoLogGetFullPath();
    if (!logPath.IsEmpty()) {
        int fd = ::open(logPath.ToUtf8().c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
        if (fd >= 0) gCrashFd = fd;
    }
    // The first backtrace loads the unwinder; that must not happen inside
    // the handler.
    void* frame[1];
    backtrace(frame, 1);

    struct sigaction action{};
    action.sa_handler = MoSignalHandler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_NODEFER;
    for (int signal : {SIGABRT, SIGSEGV}) {
        struct sigaction previous{};
        sigaction(signal, &action, &previous);
        // Installed twice, the handler must not take itself for the one before.
        if (previous.sa_handler != MoSignalHandler) gPreviousActions[signal] = previous;
    }
}

void* MoGetExceptionStackInfoProc(void* /*exceptionRecord*/) {
    tLastStackText = recordStackText();
    return &gStackToken;
}

UnicodeString MoGetStackInfoStringProc(void* /*info*/) { return tLastStackText; }

void MoOnException(TObject* sender, Exception* exception) {
    if (gExceptionCallback && exception) gExceptionCallback(sender, *exception);
}

bool MoMiscTest(bool /*flag*/) { return true; }
