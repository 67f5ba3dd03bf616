// Image records: allocation shapes, measuring, placed copies and fills.
#include "app/imaging/qdimg/QdiDecoderImpl.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Releases through qdifree, so a bitmap held by a Dib is freed even when a failed ASSERT leaves
// the test early.
struct Freer {
    void operator()(BITMAPINFO* bi) const { qdifree(bi); }
};
using Dib = std::unique_ptr<BITMAPINFO, Freer>;

// The first four fields are the request, the other four what the allocated header must show.
// Entries counts only where the stored depth is 8; other depths must report no palette.
struct AllocCase {
    int width, height, bits, colors;
    int storedBits, entries, colorsUsed, stride;
};

TEST(QdiImage, AllocationShapes)
{
    // Rows are padded to a multiple of 4 bytes: 10 indexed pixels take 12, 10 pixels of 24 bits
    // take 30 and so 32, 3 such pixels take 9 and so 12. Asking for 300 colours at 4 bits is
    // capped at the 16 that depth can index.
    const AllocCase cases[] = {
        {10, 10, 1, 0, 8, 2, 2, 12},   {10, 10, 8, 256, 8, 256, 0, 12}, {10, 10, 32, 0, 24, 0, 0, 32},
        {10, 10, 8, 1, 8, 2, 2, 12},   {10, 10, 4, 300, 8, 16, 16, 12}, {3, 2, 24, 0, 24, 0, 0, 12},
    };
    for (const auto& c : cases) {
        Dib bi(qdiDIBAlloc(c.width, c.height, c.bits, c.colors));
        ASSERT_TRUE(bi);
        EXPECT_EQ(bi->bmiHeader.biBitCount, c.storedBits);
        EXPECT_EQ(qdiDIBPaletteCount(bi.get()), c.storedBits == 8 ? c.entries : 0);
        // A full palette of 256 is recorded as 0 colours used, a shorter one by its count.
        EXPECT_EQ(bi->bmiHeader.biClrUsed, std::uint32_t(c.colorsUsed));
        EXPECT_EQ(bi->bmiHeader.biSizeImage, std::uint32_t(c.stride * c.height));
        // Header, palette and pixels together: the first case gives 40 + 4 * 2 + 12 * 10 = 168
        // bytes.
        EXPECT_EQ(qdiDIBSize(bi.get()), 40u + 4u * (c.storedBits == 8 ? c.entries : 0) + c.stride * c.height);
    }
}

TEST(QdiImage, PaletteCountIgnoresAnOversizedColoursUsed)
{
    Dib bi(qdiDIBAlloc(4, 4, 8, 256));
    // An 8-bit index cannot reach beyond entry 255, so the count must stay at 256 whatever the
    // header claims.
    bi->bmiHeader.biClrUsed = 300;
    EXPECT_EQ(qdiDIBPaletteCount(bi.get()), 256);
}

TEST(QdiImage, IndexedAlphaIsALookupOfAllIndexes)
{
    // At 8 bits the requested 300 x 5 is not used: the result is 16 x 16, one pixel for each of
    // the 256 indexes.
    Dib a(qdiDIBAllocAlpha(300, 5, 8));
    ASSERT_TRUE(a);
    EXPECT_EQ(a->bmiHeader.biWidth, 16);
    EXPECT_EQ(a->bmiHeader.biHeight, 16);
    EXPECT_EQ(qdimg::img_y_adr(a.get(), 0)[0], 0);
    // Row 15, column 15 is pixel 15 * 16 + 15 = 255 and holds its own number.
    EXPECT_EQ(qdimg::img_y_adr(a.get(), 15)[15], 255);
    // At 24 bits the requested size is kept, and entry 200 of the colour table has level 200.
    Dib full(qdiDIBAllocAlpha(7, 3, 24));
    EXPECT_EQ(full->bmiHeader.biWidth, 7);
    EXPECT_EQ(full->bmiColors[200].rgbGreen, 200);
}

TEST(QdiImage, FillClampsAndRefusesEmptyRectangles)
{
    Dib bi(qdiDIBAlloc(4, 4, 24, 0));
    const QDIRECT outside{10, 10, 20, 20};
    // Clamped to 4 x 4 the rectangle has no area left, which is reported as false.
    EXPECT_FALSE(qdiDIBFillRectRGBA(bi.get(), &outside, 1, 2, 3, nullptr));
    // Clamped to columns 0 and 1 and rows 2 and 3, as the right and bottom edges are exclusive.
    // The checks below probe a pixel inside, one right of it and one above it.
    const QDIRECT partial{-5, 2, 2, 99};
    EXPECT_TRUE(qdiDIBFillRectRGBA(bi.get(), &partial, 10, 20, 30, nullptr));
    EXPECT_EQ(qdimg::img_y_adr(bi.get(), 3)[0], 30); // blue first
    EXPECT_EQ(qdimg::img_y_adr(bi.get(), 3)[2], 10);
    EXPECT_EQ(qdimg::img_y_adr(bi.get(), 3)[6], 0);  // column 2 is outside
    EXPECT_EQ(qdimg::img_y_adr(bi.get(), 1)[0], 0);
}

TEST(QdiImage, PlacedCopyClipsOnEverySide)
{
    Dib src(qdiDIBAlloc(10, 10, 8, 256));
    // Each pixel holds y * 10 + x, so a copied value tells which source pixel it came from.
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            qdimg::img_y_adr(src.get(), y)[x] = std::uint8_t(y * 10 + x);
    Dib dst(qdiDIBAlloc(10, 10, 8, 256));
    // Shifted by -5, target (0, 0) receives source (5, 5) = 55 and target (4, 4) receives (9, 9) =
    // 99. From column and row 5 on the source has run out and the target keeps its zeros.
    ASSERT_TRUE(qdiDIBCopyPartial(dst.get(), src.get(), -5, -5));
    EXPECT_EQ(qdimg::img_y_adr(dst.get(), 0)[0], 55);
    EXPECT_EQ(qdimg::img_y_adr(dst.get(), 4)[4], 99);
    EXPECT_EQ(qdimg::img_y_adr(dst.get(), 5)[5], 0);
    Dib untouched(qdiDIBAlloc(10, 10, 8, 256));
    // Offsets of 10 and -10 put the source just past an edge of the target. Nothing overlaps, yet
    // the copy reports success and writes nothing.
    EXPECT_TRUE(qdiDIBCopyPartial(untouched.get(), src.get(), 10, 0));
    EXPECT_TRUE(qdiDIBCopyPartial(untouched.get(), src.get(), 0, -10));
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            ASSERT_EQ(qdimg::img_y_adr(untouched.get(), y)[x], 0);
}

TEST(QdiImage, RowAddressingAndItsRangeErrors)
{
    Dib bi(qdiDIBAlloc(5, 3, 8, 0));
    // Rows are stored bottom up: with 5 pixels padded to 8 bytes and 3 rows, the top row starts at
    // byte 16.
    EXPECT_EQ(qdimg::img_y_adr(bi.get(), 0), qdiDIBBits(bi.get()) + 8 * 2); // last stored row
    EXPECT_THROW(qdimg::img_y_adr(bi.get(), 3), QDIERR);
    EXPECT_THROW(qdimg::img_y_adr(nullptr, 0), QDIERR);
    // A depth of 16 has no row size here, so it must throw and not yield a number that later
    // addressing would use.
    bi->bmiHeader.biBitCount = 16;
    EXPECT_THROW(qdimg::img_linesize(bi.get()), QDIERR);
}

TEST(QdiImage, DuplicateAndExpansionKeepPixels)
{
    Dib bi(qdiDIBAlloc(3, 2, 8, 4));
    // The initialiser runs blue, green, red, reserved, which gives the 1 and 3 expected at p[0]
    // and p[2] below.
    bi->bmiColors[2] = {1, 2, 3, 0};
    qdimg::img_y_adr(bi.get(), 1)[2] = 2;
    Dib copy(qdiDIBDuplicate(bi.get()));
    ASSERT_TRUE(copy);
    EXPECT_EQ(qdiDIBPaletteCount(copy.get()), 4);
    EXPECT_EQ(qdimg::img_y_adr(copy.get(), 1)[2], 2);
    Dib wide(qdimg::bmp_conv24(bi.get()));
    ASSERT_TRUE(wide);
    // Column 2 starts 2 * 3 bytes into a 24-bit row.
    const std::uint8_t* p = qdimg::img_y_adr(wide.get(), 1) + 6;
    EXPECT_EQ(p[0], 1);
    EXPECT_EQ(p[2], 3);
    // A bitmap already at 24 bits gives null and not itself, so a result never shares its owner
    // with the argument.
    EXPECT_EQ(qdimg::bmp_conv24(wide.get()), nullptr);
}

TEST(QdiImage, BoundedStringCopies)
{
    char buf[8] = "xyz";
    // Four characters need 5 bytes with the terminator. On overflow the target is emptied, neither
    // cut short nor left with its old text.
    EXPECT_EQ(qdistrcpy_s(buf, 4, "abcd"), 34);
    EXPECT_STREQ(buf, "");
    EXPECT_EQ(qdistrcpy_s(buf, 5, "abcd"), 0);
    EXPECT_STREQ(buf, "abcd");
    // 4 + 4 characters and the terminator make 9 bytes, one more than the buffer holds.
    EXPECT_EQ(qdistrcat_s(buf, 8, "efgh"), 34);
    EXPECT_STREQ(buf, "");
    EXPECT_EQ(qdistrcpy_s(buf, 8, nullptr), 22);
}

TEST(QdiImage, TemporaryFolderIsPrivateToTheUser)
{
    char dir[256];
    ASSERT_TRUE(qdimg::make_temp_dir(dir));
    // In the program's temporary folder: the test's own where it has one.
    const char* tmpdir = std::getenv("TMPDIR");
    const std::string root = tmpdir && *tmpdir ? tmpdir : "/tmp";
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(std::string(dir).rfind(root + "/", 0), 0u) << dir;
    struct stat st {};
    // lstat does not follow links, so a symbolic link standing in for the folder would fail the
    // S_ISDIR check.
    ASSERT_EQ(::lstat(dir, &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(st.st_uid, ::geteuid());
    char name[256];
    ASSERT_TRUE(qdimg::make_temp_fname(name));
    // The file name lies in the folder obtained before, so both calls use the same one, and the
    // file already exists on return.
    EXPECT_EQ(std::strncmp(name, dir, std::strlen(dir)), 0);
    EXPECT_TRUE(qdimg::is_file_exist(name));
    qdimg::delete_file(name);
    qdimg::remove_directory(dir);
    char again[256];
    ASSERT_TRUE(qdimg::make_temp_dir(again)); // made anew once removed
    EXPECT_TRUE(qdimg::is_dir_exist(again));
    qdimg::remove_directory(again);
}

// A TMPDIR that names no folder leaves the library the system's.
TEST(QdiImage, TemporaryFolderFallsBackWhereTmpdirIsNoFolder)
{
    char dir[256];
    ASSERT_TRUE(qdimg::make_temp_dir(dir));
    // Without this removal a folder made earlier could be handed out again, and the changed TMPDIR
    // would not be looked at.
    qdimg::remove_directory(dir); // made anew at the next call
    const char* const saved = std::getenv("TMPDIR");
    // Copied because setenv may invalidate the pointer that getenv returned.
    const std::string kept = saved ? saved : "";
    ::setenv("TMPDIR", "/nonexistent", 1);
    const bool made = qdimg::make_temp_dir(dir);
    // The environment is put back before the first assertion on the result, since a failed ASSERT
    // returns at once and would leave the bad TMPDIR to later tests.
    if (saved)
        ::setenv("TMPDIR", kept.c_str(), 1);
    else
        ::unsetenv("TMPDIR");
    ASSERT_TRUE(made);
    EXPECT_EQ(std::string(dir).rfind("/tmp/", 0), 0u) << dir;
    EXPECT_TRUE(qdimg::is_dir_exist(dir));
    qdimg::remove_directory(dir);
}

TEST(QdiImage, LongFolderNamesDoNotExist)
{
    // A name of 255 characters and an empty one must both be answered with false.
    const std::string path(255, 'a');
    EXPECT_FALSE(qdimg::is_dir_exist(path.c_str()));
    EXPECT_FALSE(qdimg::is_dir_exist(""));
}

} // namespace
