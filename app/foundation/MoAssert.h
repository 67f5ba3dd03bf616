#pragma once
// Report of a failed assertion: two error lines in the log, and the program
// goes on.

#include "platform/rtl/UnicodeString.h"
#include "platform/rtl/VarRec.h"

#include <initializer_list>

// Writes "##### ASSERTION FAILED!!" and then the message formatted with the
// arguments. Callers end the list with one extra empty text.
void assertFailed(const UnicodeString& message, const TVarRec* args, int high);
inline void assertFailed(const UnicodeString& message, std::initializer_list<TVarRec> args) {
    assertFailed(message, args.begin(), VarRecHigh(args));
}
inline void assertFailed(const UnicodeString& message) {
    const UnicodeString none;
    assertFailed(message, {none});
}

// MO_ASSERT(condition, message [, {arguments..., UnicodeString()}]): reports
// and continues when the condition does not hold.
#define MO_ASSERT(condition, ...)                        \
    do {                                                 \
        if (!(condition)) ::assertFailed(__VA_ARGS__);   \
    } while (0)
