// CMYK conversion: reference colours, the cache, and use from many threads.
#include "app/imaging/qdimg/QdiDecoderImpl.h"

#include <gtest/gtest.h>

#include <random>
#include <thread>
#include <vector>

namespace {

// Passes single colours through ConvertCMYKtoRGB and checks the bytes that come back. The helper
// fills the output with ones first, so a conversion that writes nothing shows up as 1, 1, 1
// instead of passing for black. Expected values are in blue, green, red order. The tests compare
// against fixed numbers, then against earlier answers for the same colours, and last against
// answers computed on one thread before eight threads ask again.
std::array<int, 3> convert(int c, int m, int y, int k)
{
    const std::uint8_t in[4] = {std::uint8_t(c), std::uint8_t(m), std::uint8_t(y), std::uint8_t(k)};
    std::uint8_t out[3] = {1, 1, 1};
    qdimgdecoder::ConvertCMYKtoRGB(in, out);
    return {out[0], out[1], out[2]}; // blue, green, red
}

TEST(Cmyk, ReferenceColours)
{
    struct Case {
        int c, m, y, k;
        std::array<int, 3> bgr;
    };
    const Case cases[] = {
        {0, 0, 0, 0, {254, 255, 255}},   {255, 0, 0, 0, {234, 169, 5}}, {0, 255, 0, 0, {135, 5, 233}},
        {0, 0, 255, 0, {4, 243, 255}},   {15, 0, 0, 0, {253, 250, 243}}, {16, 0, 0, 0, {253, 250, 243}},
        {200, 100, 50, 255, {0, 0, 0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(convert(c.c, c.m, c.y, c.k), c.bgr) << c.c << " " << c.m << " " << c.y << " " << c.k;
}

// For the same zero inks the full conversion above gives blue 254, while this function gives 253,
// so the two are not interchangeable.
TEST(Cmyk, InkModelAlone)
{
    const std::uint8_t none[4] = {0, 0, 0, 0};
    std::uint8_t out[3];
    qdimgdecoder::cmyk_to_rgb_func2(none, out);
    EXPECT_EQ(out[0], 253);
    EXPECT_EQ(out[2], 255);
}

TEST(Cmyk, CollidingColoursStayCorrectAfterDisplacement)
{
    // Same home slot: (C << 6) ^ (M << 4) ^ (Y << 2) ^ K, all of them 0x1540 here.
    const std::array<std::array<int, 4>, 5> colliding = {{{85, 0, 0, 0}, {84, 4, 0, 0}, {84, 0, 16, 0},
                                                          {84, 0, 0, 64}, {84, 2, 8, 64}}};
    // The first answers are the reference for the later rounds. Example of the shared slot: 84, 2,
    // 8, 64 gives 0x1500 ^ 0x20 ^ 0x20 ^ 0x40 = 0x1540.
    std::vector<std::array<int, 3>> first;
    for (const auto& c : colliding)
        first.push_back(convert(c[0], c[1], c[2], c[3]));
    for (int round = 0; round < 3; ++round)
        for (std::size_t i = 0; i < colliding.size(); ++i)
            EXPECT_EQ(convert(colliding[i][0], colliding[i][1], colliding[i][2], colliding[i][3]), first[i]);
}

TEST(Cmyk, ManyThreadsSeeTheSameColours)
{
    std::vector<std::array<int, 4>> colours;
    std::mt19937 rng(7);
    // K is taken modulo 255, so it stays below 255, the value that gives black above.
    for (int i = 0; i < 4000; ++i)
        colours.push_back({int(rng() % 256), int(rng() % 256), int(rng() % 256), int(rng() % 255)});
    std::vector<std::array<int, 3>> expected;
    for (const auto& c : colours)
        expected.push_back(convert(c[0], c[1], c[2], c[3]));
    std::atomic<int> mismatches{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        // Each thread needs its own copy of t, since the loop goes on changing it. The offset
        // start makes threads ask for different colours at the same moment.
        threads.emplace_back([&, t] {
            for (int pass = 0; pass < 5; ++pass)
                for (std::size_t i = std::size_t(t); i < colours.size() + std::size_t(t); ++i) {
                    const std::size_t j = i % colours.size();
                    if (convert(colours[j][0], colours[j][1], colours[j][2], colours[j][3]) != expected[j])
                        ++mismatches;
                }
        });
    }
    for (auto& th : threads)
        th.join();
    EXPECT_EQ(mismatches.load(), 0);
}

} // namespace
