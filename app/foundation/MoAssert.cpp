#include "app/foundation/MoAssert.h"

#include "app/foundation/MoLog.h"

// Writes a fixed marker line first, then passes message, args and high to writeLog unchanged.
void assertFailed(const UnicodeString& message, const TVarRec* args, int high) {
    writeLog(MoLogLevel::error, u"##### ASSERTION FAILED!!", {gMoNoArgsId});
    writeLog(MoLogLevel::error, message, args, high);
}
