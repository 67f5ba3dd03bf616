/*
 * Holds the vertex offsets of a mesh and converts them to sparse text and back. The text leaves
 * out unmoved vertices, so the full length is saved beside it; loading first builds a zeroed list
 * of that length and then fills in the listed entries. Interpolation works on the offsets alone
 * and leaves the mesh handle of the result as it was.
 */
#include "app/model/MoDeformAttr.h"

#include "app/foundation/MoLog.h"
#include "app/model/MoCell.h"
#include "app/model/MoInterpolation.h"
#include "app/serialization/MoTokenReader.h"
#include "app/serialization/MoXmlInputArchive.h"
#include "app/serialization/MoXmlOutputArchive.h"
#include "platform/rtl/SysUtils.h"

#include <algorithm>

MoDeformAttr::MoDeformAttr(MoCell* mesh) {
    if (mesh) setMesh(mesh);
}

// The lock lasts only for this call, so the returned pointer does not keep the cell alive. The
// cast relies on setMesh being the one place that fills the handle.
MoCell* MoDeformAttr::getMesh() const {
    const std::shared_ptr<MoProjectItem> item = mesh_.lock();
    if (!item || item->removed) return nullptr;
    return static_cast<MoCell*>(item.get());
}

void MoDeformAttr::setMesh(MoCell* mesh) {
    if (mesh) mesh_ = mesh->self;
    else mesh_.reset();
}

bool operator==(const MoDeformAttr& a, const MoDeformAttr& b) {
    return std::equal(a.offsets.begin(), a.offsets.end(), b.offsets.begin(), b.offsets.end(),
                      [](const MoVector2& p, const MoVector2& q) { return p.x == q.x && p.y == q.y; });
}

// Offsets (0, 0), (1.5, -2), (0, 0) give "1 1 1.50 -2.00 ": one entry, for index 1. An empty list
// gives "0 ".
UnicodeString DeformEncoder(const std::vector<MoVector2>& offsets) {
    UnicodeString items;
    int count = 0;
    for (std::size_t i = 0; i < offsets.size(); ++i) {
        const MoVector2& v = offsets[i];
        if (v.x == 0.0f && v.y == 0.0f) continue;
        items += Format(u"%d %.2f %.2f ", {static_cast<int>(i), v.x, v.y});
        ++count;
    }
    return Format(u"%d ", {count}) + items;
}

bool MoDeformAttr::save(MoXmlOutputArchive& archive, unsigned int) const {
    const std::int32_t vsize = static_cast<std::int32_t>(offsets.size());
    archive.save(makeXmlNameValue(u"vsize", vsize));
    const UnicodeString vchg = DeformEncoder(offsets);
    archive.save(makeXmlNameValue(u"vchg", vchg));
    return true;
}

bool MoDeformAttr::load(MoXmlInputArchive& archive, unsigned int) {
    std::int32_t vsize = 0;
    UnicodeString vchg;
    archive.load(makeXmlNameValue(u"vsize", vsize));
    archive.load(makeXmlNameValue(u"vchg", vchg));
    if (vsize > kMaxVertexCount) {
        writeLog(MoLogLevel::warning, u"Deform vertex count %d is over the limit %d; the offsets were cut.",
                 {vsize, kMaxVertexCount});
        vsize = kMaxVertexCount;
    }
    // A negative length gives an empty list, and the index check below then rejects every entry.
    offsets.assign(vsize > 0 ? static_cast<std::size_t>(vsize) : 0, MoVector2());

    MoTokenReader reader(SplitString(vchg, u" "));
    int count = 0;
    if (!reader.get(count)) count = 0;
    for (int i = 0; i < count; ++i) {
        int index;
        float x, y;
        // The index is checked before it is used, and x and y are both read before the store, so a
        // half-read entry changes nothing.
        if (!reader.get(index) || index < 0 || index >= vsize || !reader.get(x) || !reader.get(y)) {
            writeLog(MoLogLevel::warning, u"Malformed deform offsets were read up to entry %d of %d: \"%s\"",
                     {i, count, vchg});
            break;
        }
        offsets[index] = MoVector2(x, y);
    }
    return true;
}

void interpolate(MoInterpolationType type, const MoCurve& curve, float ratio, const MoDeformAttr& from,
                 const MoDeformAttr& to, MoDeformAttr* out) {
    const std::size_t n = std::max(from.offsets.size(), to.offsets.size());
    // Copies are taken before out is cleared, so out may be the same object as from or to.
    std::vector<MoVector2> a = from.offsets, b = to.offsets;
    a.resize(n);
    b.resize(n);
    out->offsets.clear();
    for (std::size_t i = 0; i < n; ++i) {
        MoVector2 v;
        interpolate(type, curve, ratio, a[i], b[i], &v);
        out->offsets.push_back(v);
    }
}
