#pragma once
// The value of a DEFM key: offsets of the vertices of a mesh cell, stored
// in a compact text that keeps only the moved vertices, to two decimals.

#include "app/foundation/MoEnums.h"
#include "app/geometry/MoVector.h"

#include <cstdint>
#include <memory>
#include <vector>

class MoCell;
class MoCurve;
class MoProjectItem;

class MoDeformAttr {
public:
    explicit MoDeformAttr(MoCell* mesh = nullptr);
    MoDeformAttr(const MoDeformAttr&) = default;
    MoDeformAttr& operator=(const MoDeformAttr&) = default;
    virtual ~MoDeformAttr() = default;

    virtual UnicodeString ToString() const { return u"MoDeformAttr"; }
    virtual operator UnicodeString() const { return ToString(); }
    // "vsize" (the whole length) and "vchg" (DeformEncoder's text).
    virtual bool save(MoXmlOutputArchive& archive, unsigned int version) const;
    // A vsize beyond kMaxVertexCount is capped, and the text is read up to
    // its first missing or bad item or index outside the list; both logged.
    virtual bool load(MoXmlInputArchive& archive, unsigned int version);

    // Null when there is no cell, it is gone, or it is out of its map.
    MoCell* getMesh() const;
    void setMesh(MoCell* mesh);

    // The mesh handle is not compared.
    friend bool operator==(const MoDeformAttr& a, const MoDeformAttr& b);

    // Far beyond any mesh the editor makes; guards against a corrupt "vsize".
    static constexpr std::int32_t kMaxVertexCount = 1 << 20;

    std::vector<MoVector2> offsets;

private:
    std::weak_ptr<MoProjectItem> mesh_;
};

// "count index x y index x y ... " over the offsets that are not (0, 0),
// each number followed by a blank, x and y with two decimals.
UnicodeString DeformEncoder(const std::vector<MoVector2>& offsets);

// Both lists padded with (0, 0) to the longer; each pair by the vector rule.
void interpolate(MoInterpolationType type, const MoCurve& curve, float ratio, const MoDeformAttr& from,
                 const MoDeformAttr& to, MoDeformAttr* out);
