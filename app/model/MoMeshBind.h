#pragma once
// The binding of a mesh part's vertices to bones: per vertex, which bones
// pull it, how strongly (a whole percentage) and where it lies relative to
// each bone. Documents hold it as one text per mesh; the player keeps it in
// the runtime weight records of the mesh; the exchange with those records
// is the player's (app/playback/MoMeshBindStates.h).

#include "app/geometry/MoVector.h"
#include "app/serialization/MoProjectItem.h"

#include <cstdint>
#include <vector>

class MoMeshBindInfo {
public:
    // One bone influence on one vertex.
    struct VerticesParam {
        std::int32_t reserved = 0;
        std::int32_t weight = 0;   // percent
        UnicodeString boneName;    // only when taken from a runtime record
        std::int32_t boneIndex = 0;
        MoVector3 offset;
        bool isEdit = false;
        std::int32_t orgWeight = 0;          // weight before the current weight edit
        std::int32_t strokeBaseWeight = 0;   // weight at the start of the current brush stroke
    };

    MoMeshBindInfo() = default;
    MoMeshBindInfo(const MoMeshBindInfo&) = default;
    MoMeshBindInfo& operator=(const MoMeshBindInfo&) = default;
    virtual ~MoMeshBindInfo() = default;

    // "n" then " bone weight x y" per influence of nonzero weight.
    UnicodeString toString() const;
    // Reads into an entry without influences. False for "" and "0" and when
    // the count is missing (logged); a token that is not a number raises
    // EConvertError.
    bool fromString(const UnicodeString& text);
    bool isBoneBind(std::int32_t boneIndex) const;

    std::vector<VerticesParam> params;
    std::int32_t bindBoneNum = 0;
    bool isBind = false;
    bool isEdit = false;
};

class MoMeshBind : public MoProjectItem {
public:
    // The most influences a vertex can carry (the runtime record's room).
    static constexpr int kMaxInfluences = 128;

    MoMeshBind() = default;
    MoMeshBind(const MoMeshBind& other) : MoProjectItem(other) { *this = other; }
    // Copies meshName, isEdit and the vertices; the item fields stay.
    MoMeshBind& operator=(const MoMeshBind& other);
    ~MoMeshBind() override = default;

    // The text of all vertices, each followed by ",", as the current
    // element's text; nothing for a mesh without vertices.
    bool save(MoXmlOutputArchive& archive, unsigned int version) const;
    // Appends the vertices of the current element's text.
    bool load(MoXmlInputArchive& archive, unsigned int version);
    bool isBoneBinded(std::int32_t boneIndex) const;
    bool isBoneBinded() const;
    // Cancels an unfinished weight edit.
    void resetEdit();
    UnicodeString toText() const;
    void fromText(const UnicodeString& text);

    UnicodeString meshName;
    bool isEdit = false;
    std::vector<MoMeshBindInfo> bindInfos;
};
