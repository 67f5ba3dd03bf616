// Curve handle shapes in the byte form other editors read.
#include "app/clipboard/MoCurveParamList.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

TEST(MoCurveParamListTest, ForeignBytesAreBoundedAndKeepTheList) {
    MoCurveParamList list;
    list.records.resize(2);
    list.records[1].ipType = 3;
    list.records[1].endAngle = -1.25;
    std::vector<std::uint8_t> bytes(static_cast<size_t>(list.GetSize()));
    // The form is a 4-byte record count followed by 36 bytes per record, 76 bytes for two.
    ASSERT_EQ(list.EncodeData(bytes.data()), 4 + 2 * 36);
    MoCurveParamList read;
    ASSERT_EQ(read.DecodeData(bytes.data(), static_cast<int>(bytes.size())), 76);
    ASSERT_EQ(read.records.size(), 2u);
    EXPECT_EQ(read.records[1].ipType, 3);
    EXPECT_EQ(read.records[1].endAngle, -1.25);

    // Becomes 0x7FFFFFFF; multiplied by 36 that overflows 32 bits, so the count must be bounded
    // first.
    bytes[0] = 0xFF, bytes[1] = 0xFF, bytes[2] = 0xFF, bytes[3] = 0x7F;   // a count far past the end
    EXPECT_EQ(read.DecodeData(bytes.data(), static_cast<int>(bytes.size())), -1);
    EXPECT_EQ(read.DecodeData(bytes.data(), 3), -1);
    // Neither the false count nor the 3 bytes, too few for a count, touched the two records
    // decoded before.
    EXPECT_EQ(read.records.size(), 2u);
}

} // namespace
