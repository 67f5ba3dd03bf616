/*
 * Stores and restores the state of single windows, and sets the starting placement of those that
 * differ from the base defaults. The base class runs one field list for both directions.
 * Subclasses with extra values call the base's save or load first and then handle their own, so
 * the two methods of a pair must keep the same names and order. The constructors matter for
 * loading as well, since their values remain wherever the file has no element.
 */
#include "app/settings/MoWindowSettings.h"

#include <algorithm>

template <typename Archive>
bool MoWindowSettings::serialize(Archive& archive, unsigned int, bool) {
    archive & makeXmlNameValue(u"isDataSaved", isDataSaved);
    archive & makeXmlNameValue(u"size", size);
    archive & makeXmlNameValue(u"sizeFloating", sizeFloating);
    archive & makeXmlNameValue(u"zoom", zoom);
    archive & makeXmlNameValue(u"isFloating", isFloating);
    archive & makeXmlNameValue(u"isVisible", isVisible);
    archive & makeXmlNameValue(u"isMaximized", isMaximized);
    archive & makeXmlNameValue(u"isFullScreen", isFullScreen);
    return true;
}

bool MoWindowSettings::save(MoXmlOutputArchive& archive, unsigned int version) const {
    return const_cast<MoWindowSettings*>(this)->serialize(archive, version, true);
}

bool MoWindowSettings::load(MoXmlInputArchive& archive, unsigned int version) {
    return serialize(archive, version, false);
}

MoCellSelectorWindowSettings::MoCellSelectorWindowSettings() {
    // Only width and height change; the position stays at the base's 0, 28.
    size.w = 400;
    size.h = 600;
    isVisible = false;
}

// Hides the base's save rather than overriding it, as neither is virtual. Called through a
// MoWindowSettings reference, the base version would run and itemHeight would not be written.
bool MoCellSelectorWindowSettings::save(MoXmlOutputArchive& archive, unsigned int version) const {
    MoWindowSettings::save(archive, version);
    archive.save(makeXmlNameValue(u"itemHeight", itemHeight));
    return true;
}

bool MoCellSelectorWindowSettings::load(MoXmlInputArchive& archive, unsigned int version) {
    MoWindowSettings::load(archive, version);
    archive.load(makeXmlNameValue(u"itemHeight", itemHeight));
    return true;
}

MoCurveEditorWindowSettings::MoCurveEditorWindowSettings() { isVisible = false; }

bool MoCurveEditorWindowSettings::save(MoXmlOutputArchive& archive, unsigned int version) const {
    MoWindowSettings::save(archive, version);
    archive.save(makeXmlNameValue(u"syncXYZoom", syncXYZoom));
    archive.save(makeXmlNameValue(u"zoomMulFactorByWheel", zoomMulFactorByWheel));
    return true;
}

bool MoCurveEditorWindowSettings::load(MoXmlInputArchive& archive, unsigned int version) {
    MoWindowSettings::load(archive, version);
    archive.load(makeXmlNameValue(u"syncXYZoom", syncXYZoom));
    archive.load(makeXmlNameValue(u"zoomMulFactorByWheel", zoomMulFactorByWheel));
    // Applied after reading, so a stored 0.5 becomes 1 and 300 becomes 256. A missing element
    // leaves the default 1.25, which is already in range.
    zoomMulFactorByWheel = std::clamp(zoomMulFactorByWheel, 1.0f, 256.0f);
    return true;
}

// Unlike the other constructors here that set a size, this one leaves isVisible at the base's
// true.
MoProjectOptionWindowSettings::MoProjectOptionWindowSettings() {
    size.w = 717;
    size.h = 500;
}

MoUserDataEditorWindowSettings::MoUserDataEditorWindowSettings() {
    size = MoRectOf<int>(100, 100, 350, 370);
    isVisible = false;
}

MoPreviewWindowSettings::MoPreviewWindowSettings() {
    size = MoRectOf<int>(120, 120, 320, 240);
    isVisible = false;
}

MoSignalEditorWindowSettings::MoSignalEditorWindowSettings() {
    size = MoRectOf<int>(140, 140, 560, 240);
    isVisible = false;
}

// The value is in ARGB order: alpha 255, red 0, green 0, blue 128, an opaque dark blue.
MoMeshEditorWindowSettings::MoMeshEditorWindowSettings() { bgColor.fromARGB(0xFF000080u); }

bool MoMeshEditorWindowSettings::save(MoXmlOutputArchive& archive, unsigned int version) const {
    MoWindowSettings::save(archive, version);
    archive.save(makeXmlNameValue(u"bgColor", bgColor));
    return true;
}

bool MoMeshEditorWindowSettings::load(MoXmlInputArchive& archive, unsigned int version) {
    MoWindowSettings::load(archive, version);
    archive & makeXmlNameValue(u"bgColor", bgColor);
    return true;
}
