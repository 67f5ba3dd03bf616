#pragma once
// Curve handles copied as shapes: each handle's length as a ratio of its
// key's segment and its angle relative to the segment, so that a paste
// rebuilds them against segments of any length and slope.

#include "app/foundation/MoClipboard.h"

#include <cstdint>
#include <vector>

class MoCurveParamList : public MoUnreferencingClipboardObject {
public:
    struct Record {
        std::int32_t ipType = 0;
        double startRatio = 0.0;
        double startAngle = 0.0;
        double endRatio = 0.0;
        double endAngle = 0.0;
    };
    static constexpr std::int32_t kRecordSize = 36;

    MoCurveParamList() { classId = MoClassId::curveParamList; }

    std::int32_t GetSize() override;
    std::int32_t EncodeData(std::uint8_t* destination) override;
    // -1, keeping the records, when the count does not fit in the size bytes.
    std::int32_t DecodeData(const std::uint8_t* source, std::int32_t size) override;

    std::vector<Record> records;
};
