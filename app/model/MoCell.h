#pragma once
// One named rectangle of a cell map's image, with its pivot, its texture
// coordinates, an optional triangle mesh and a thumbnail. Key values refer
// to it through weak copies of its self handle, and CELL tracks count their
// part animations in it.

#include "app/foundation/MoEnums.h"
#include "app/geometry/MoVector.h"
#include "app/model/MoIntPoint.h"
#include "app/serialization/MoProjectItem.h"

#include <array>
#include <cstdint>
#include <map>
#include <vector>

class MoAnime;
class MoCellMap;
class MoCellMapTexture;
class MoPartAnime;
class MoUndoCommand;
class TBitmap;

// Three vertex indices into a cell's mesh vertex list, stored as "%d %d %d".
class MoTriangle {
public:
    MoTriangle() = default;
    MoTriangle(std::int32_t a, std::int32_t b, std::int32_t c) : indices{a, b, c} {}
    MoTriangle(const MoTriangle&) = default;
    MoTriangle& operator=(const MoTriangle&) = default;
    virtual ~MoTriangle() = default;

    virtual bool save(MoXmlOutputArchive& archive, unsigned int version) const;
    // Indices the text lacks (or cannot give) are 0.
    virtual bool load(MoXmlInputArchive& archive, unsigned int version);

    friend bool operator==(const MoTriangle& a, const MoTriangle& b) { return a.indices == b.indices; }

    std::array<std::int32_t, 3> indices{0, 0, 0};
};

struct MoXmlFoundChild;

class MoCell : public MoProjectItem {
public:
    MoCell() { classId = MoClassId::cell; }
    MoCell(const MoCell&) = delete;
    MoCell& operator=(const MoCell&) = delete;
    ~MoCell() override;
    // Frees the thumbnail bitmap; the next request draws it again.
    void releaseBitmap();

    // In a map the map's registry decides; a taken name gives false and the
    // free name the map would accept in suggestion.
    bool setName(const UnicodeString& newName, UnicodeString* suggestion) override;
    UnicodeString ToString() const override { return UnicodeString(); }

    // Texture coordinates of the four corners against the power-of-two
    // texture of the map's recorded image size.
    void updateUV();
    // Redraws the thumbnail only when the map's texture or the rectangle
    // changed; the cell keeps ownership.
    TBitmap* updateBitmap();

    void addReference(MoPartAnime* partAnime);
    // The references of that part animation left afterwards.
    std::int32_t removeReference(MoPartAnime* partAnime);
    // Live referencing part animations (their part not removed, and in an
    // animation), appended to out when given.
    std::int32_t getReferencingPartAnimes(std::vector<MoPartAnime*>* out) const;
    // Appends each owning animation once; the size of out afterwards.
    std::int32_t getReferencingAnimes(std::vector<MoAnime*>* out) const;

    // The content only: not the tags, the map link, the marks, the
    // thumbnail or the reference counts.
    void copyFrom(const MoCell& other);

    bool save(MoXmlOutputArchive& archive, unsigned int version) const;
    // Reading walks the cell element's children once.
    bool load(MoXmlInputArchive& archive, unsigned int version);

    // Replaces the target's content by that of values (see cell undo).
    static MoUndoCommand* createModifyUndo(MoCell* target, const MoCell* values);

    MoIntPoint pos{0, 0};
    MoIntPoint size{32, 32};
    // From the rectangle's centre as a fraction of its size, y upward.
    MoVector2 pivot{0.0f, 0.0f};
    std::array<MoVector2, 4> uv{};
    bool rotated = false;
    UnicodeString orgImageName;
    bool posStable = false;
    MoCellMap* cellMap = nullptr;   // not owned
    bool pivotLoaded = false;
    bool posStableLoaded = false;
    TBitmap* bitmap = nullptr;                    // owned
    MoCellMapTexture* bitmapTexture = nullptr;    // not owned
    MoIntPoint bitmapPos{0, 0};
    MoIntPoint bitmapSize{0, 0};
    bool ismesh = false;
    // Mesh geometry in pixels relative to pos, y downward.
    std::vector<MoVector2> innerPoint;
    std::vector<MoVector2> outerPoint;
    std::vector<MoVector2> meshPointList;
    std::vector<MoTriangle> meshTriList;
    MoMeshDivType divtype = MoMeshDivType::unknown;
    std::int32_t divw = 1;
    std::int32_t divh = 1;
    std::map<MoPartAnime*, std::int32_t> refCounts;

private:
    // The read of the children found, in the order of the names read.
    bool loadFound(MoXmlInputArchive& archive, unsigned int version, const MoXmlFoundChild* found);
};
