/*
 * Checks the writer by comparing the bytes it leaves in a string stream: byte order, terminated
 * strings, padding, and references whose slots are filled in once their targets are known. The
 * expected offsets are running totals, so changing one fill or write shifts those after it.
 */
#include "Converter/src/common/BinaryDataWriter.h"

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>

namespace {

std::string bytes(std::initializer_list<int> values)
{
    std::string out;
    for (int v : values)
        out += static_cast<char>(v);
    return out;
}

// Reads little-endian whatever the host's order, from the highest byte down: c8 00 00 00 gives
// 200. The caller keeps pos + 3 inside the data.
int32_t intAt(const std::string& data, size_t pos)
{
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<uint8_t>(data[pos + i]);
    return static_cast<int32_t>(v);
}

} // namespace

TEST(BinaryDataWriter, NumbersInBothByteOrders)
{
    for (auto [order, shortBytes, floatBytes] :
         {std::tuple{BinaryDataWriter::LittleEndian, bytes({0x34, 0x12}), bytes({0, 0, 0x80, 0x3f})},
          std::tuple{BinaryDataWriter::BigEndian, bytes({0x12, 0x34}), bytes({0x3f, 0x80, 0, 0})}}) {
        std::ostringstream os;
        BinaryDataWriter writer(os, order);
        writer.writeShort(0x1234);
        writer.writeFloat(1.0f);
        // The bytes of -1 are the same in both orders, so this checks the width alone.
        writer.writeInt(-1);
        EXPECT_EQ(os.str(), shortBytes + floatBytes + bytes({0xff, 0xff, 0xff, 0xff}));
    }
}

TEST(BinaryDataWriter, StringsAndAlignment)
{
    std::ostringstream os;
    BinaryDataWriter writer(os, BinaryDataWriter::LittleEndian);
    writer.writeString("");
    writer.writeString("abc");
    EXPECT_EQ(os.str(), bytes({0, 'a', 'b', 'c', 0}));
    writer.align(4);  // at 5
    EXPECT_EQ(os.str().size(), 8u);
    writer.align(4);  // at 8
    EXPECT_EQ(os.str().size(), 8u);
    // 8 + 87 = 95, and the next multiple of 64 is 128.
    writer.fill(0xAB, 87);  // to 95
    writer.align(64);
    EXPECT_EQ(os.str().size(), 128u);
}

TEST(BinaryDataWriter, ReferencesArePatchedWithAbsolutePositions)
{
    std::ostringstream os;
    BinaryDataWriter writer(os, BinaryDataWriter::LittleEndian);
    writer.fill(0, 6);
    writer.writeReference("early");  // at 6: aligned to 8
    EXPECT_EQ(os.str().size(), 12u);
    writer.fill(0, 28);
    writer.setReference("early");    // at 40
    writer.fill(0, 60);
    writer.writeReference("late");   // at 100
    writer.writeReference("twice");  // at 104, forgotten below
    writer.writeReference("twice");  // at 108
    // A target that no reference asks for must not make fixReferences fail.
    writer.setReference("unused");
    writer.fill(0, 88);
    writer.setReference("late");     // at 200
    writer.setReference("twice");    // at 200
    writer.fill(0, 4);
    writer.setReference("twice");    // at 204: the target that counts
    writer.fixReferences();
    const std::string data = os.str();
    EXPECT_EQ(intAt(data, 8), 40);
    EXPECT_EQ(intAt(data, 100), 200);
    // The second writeReference took over the name, so the first slot keeps its zero placeholder.
    EXPECT_EQ(intAt(data, 104), 0);
    EXPECT_EQ(intAt(data, 108), 204);
    // Patching seeks back into the stream; the write position must return to the end, or later
    // output would overwrite data.
    EXPECT_EQ(static_cast<int>(os.tellp()), 204);
}

TEST(BinaryDataWriter, MissingTargetThrowsWithItsName)
{
    std::ostringstream os;
    BinaryDataWriter writer(os, BinaryDataWriter::LittleEndian);
    // With no reference pending this neither throws nor writes.
    writer.fixReferences();
    EXPECT_TRUE(os.str().empty());
    writer.writeReference("walk_partData");
    try {
        writer.fixReferences();
        FAIL() << "no exception";
    } catch (const std::logic_error& e) {
        EXPECT_EQ(std::string(e.what()), "walk_partDataに対応する dataPos が記録されていません");
    }
}
