#pragma once
// Crash hooks: fatal signals write the stack into the log before the
// process ends, and exceptions carry the stack of their raise.

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/UnicodeString.h"

class TObject;

using MoSignalCallback = void (*)(int signal, const UnicodeString& stackText);
using MoExceptionCallback = void (*)(TObject* sender, Exception& exception);

// Installs the handlers of SIGABRT and SIGSEGV and stores the callbacks.
// The signal handler does only what is safe inside a signal handler: it
// writes the signal and the stack to the log (opened here, beforehand),
// puts back the handler that was there before and raises the signal
// again. It does not call the signal callback, which shows a dialog.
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
