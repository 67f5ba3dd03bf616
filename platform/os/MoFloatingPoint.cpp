/*
 * Reads and sets which floating-point exceptions are masked, by control registers on x86 and
 * through the fenv functions elsewhere. On x86 the setter writes the SSE and x87 units alike, so
 * the getter reads only SSE. The other branch translates between mask bits and fenv flags, whose
 * sense is opposite: a set flag there means the trap is enabled.
 */
#include "platform/os/MoFloatingPoint.h"

#if defined(__x86_64__) || defined(__i386__)
#include <xmmintrin.h>
#else
#include <fenv.h>
#endif

#if defined(__x86_64__) || defined(__i386__)

// Both units carry the six mask bits in the same order: the SSE control
// register (MXCSR) from bit 7, the x87 control word from bit 0.
namespace {
constexpr unsigned kSseMaskShift = 7;

std::uint16_t x87ControlWord() {
    std::uint16_t word = 0;
    __asm__ volatile("fnstcw %0" : "=m"(word));
    return word;
}

void setX87ControlWord(std::uint16_t word) { __asm__ volatile("fldcw %0" : : "m"(word)); }
}  // namespace

std::uint8_t MoGetFloatExceptionMask() {
    return static_cast<std::uint8_t>((_mm_getcsr() >> kSseMaskShift) & kMoAllFloatExceptions);
}

void MoSetFloatExceptionMask(std::uint8_t masked) {
    masked &= kMoAllFloatExceptions;
    // Only the six mask bits are replaced; rounding mode and status flags keep their values.
    // moFloatPrecision, 32, lands at 32 << 7 = 0x1000.
    const unsigned csr = _mm_getcsr() & ~(unsigned(kMoAllFloatExceptions) << kSseMaskShift);
    _mm_setcsr(csr | (unsigned(masked) << kSseMaskShift));
    // A pending x87 exception would trap at the next instruction once unmasked.
    std::uint16_t word = static_cast<std::uint16_t>(x87ControlWord() & ~kMoAllFloatExceptions);
    __asm__ volatile("fnclex");
    setX87ControlWord(static_cast<std::uint16_t>(word | masked));
}

#else

namespace {
struct Kind {
    std::uint8_t bit;
    int flag;
};
constexpr Kind kKinds[] = {{moFloatInvalid, FE_INVALID},
                           {moFloatZeroDivide, FE_DIVBYZERO},
                           {moFloatOverflow, FE_OVERFLOW},
                           {moFloatUnderflow, FE_UNDERFLOW},
                           {moFloatPrecision, FE_INEXACT}};
}  // namespace

std::uint8_t MoGetFloatExceptionMask() {
    const int enabled = fegetexcept();
    // The table has no entry for the denormal kind, so it is always reported as masked.
    std::uint8_t masked = moFloatDenormal;
    for (const Kind& kind : kKinds)
        if (!(enabled & kind.flag)) masked |= kind.bit;
    return masked;
}

void MoSetFloatExceptionMask(std::uint8_t masked) {
    int enable = 0;
    for (const Kind& kind : kKinds)
        if (!(masked & kind.bit)) enable |= kind.flag;
    feclearexcept(FE_ALL_EXCEPT);
    // All traps go off first, so that kinds enabled earlier do not stay enabled.
    fedisableexcept(FE_ALL_EXCEPT);
    if (enable) feenableexcept(enable);
}

#endif
