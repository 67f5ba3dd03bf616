/*
 * Encodes the copied curve handles as a count followed by fixed 36-byte records, and registers the
 * class with the clipboard during static initialization. EncodeData relies on a buffer of GetSize
 * bytes, while DecodeData checks its input.
 */
#include "app/clipboard/MoCurveParamList.h"

#include "app/clipboard/MoBinaryIO.h"

#include <cstring>
#include <utility>

namespace {

[[maybe_unused]] const bool gCurveParamKind = [] {
    MoRegisterClipboardKind(MoClassId::curveParamList, []() -> MoClipboardObject* { return new MoCurveParamList(); });
    return true;
}();

// The low word goes first: 1.0, with the bits 0x3FF0000000000000, is written as 0 and then
// 0x3FF00000.
void writeDouble(MoBinaryWriter& w, double value) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    w.writeInt32(static_cast<std::int32_t>(bits & 0xFFFFFFFFu));
    w.writeInt32(static_cast<std::int32_t>(bits >> 32));
}

bool readDouble(MoBinaryReader& r, double& value) {
    std::int32_t low, high;
    if (!r.readInt32(low) || !r.readInt32(high)) return false;
    const std::uint64_t bits =
        static_cast<std::uint64_t>(static_cast<std::uint32_t>(high)) << 32 | static_cast<std::uint32_t>(low);
    std::memcpy(&value, &bits, sizeof value);
    return true;
}

} // namespace

// One 4-byte type and four 8-byte doubles make 36 bytes, so two records need 4 + 72 = 76.
std::int32_t MoCurveParamList::GetSize() { return 4 + kRecordSize * static_cast<std::int32_t>(records.size()); }

std::int32_t MoCurveParamList::EncodeData(std::uint8_t* destination) {
    MoBinaryWriter w(destination);
    w.writeInt32(static_cast<std::int32_t>(records.size()));
    for (const Record& record : records) {
        w.writeInt32(record.ipType);
        for (double field : {record.startRatio, record.startAngle, record.endRatio, record.endAngle})
            writeDouble(w, field);
    }
    return static_cast<std::int32_t>(w.position());
}

std::int32_t MoCurveParamList::DecodeData(const std::uint8_t* source, std::int32_t size) {
    MoBinaryReader r(source, size > 0 ? static_cast<std::size_t>(size) : 0);
    std::int32_t count;
    // Bounds the allocation below by the bytes present.
    if (!r.readInt32(count) || count < 0 || static_cast<std::size_t>(count) > r.remaining() / kRecordSize)
        return -1;
    // Decoded into a separate list, so a failure leaves the current records alone.
    std::vector<Record> read(static_cast<std::size_t>(count));
    for (Record& record : read)
        if (!(r.readInt32(record.ipType) && readDouble(r, record.startRatio) && readDouble(r, record.startAngle) &&
              readDouble(r, record.endRatio) && readDouble(r, record.endAngle)))
            return -1;
    records = std::move(read);
    return static_cast<std::int32_t>(r.position());
}
