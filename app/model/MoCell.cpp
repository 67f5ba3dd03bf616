/*
 * Holds one cell of a cell map: its rectangle in the map's image, an optional mesh, and the
 * texture coordinates and preview bitmap worked out from them. updateUV() and updateBitmap() need
 * the owning cell map for the image size and the texture. The cell also counts, per part
 * animation, how often it is referenced, and the getReferencing methods read those counts. save()
 * and loadFound() must agree on the element names and on which elements are optional.
 */
#include "app/model/MoCell.h"

#include "app/foundation/MoAssert.h"
#include "app/foundation/MoPow2.h"
#include "app/model/MoAnime.h"
#include "app/model/MoCellMap.h"
#include "app/model/MoCellMapTexture.h"
#include "app/model/MoPart.h"
#include "app/model/MoPartAnime.h"
#include "app/serialization/MoEditorVersion.h"
#include "app/serialization/MoEnumNames.h"
#include "app/serialization/MoTokenReader.h"
#include "platform/bitmap/Bitmap.h"
#include "platform/rtl/SysUtils.h"

#include <algorithm>
#include <cstring>
#include <set>

bool MoTriangle::save(MoXmlOutputArchive& archive, unsigned int) const {
    return MoSaveIntsText(archive, {indices[0], indices[1], indices[2]});
}

bool MoTriangle::load(MoXmlInputArchive& archive, unsigned int) {
    // Cleared first so that no index of an earlier triangle remains.
    indices = {0, 0, 0};
    MoLoadIntsText(archive, {&indices[0], &indices[1], &indices[2]});
    return true;
}

MoCell::~MoCell() { delete bitmap; }

// Forces a fresh drawing: updateBitmap() reuses a bitmap while texture, position and size are
// unchanged, and so does not notice new pixels in the same texture.
void MoCell::releaseBitmap() {
    delete bitmap;
    bitmap = nullptr;
    bitmapTexture = nullptr;
}

bool MoCell::setName(const UnicodeString& newName, UnicodeString* suggestion) {
    // Inside a cell map the map decides, and the rename may fail. A cell without a map takes the
    // new name as it is and leaves suggestion untouched.
    if (cellMap) return cellMap->renameCell(this, newName, suggestion);
    name = newName;
    return true;
}

void MoCell::updateUV() {
    if (!cellMap) {
        assertFailed(u"must exist->%s", {u"map", UnicodeString()});
        return;
    }
    const MoIntPoint& image = cellMap->getImgSize();
    // Coordinates are fractions of the converted size, not of the image size. With a converted
    // width of 128, pos.x 32 and size.x 64 give u from 0.25 to 0.75. The double type keeps the
    // divisions below from being done in integers.
    const double tw = MoGL_convPow2(image.x);
    const double th = MoGL_convPow2(image.y);
    const float uLeft = static_cast<float>(pos.x / tw);
    const float uRight = static_cast<float>((pos.x + size.x) / tw);
    const float vTop = static_cast<float>(pos.y / th);
    const float vBottom = static_cast<float>((pos.y + size.y) / th);
    // The corners are stored as top left, top right, bottom left, bottom right. For a rotated cell
    // the same four points are dealt out a quarter turn further, so the first corner samples the
    // left bottom of the rectangle and the second its left top.
    if (!rotated)
        uv = {MoVector2(uLeft, vTop), MoVector2(uRight, vTop), MoVector2(uLeft, vBottom), MoVector2(uRight, vBottom)};
    else
        uv = {MoVector2(uLeft, vBottom), MoVector2(uLeft, vTop), MoVector2(uRight, vBottom), MoVector2(uRight, vTop)};
}

TBitmap* MoCell::updateBitmap() {
    if (!cellMap) {
        assertFailed(u"must exist->%s", {u"map", UnicodeString()});
        return bitmap;
    }
    MoIntPoint from = pos;
    MoIntPoint extent = size;
    // A mesh cell shows the box of its outline; without an outline the
    // rectangle stands in (the box would have a negative size).
    if (ismesh && !outerPoint.empty()) {
        // The limits start reversed so that the first point replaces them. Outline points are
        // relative to pos and lose their fraction: with pos (100, 50), the points (-10.7, -5) and
        // (20, 15) give a box from (90, 45) with a size of 30 by 20.
        std::int32_t minX = 16384, minY = 16384, maxX = -16384, maxY = -16384;
        for (const MoVector2& point : outerPoint) {
            const auto x = static_cast<std::int32_t>(point.x), y = static_cast<std::int32_t>(point.y);
            minX = std::min(minX, x);
            minY = std::min(minY, y);
            maxX = std::max(maxX, x);
            maxY = std::max(maxY, y);
        }
        from = {pos.x + minX, pos.y + minY};
        extent = {maxX - minX, maxY - minY};
    }
    MoCellMapTexture* texture = cellMap->texture;
    // Gives a pending upload the chance to finish before the texture's bitmap is read.
    if (texture) texture->waitWhileBusy();
    // The last drawing is reused if it came from the same texture object and the same box.
    if (bitmap && bitmapTexture == texture && from == bitmapPos && extent == bitmapSize) return bitmap;
    // The bitmap is at least 1 by 1, but bitmapSize below records the unclamped box, so an empty
    // cell also matches on the next call.
    const int width = std::max(extent.x, 1), height = std::max(extent.y, 1);
    if (bitmap) bitmap->SetSize(width, height);
    else bitmap = new TBitmap(width, height);
    // Clears what a reused bitmap still holds; this blank state is the result when there is no
    // texture or its image did not load.
    bitmap->Clear(0);
    // The pixels a canvas would draw over the cleared bitmap, without one.
    if (texture && texture->isLoaded() && texture->bitmap)
        bitmap->CopyAsDrawn(texture->bitmap, TRect(from.x, from.y, from.x + extent.x, from.y + extent.y), 0, 0);
    bitmapTexture = texture;
    bitmapPos = from;
    bitmapSize = extent;
    return bitmap;
}

// The first reference creates the entry with 0 and raises it to 1.
void MoCell::addReference(MoPartAnime* partAnime) { ++refCounts[partAnime]; }

std::int32_t MoCell::removeReference(MoPartAnime* partAnime) {
    const auto it = refCounts.find(partAnime);
    if (it == refCounts.end()) return 0;
    const std::int32_t left = --it->second;
    // Entries are erased at zero so that a part animation without references is no longer listed
    // by getReferencingPartAnimes().
    if (left <= 0) refCounts.erase(it);
    return left;
}

std::int32_t MoCell::getReferencingPartAnimes(std::vector<MoPartAnime*>* out) const {
    std::int32_t count = 0;
    for (const auto& [partAnime, references] : refCounts) {
        // Passes over part animations whose part is marked removed or which belong to no
        // animation; their counts stay stored, so they show up again once that changes.
        if ((partAnime->part && partAnime->part->removed) || !partAnime->animation) continue;
        // Counts part animations, not references: one that refers to the cell three times adds 1.
        // With a null out the method just counts.
        ++count;
        if (out) out->push_back(partAnime);
    }
    return count;
}

std::int32_t MoCell::getReferencingAnimes(std::vector<MoAnime*>* out) const {
    std::vector<MoPartAnime*> partAnimes;
    getReferencingPartAnimes(&partAnimes);
    // The set leaves one entry per animation when several of its parts use the cell. It is ordered
    // by address, so callers should not rely on the order of the output.
    std::set<MoAnime*> animes;
    for (MoPartAnime* partAnime : partAnimes) animes.insert(partAnime->animation);
    out->insert(out->end(), animes.begin(), animes.end());
    // This is the size of the whole list, so out must be given, and must come in empty for the
    // result to be the number of animations found.
    return static_cast<std::int32_t>(out->size());
}

// Copies the cell's description but not its cell map, reference counts or preview bitmap. The
// bitmap is deleted by the destructor, so sharing the pointer would free it twice. The name is
// assigned directly, without going through renameCell().
void MoCell::copyFrom(const MoCell& other) {
    name = other.name;
    pos = other.pos;
    size = other.size;
    pivot = other.pivot;
    uv = other.uv;
    rotated = other.rotated;
    orgImageName = other.orgImageName;
    posStable = other.posStable;
    ismesh = other.ismesh;
    divtype = other.divtype;
    divw = other.divw;
    divh = other.divh;
    innerPoint = other.innerPoint;
    outerPoint = other.outerPoint;
    meshPointList = other.meshPointList;
    meshTriList = other.meshTriList;
}

namespace {

// Element names, made once: a cell map reads and writes them per cell.
const UnicodeString kPos(u"pos");
const UnicodeString kSize(u"size");
const UnicodeString kPivot(u"pivot");
const UnicodeString kRotated(u"rotated");
const UnicodeString kOrgImageName(u"orgImageName");
const UnicodeString kPosStable(u"posStable");
const UnicodeString kIsmesh(u"ismesh");
const UnicodeString kDivtype(u"divtype");
const UnicodeString kDivw(u"divw");
const UnicodeString kDivh(u"divh");
const UnicodeString kInnerPoint(u"innerPoint");
const UnicodeString kOuterPoint(u"outerPoint");
const UnicodeString kMeshPointList(u"meshPointList");
const UnicodeString kMeshTriList(u"meshTriList");

} // namespace

bool MoCell::save(MoXmlOutputArchive& archive, unsigned int version) const {
    MoProjectItem::save(archive, version);
    archive.save(makeXmlNameValue(kPos, pos));
    archive.save(makeXmlNameValue(kSize, size));
    archive.save(makeXmlNameValue(kPivot, pivot));
    archive.save(makeXmlNameValue(kRotated, rotated));
    archive.save(makeXmlNameValue(kOrgImageName, orgImageName));
    archive.save(makeXmlNameValue(kPosStable, posStable));
    // Formats before v6_0 end here and carry none of the mesh elements.
    if (static_cast<int>(MoGetEditorVersionToSave()) < static_cast<int>(MoEditorVersionId::v6_0)) return true;
    archive.save(makeXmlNameValue(kIsmesh, ismesh));
    UnicodeString divName = enumToName(divtype);
    archive.save(makeXmlNameValue(kDivtype, divName));
    // The two division counts are written for boxdiv alone, and loadFound() reads them under the
    // same condition.
    if (divtype == MoMeshDivType::boxdiv) {
        archive.save(makeXmlNameValue(kDivw, divw));
        archive.save(makeXmlNameValue(kDivh, divh));
    }
    archive.saveContainer(makeXmlNameValue(kInnerPoint, innerPoint));
    archive.saveContainer(makeXmlNameValue(kOuterPoint, outerPoint));
    archive.saveContainer(makeXmlNameValue(kMeshPointList, meshPointList));
    archive.saveContainer(makeXmlNameValue(kMeshTriList, meshTriList));
    return true;
}

namespace {

// Reads a point list afresh; an absent element leaves the list alone. The
// outline is read as written, not truncated, or it would stop matching the
// mesh made from it.
template <typename C>
void loadPoints(MoXmlInputArchive& archive, MoXmlFoundChild element, C& points) {
    if (!element) return;
    points.clear();
    archive.loadFoundContainer(element, points);
}

// The children a cell reader takes, as they stand in a written cell.
enum CellItem { itemName, itemTags, itemPos, itemSize, itemPivot, itemRotated, itemOrgImageName, itemPosStable,
                itemIsmesh, itemDivtype, itemDivw, itemDivh, itemInnerPoint, itemOuterPoint, itemMeshPointList,
                itemMeshTriList, itemCount };
// The order must match CellItem, because the found children are picked by those indices; a name
// out of place would load one element into another's field.
const char* const kCellItemNames[itemCount] = {"name", "tags", "pos", "size", "pivot", "rotated", "orgImageName",
                                           "posStable", "ismesh", "divtype", "divw", "divh", "innerPoint",
                                           "outerPoint", "meshPointList", "meshTriList"};

} // namespace

// A cell map reads every cell through here: the children are found in one
// walk over the element instead of one search per name.
bool MoCell::load(MoXmlInputArchive& archive, unsigned int version) {
    MoXmlFoundChild found[itemCount];
    archive.findChildren(kCellItemNames, found);
    return loadFound(archive, version, found);
}

bool MoCell::loadFound(MoXmlInputArchive& archive, unsigned int, const MoXmlFoundChild* found) {
    MoProjectItem::loadFound(archive, found[itemName], found[itemTags]);
    // Remembered because reporting of missing values is switched off below and must be put back
    // for whoever uses the archive next.
    const bool reporting = archive.logMissingValues;
    archive.loadFoundObject(found[itemPos], pos);
    archive.loadFoundObject(found[itemSize], size);
    // Records whether the element was present, which the value of pivot alone cannot tell.
    pivotLoaded = static_cast<bool>(found[itemPivot]);
    archive.loadFoundObject(found[itemPivot], pivot);
    archive.loadFound(found[itemRotated], kRotated, rotated);

    // From here on an absent element is not reported; save() itself leaves the mesh elements out
    // for older formats.
    archive.logMissingValues = false;
    archive.loadFound(found[itemOrgImageName], kOrgImageName, orgImageName);
    posStableLoaded = archive.loadFound(found[itemPosStable], kPosStable, posStable);
    archive.loadFound(found[itemIsmesh], kIsmesh, ismesh);
    const char* divName = nullptr;
    if (archive.readFoundText(found[itemDivtype], kDivtype, divName)) {
        // This spelling is compared with the text in the file and must stay as it is; other names
        // go through the enum name table.
        if (divName && std::strcmp(divName, "unkown") == 0) divtype = MoMeshDivType::unknown;
        else nameToEnumUtf8(&divtype, divName);
        if (divtype == MoMeshDivType::boxdiv) {
            archive.loadFound(found[itemDivw], kDivw, divw);
            archive.loadFound(found[itemDivh], kDivh, divh);
        }
    }
    loadPoints(archive, found[itemInnerPoint], innerPoint);
    loadPoints(archive, found[itemOuterPoint], outerPoint);
    loadPoints(archive, found[itemMeshPointList], meshPointList);
    loadPoints(archive, found[itemMeshTriList], meshTriList);
    archive.logMissingValues = reporting;

    // A mesh needs its outline, points and triangles together. If one of the lists is empty the
    // cell falls back to its plain rectangle, whatever the file said; innerPoint may be empty. The
    // test has to follow the loading of all three lists.
    if (outerPoint.empty() || meshPointList.empty() || meshTriList.empty()) ismesh = false;
    return true;
}
