#pragma once
// Crash hooks: fatal signals write the stack into the log before the
// process ends, and exceptions carry the stack of their raise.

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/UnicodeString.h"

class TObject;

using MoSignalCallback = void (*)(int signal, const UnicodeString& stackText);
using MoExceptionCallback = void (*)(TObject* sender, Exception& exception);

// Installs the handlers of SIGABRT and SIGSEGV and stores the callbacks;
// the calling thread counts as the user-interface thread. The signal
// handler first writes the signal and the stack to the log with what is
// safe inside a signal handler (the log is opened here, beforehand). When
// the signal arrived on the user-interface thread it then calls the signal
// callback (which shows a window) with the stack text, once. Last it puts
// back the handler that was there before and raises the signal again, so
// the process ends as that handler or the default action decides; it never
// returns into the code that faulted.
void MoInitException(MoSignalCallback signalCallback, MoExceptionCallback exceptionCallback);

void MoSignalHandler(int signal);

// Records the calling thread's stack as its last stack text and returns a
// non-null token for MoGetStackInfoStringProc.
void* MoGetExceptionStackInfoProc(void* exceptionRecord);
// The last stack text recorded on the calling thread.
UnicodeString MoGetStackInfoStringProc(void* info);

// The handler of the application's exception event.
void MoOnException(TObject* sender, Exception* exception);

// Hook for built-in tests at start-up; does nothing.
bool MoMiscTest(bool flag);
