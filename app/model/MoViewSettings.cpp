/*
 * Moves the view settings between memory and XML, one named value per field. The element names are
 * the file format: renaming one makes the value in existing files count as missing. Where saving
 * and loading are the same sequence of fields, a single template serves both; the timeline record
 * keeps two separate lists, which have to be changed together. Save and load return true whatever
 * the archive reports for a single field, so a caller can't learn from the result that a value was
 * absent.
 */
#include "app/model/MoViewSettings.h"

#include "app/foundation/MoScopedValue.h"

// Lets a colour be built within an expression, which the default values of the records need.
// 0xC0AAAAAA, for instance, gives alpha 192 and 170 for red, green and blue.
MoRgba<unsigned char> MoColorFromARGB(std::uint32_t argb) {
    MoRgba<unsigned char> color;
    color.fromARGB(argb);
    return color;
}

bool MoCellListViewSettings::save(MoXmlOutputArchive& archive, unsigned int) const {
    archive & makeXmlNameValue(u"itemHeight", itemHeight);
    return true;
}

bool MoCellListViewSettings::load(MoXmlInputArchive& archive, unsigned int) {
    // The result of the read is dropped on purpose of the contract above: an absent itemHeight
    // leaves the 96 of a fresh record, or whatever a reused record held.
    archive & makeXmlNameValue(u"itemHeight", itemHeight);
    return true;
}

namespace {

// Record is deduced as a const type when called from save and as a plain one from load, so the
// same lines can hand the archive read-only or writable fields without a cast. A field added here
// is at once both written and read.
template <typename Archive, typename Record>
void serializeCellMapView(Archive& archive, Record& s) {
    archive & makeXmlNameValue(u"zoom", s.zoom);
    archive & makeXmlNameValue(u"gridSize", s.gridSize);
    archive & makeXmlNameValue(u"gridColor", s.gridColor);
    archive & makeXmlNameValue(u"bgColor", s.bgColor);
    archive & makeXmlNameValue(u"showGrid", s.showGrid);
    archive & makeXmlNameValue(u"snapToGrid", s.snapToGrid);
    archive & makeXmlNameValue(u"alphaBlend", s.alphaBlend);
}

} // namespace

bool MoCellMapViewSettings::save(MoXmlOutputArchive& archive, unsigned int) const {
    serializeCellMapView(archive, *this);
    return true;
}

bool MoCellMapViewSettings::load(MoXmlInputArchive& archive, unsigned int) {
    serializeCellMapView(archive, *this);
    return true;
}

// One field list for both directions; saving tells them apart for the path colour, the one field
// with its own fallback. When that colour can't be read it is set to 0xFF00E6E6 (red 0, green 230,
// blue 230), even in a reused record that held another colour. The template body lives in this
// source file, so its callers have to be here too.
template <typename Archive>
bool MoLayoutViewSettings::serialize(Archive& archive, unsigned int, bool saving) {
    archive & makeXmlNameValue(u"zoom", zoom);
    archive & makeXmlNameValue(u"gridSize", gridSize);
    archive & makeXmlNameValue(u"gridColor", gridColor);
    archive & makeXmlNameValue(u"guidelineColor", guidelineColor);
    archive & makeXmlNameValue(u"guidelineSolid", guidelineSolid);
    archive & makeXmlNameValue(u"bgColor", bgColor);
    archive & makeXmlNameValue(u"setupBgColor", setupBgColor);
    archive & makeXmlNameValue(u"outsideColor", outsideColor);
    archive & makeXmlNameValue(u"showGrid", showGrid);
    archive & makeXmlNameValue(u"snapToGrid", snapToGrid);
    archive & makeXmlNameValue(u"showRuler", showRuler);
    archive & makeXmlNameValue(u"snapToGuideline", snapToGuideline);
    archive & makeXmlNameValue(u"showCanvasFrame", showCanvasFrame);
    archive & makeXmlNameValue(u"showFocusFrame", showFocusFrame);
    archive & makeXmlNameValue(u"showOutline", showOutline);
    archive & makeXmlNameValue(u"showBounds", showBounds);
    archive & makeXmlNameValue(u"depthTest", depthTest);
    archive & makeXmlNameValue(u"infoTabOn", infoTabOn);
    archive & makeXmlNameValue(u"fpsTabOn", fpsTabOn);
    archive & makeXmlNameValue(u"timeTabOn", timeTabOn);
    archive & makeXmlNameValue(u"aspectLockKey", aspectLockKey);
    archive & makeXmlNameValue(u"selectInvisibleParts", selectInvisibleParts);
    archive & makeXmlNameValue(u"showMovePath", showMovePath);
    archive & makeXmlNameValue(u"transLock", transLock);
    archive & makeXmlNameValue(u"pivotLock", pivotLock);
    archive & makeXmlNameValue(u"rotLock", rotLock);
    archive & makeXmlNameValue(u"scaleLock", scaleLock);
    archive & makeXmlNameValue(u"lengthLock", lengthLock);
    archive & makeXmlNameValue(u"maskDisp", maskDisp);
    archive & makeXmlNameValue(u"normalPartsLock", normalPartsLock);
    archive & makeXmlNameValue(u"boneDisp", boneDisp);
    archive & makeXmlNameValue(u"weightOverlay", weightOverlay);
    archive & makeXmlNameValue(u"autoWeight", autoWeight);
    archive & makeXmlNameValue(u"manualWeight", manualWeight);
    archive & makeXmlNameValue(u"showPartName", showPartName);
    archive & makeXmlNameValue(u"rotHandleHitRadius", rotHandleHitRadius);
    archive & makeXmlNameValue(u"scaleHandleHitRadius", scaleHandleHitRadius);
    // Declared among the switches but written after the hit radii.
    if (!(archive & makeXmlNameValue(u"pathPreviewColor", pathPreviewColor)) && !saving)
        pathPreviewColor.fromARGB(kPathPreviewColor);
    archive & makeXmlNameValue(u"deformEditMode", deformEditMode);
    archive & makeXmlNameValue(u"boneCreateMode", boneCreateMode);
    return true;
}

bool MoLayoutViewSettings::save(MoXmlOutputArchive& archive, unsigned int version) const {
    // serialize isn't const because loading writes to the fields, hence the cast. Passing true
    // matters: it blocks the one direct assignment in serialize, the path colour fallback, so a
    // save can't change a const record through it.
    return const_cast<MoLayoutViewSettings*>(this)->serialize(archive, version, true);
}

bool MoLayoutViewSettings::load(MoXmlInputArchive& archive, unsigned int version) {
    // False enables the path colour fallback, which is tested only after the read has been tried.
    return serialize(archive, version, false);
}

// A new field has to be added here and in load under the same name, since this record has no
// shared list.
bool MoTimelineSettings::save(MoXmlOutputArchive& archive, unsigned int) const {
    archive & makeXmlNameValue(u"syncTimeSliderWhilePlaying", syncTimeSliderWhilePlaying);
    archive & makeXmlNameValue(u"copyFoldedKeyframes", copyFoldedKeyframes);
    archive & makeXmlNameValue(u"copyNotFoldedKeyframes", copyNotFoldedKeyframes);
    archive & makeXmlNameValue(u"expandActiveAttributeLineOnly", expandActiveAttributeLineOnly);
    archive & makeXmlNameValue(u"totalFrameLinkEndFrame", totalFrameLinkEndFrame);
    return true;
}

bool MoTimelineSettings::load(MoXmlInputArchive& archive, unsigned int) {
    archive & makeXmlNameValue(u"syncTimeSliderWhilePlaying", syncTimeSliderWhilePlaying);
    // Placed after the first read, so that a missing syncTimeSliderWhilePlaying is still reported
    // as the archive was set up to do. It has to be a named local: an unnamed temporary would end
    // on this line, before the optional keys are read.
    MoScopedValue<bool> quiet(&archive.logMissingValues, false);
    archive & makeXmlNameValue(u"copyFoldedKeyframes", copyFoldedKeyframes);
    archive & makeXmlNameValue(u"copyNotFoldedKeyframes", copyNotFoldedKeyframes);
    archive & makeXmlNameValue(u"expandActiveAttributeLineOnly", expandActiveAttributeLineOnly);
    archive & makeXmlNameValue(u"totalFrameLinkEndFrame", totalFrameLinkEndFrame);
    return true;
}

bool MoPreviewSettings::save(MoXmlOutputArchive& archive, unsigned int) const {
    archive & makeXmlNameValue(u"bgColor", bgColor);
    return true;
}

bool MoPreviewSettings::load(MoXmlInputArchive& archive, unsigned int) {
    // Without a stored bgColor a fresh record stays at 0xFF606060, an opaque grey.
    archive & makeXmlNameValue(u"bgColor", bgColor);
    return true;
}
