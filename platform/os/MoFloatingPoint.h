#pragma once
// The floating-point exception mask of the calling thread: which of the six
// exception kinds (invalid operation, denormalised operand, division by
// zero, overflow, underflow, precision) are masked, that is, give their
// default result instead of a trap.

#include <cstdint>

enum MoFloatException : std::uint8_t {
    moFloatInvalid = 1,
    moFloatDenormal = 2,
    moFloatZeroDivide = 4,
    moFloatOverflow = 8,
    moFloatUnderflow = 16,
    moFloatPrecision = 32,
};
constexpr std::uint8_t kMoAllFloatExceptions = 0x3F;

// The set of masked kinds (MoFloatException bits).
std::uint8_t MoGetFloatExceptionMask();
// Masks exactly the given kinds and unmasks the others. Where the processor
// has no denormal trap its bit is ignored.
void MoSetFloatExceptionMask(std::uint8_t masked);
