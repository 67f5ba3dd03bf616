#pragma once
// Copied keys on the editor clipboard, and their flat byte form for the
// block shared with other running editors.

#include "app/foundation/MoAttributeKind.h"
#include "app/foundation/MoClipboard.h"
#include "app/model/MoKeyframeEntry.h"

#include <cstdint>
#include <vector>

class MoBinaryReader;
class MoBinaryWriter;
class MoCurve;
class MoKeyframe;

// The 44-byte binary form of a key's curve in clipboard payloads: a word
// without data, the handles, the key times, the saved handle and the sync
// flag, each flag padded to four bytes.
constexpr int kMoCurveBinarySize = 44;
void MoWriteCurveBinary(MoBinaryWriter& writer, const MoCurve& curve);
bool MoReadCurveBinary(MoBinaryReader& reader, MoCurve& curve);

// Owns the keys of all its entries.
class MoKeyClipboardData : public MoUnreferencingClipboardObject {
public:
    MoKeyClipboardData() { classId = MoClassId::keyAndTimeList; }
    MoKeyClipboardData(const MoKeyClipboardData&) = delete;
    MoKeyClipboardData& operator=(const MoKeyClipboardData&) = delete;
    ~MoKeyClipboardData() override;

    // Entries without a key, or whose value has no encoding, are left out.
    std::int32_t GetSize() override;
    std::int32_t EncodeData(std::uint8_t* destination) override;
    // Replaces the content with the payload read from the size bytes; -1,
    // changing nothing, when anything in it overruns them.
    std::int32_t DecodeData(const std::uint8_t* source, std::int32_t size) override;

    // Deletes every key and empties the lists.
    void clear();

    std::vector<std::vector<MoKeyframeEntry>> keyGroups;   // one per copied part row
    std::vector<MoKeyframeEntry> lineKeys;                 // keys of one part's attribute lines
    std::vector<int> rowSteps;                             // one per group
    int frameLength = 0;
};
