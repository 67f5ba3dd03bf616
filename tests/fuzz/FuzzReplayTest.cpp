// Every input that once found a fault in a fuzz target goes through the
// target's own entry again, each in a process of its own (as libFuzzer's
// fork mode runs them): it must end normally, leak nothing where the leak
// checker is linked in, and cost no more memory than its limit.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) __attribute__((weak));
extern "C" int __lsan_do_recoverable_leak_check() __attribute__((weak));

// Under AddressSanitizer freed blocks wait in a quarantine before they are
// reused, and stay resident there: an input that decodes many large layers
// one after the other would seem to hold them all. The quarantine stays
// small beside the growth limit below; it still holds the blocks of a small
// input, whose use after free it must catch.
extern "C" const char* __asan_default_options() { return "quarantine_size_mb=32"; }

namespace {

namespace fs = std::filesystem;

constexpr int kLeaked = 3;
// What one input may add to the resident set; the inputs that cost more
// than their size took from 500 MB to 2 GB.
constexpr long kGrowthLimitKb = 128 * 1024;

struct Outcome {
    int status = 0;
    long grownKb = 0;
};

long peakKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Runs one input in a child; its peak resident set starts at what it
// inherits, so the growth is the input's own.
Outcome replay(const std::vector<std::uint8_t>& bytes)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return {-1, 0};
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        const long before = peakKb();
        LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
        const long grown = peakKb() - before;
        if (write(pipeEnds[1], &grown, sizeof grown) != sizeof grown)
            _exit(2);
        _exit(__lsan_do_recoverable_leak_check && __lsan_do_recoverable_leak_check() ? kLeaked : 0);
    }
    close(pipeEnds[1]);
    Outcome outcome;
    if (read(pipeEnds[0], &outcome.grownKb, sizeof outcome.grownKb) != sizeof outcome.grownKb)
        outcome.grownKb = -1;
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    outcome.status = status;
    return outcome;
}

// The suite is the target: fuzz_qdi_png.EveryInputThatFoundAFaultRunsCleanly.
TEST(MO_FUZZ_SUITE, EveryInputThatFoundAFaultRunsCleanly)
{
    if (LLVMFuzzerInitialize) {
        int argc = 1;
        char name[] = MO_FUZZ_TARGET;
        char* args[] = {name, nullptr};
        char** argv = args;
        LLVMFuzzerInitialize(&argc, &argv);
    }
    std::vector<fs::path> inputs;
    for (const auto& entry : fs::directory_iterator(MO_FUZZ_REGRESSIONS))
        if (entry.is_regular_file())
            inputs.push_back(entry.path());
    std::sort(inputs.begin(), inputs.end());
    ASSERT_FALSE(inputs.empty()) << MO_FUZZ_REGRESSIONS;
    for (const fs::path& path : inputs) {
        std::ifstream in(path, std::ios::binary);
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
        const auto start = std::chrono::steady_clock::now();
        const Outcome outcome = replay(bytes);
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
        const std::string name = path.filename().string();
        std::printf("%s: %ld KB, %lld ms\n", name.c_str(), outcome.grownKb, static_cast<long long>(ms.count()));
        EXPECT_TRUE(WIFEXITED(outcome.status)) << name << " ended by signal " << WTERMSIG(outcome.status);
        if (WIFEXITED(outcome.status)) {
            EXPECT_EQ(WEXITSTATUS(outcome.status), 0) << name << (WEXITSTATUS(outcome.status) == kLeaked ? " leaked" : "");
        }
        EXPECT_GE(outcome.grownKb, 0) << name;
        EXPECT_LE(outcome.grownKb, kGrowthLimitKb) << name << " costs more memory than its limit";
    }
}

} // namespace
