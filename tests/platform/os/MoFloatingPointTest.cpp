/*
 * Sets the floating-point exception mask, reads it back, and then checks its effect by dividing by
 * zero, first masked in this process and then unmasked in a forked child.
 */
#include "platform/os/MoFloatingPoint.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <sys/wait.h>
#include <unistd.h>

namespace {
// Being volatile, the divisor is read at run time, so the compiler cannot work out the division
// beforehand and remove the trap.
volatile double gZero = 0.0;
}

TEST(MoFloatExceptionMask, SetsAndReadsEverySubset) {
    const std::uint8_t saved = MoGetFloatExceptionMask();
    for (std::uint8_t masked : {std::uint8_t(kMoAllFloatExceptions), std::uint8_t(kMoAllFloatExceptions & ~moFloatZeroDivide),
                                std::uint8_t(moFloatPrecision | moFloatDenormal)}) {
        MoSetFloatExceptionMask(masked);
        EXPECT_EQ(MoGetFloatExceptionMask(), masked);
    }
    MoSetFloatExceptionMask(saved);
    EXPECT_EQ(MoGetFloatExceptionMask(), saved);
}

// Masked, a division by zero gives infinity; unmasked it traps. The trap is
// tried in a child so that the test process goes on.
TEST(MoFloatExceptionMask, DecidesWhetherDivisionByZeroTraps) {
    const std::uint8_t saved = MoGetFloatExceptionMask();
    MoSetFloatExceptionMask(kMoAllFloatExceptions);
    EXPECT_TRUE(1.0 / gZero > 1e308);
    MoSetFloatExceptionMask(saved);

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        MoSetFloatExceptionMask(kMoAllFloatExceptions & ~moFloatZeroDivide);
        volatile double r = 1.0 / gZero;
        (void)r;
        // Reached only if the division did not trap. The child then ends normally, which fails the
        // signal check in the parent, and it skips the exit handlers inherited from the test
        // process.
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGFPE);
}
