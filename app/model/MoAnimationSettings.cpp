/*
 * Reads and writes the settings records of an animation as child elements of the archive's current
 * element. Writing goes name by name, with some children left out for older editor versions.
 * Labels and guidelines are also read name by name, while background images and animation settings
 * are read in two steps: findChildren fills a table of found children, then loadFound takes the
 * entries out by enum index. That works only while each enum and its name table list the same
 * children in the same order.
 */
#include "app/model/MoAnimationSettings.h"

#include "app/foundation/MoScopedValue.h"
#include "app/serialization/MoEditorVersion.h"
#include "app/serialization/MoValueTextForms.h"

#include <algorithm>

namespace {

// Optional items are read without the archive's warning for missing ones.
class QuietReads : public MoScopedValue<bool> {
public:
    // The flag stays off for as long as the object lives, so the enclosing block decides which
    // reads are quiet.
    explicit QuietReads(MoXmlInputArchive& archive) : MoScopedValue<bool>(&archive.logMissingValues, false) {}
};

// The children the settings readers take, as they stand in written settings.
enum BgItem { bgImagePath, bgImageDisp, bgImageOffset, bgImageCanvas, bgImagePivot, bgItemCount };
const char* const kBgItemNames[bgItemCount] = {"imagePath", "imageDisp", "imageOffset", "imageCanvas",
                                               "imagePivot"};
// Same pairing as above: settingsIkDepth is 8 and kSettingsItemNames[8] is "ik_depth". A name
// inserted in just one of the two lists would shift the later entries, and fields would be filled
// from their neighbours' elements.
enum SettingsItem {
    settingsFps, settingsFrameCount, settingsSortMode, settingsCanvasSize, settingsPivot, settingsBgColor,
    settingsGridSize, settingsGridColor, settingsIkDepth, settingsStartFrame, settingsEndFrame, settingsBgSettings,
    settingsOutStartNum, settingsItemCount
};
const char* const kSettingsItemNames[settingsItemCount] = {
    "fps", "frameCount", "sortMode", "canvasSize", "pivot", "bgColor", "gridSize", "gridColor", "ik_depth",
    "startFrame", "endFrame", "bgSettings", "outStartNum"};

} // namespace

bool MoLabel::save(MoXmlOutputArchive& archive, unsigned int) const {
    // The method is const while the name-value pairs are built on modifiable objects, so copies
    // are handed over; the larger records below cast const away instead.
    UnicodeString n = name;
    std::int32_t t = time;
    archive & makeXmlNameValue(u"name", n);
    archive & makeXmlNameValue(u"time", t);
    return true;
}

bool MoLabel::load(MoXmlInputArchive& archive, unsigned int) {
    archive & makeXmlNameValue(u"name", name);
    archive & makeXmlNameValue(u"time", time);
    return true;
}

bool MoGuidelineParam::save(MoXmlOutputArchive& archive, unsigned int) const {
    auto& self = const_cast<MoGuidelineParam&>(*this);
    archive & makeXmlNameValue(u"lineType", self.lineType);
    archive & makeXmlNameValue(u"dispType", self.dispType);
    archive & makeXmlNameValue(u"position", self.position);
    archive & makeXmlNameValue(u"color", self.color);
    return true;
}

bool MoGuidelineParam::load(MoXmlInputArchive& archive, unsigned int) {
    archive & makeXmlNameValue(u"lineType", lineType);
    archive & makeXmlNameValue(u"dispType", dispType);
    archive & makeXmlNameValue(u"position", position);
    // The colour is optional: without the element the guideline keeps the colour it has, which is
    // 128, 128, 128, 255 for a new one.
    if (archive.existsNode(u"color")) archive & makeXmlNameValue(u"color", color);
    return true;
}

bool MoBgImageSettings::save(MoXmlOutputArchive& archive, unsigned int) const {
    auto& self = const_cast<MoBgImageSettings&>(*this);
    archive & makeXmlNameValue(u"imagePath", self.imagePath);
    archive & makeXmlNameValue(u"imageDisp", self.imageDisp);
    archive & makeXmlNameValue(u"imageOffset", self.imageOffset);
    archive & makeXmlNameValue(u"imageCanvas", self.imageCanvas);
    archive & makeXmlNameValue(u"imagePivot", self.imagePivot);
    return true;
}

// Every animation reads its settings and their two background images: the
// children are found in one walk over the element instead of a search per
// name.
bool MoBgImageSettings::load(MoXmlInputArchive& archive, unsigned int) {
    MoXmlFoundChild found[bgItemCount];
    archive.findChildren(kBgItemNames, found);
    return loadFound(archive, found);
}

// Expects one entry for each BgItem, filled by findChildren on this same archive. The results of
// the single reads are not passed on, so the method returns true whatever was found.
bool MoBgImageSettings::loadFound(MoXmlInputArchive& archive, const MoXmlFoundChild* found) {
    // Built on the first call and kept, so loading many records does not construct the same names
    // again.
    static const UnicodeString kImagePath(u"imagePath"), kImageDisp(u"imageDisp");
    archive.loadFound(found[bgImagePath], kImagePath, imagePath);
    archive.loadFound(found[bgImageDisp], kImageDisp, imageDisp);
    archive.loadFoundObject(found[bgImageOffset], imageOffset);
    archive.loadFoundObject(found[bgImageCanvas], imageCanvas);
    archive.loadFoundObject(found[bgImagePivot], imagePivot);
    return true;
}

bool MoAnimationSettings::saveToArchive(MoXmlOutputArchive& archive, unsigned int) const {
    auto& self = const_cast<MoAnimationSettings&>(*this);
    const MoEditorVersionId v = MoGetEditorVersionToSave();
    archive & makeXmlNameValue(u"fps", self.fps);
    archive & makeXmlNameValue(u"frameCount", self.frameCount);
    // Written by its name and not its number, which is why loadFound turns text back into the
    // enum.
    MoSortMode mode = sortMode;
    serializeEnumByName(archive, u"sortMode", &mode, false);
    archive & makeXmlNameValue(u"canvasSize", self.canvasSize);
    archive & makeXmlNameValue(u"pivot", self.pivot);
    archive & makeXmlNameValue(u"bgColor", self.bgColor);
    archive & makeXmlNameValue(u"gridSize", self.gridSize);
    archive & makeXmlNameValue(u"gridColor", self.gridColor);
    // Older versions get neither the play range nor ik_depth. When such a file is read back,
    // loadFound works out endFrame from frameCount and leaves startFrame and ik_depth at their
    // current values.
    if (v >= MoEditorVersionId::v6_0) {
        archive & makeXmlNameValue(u"ik_depth", self.ik_depth);
        archive & makeXmlNameValue(u"startFrame", self.startFrame);
        archive & makeXmlNameValue(u"endFrame", self.endFrame);
    }
    // The first element stands for the whole array; the 2 must match the declared size of
    // bgSettings and the count used when loading.
    if (v >= MoEditorVersionId::v6_2) archive.saveArray(makeXmlNameValue(u"bgSettings", self.bgSettings[0]), 2);
    archive & makeXmlNameValue(u"outStartNum", self.outStartNum);
    return true;
}

bool MoAnimationSettings::loadFromArchive(MoXmlInputArchive& archive, unsigned int) {
    MoXmlFoundChild found[settingsItemCount];
    archive.findChildren(kSettingsItemNames, found);
    return loadFound(archive, found);
}

// Fields without a child are meant to keep their current value, so the record's earlier content
// matters: for an animation that can be the project's defaults. frameCount has to be read before
// endFrame, which may be derived from it.
bool MoAnimationSettings::loadFound(MoXmlInputArchive& archive, const MoXmlFoundChild* found) {
    static const UnicodeString kFps(u"fps"), kFrameCount(u"frameCount"), kSortMode(u"sortMode"),
        kGridSize(u"gridSize"), kIkDepth(u"ik_depth"), kStartFrame(u"startFrame"), kEndFrame(u"endFrame"), kOutStartNum(u"outStartNum");
    archive.loadFound(found[settingsFps], kFps, fps);
    archive.loadFound(found[settingsFrameCount], kFrameCount, frameCount);
    {
        // This block ends the quiet reading early, so canvasSize and the items after it are read
        // with the archive's own warning setting again. sortMode is touched only if text was
        // found.
        QuietReads quiet(archive);
        const char* mode = nullptr;
        if (archive.readFoundText(found[settingsSortMode], kSortMode, mode)) nameToEnumUtf8(&sortMode, mode);
    }
    archive.loadFoundObject(found[settingsCanvasSize], canvasSize);
    archive.loadFoundObject(found[settingsPivot], pivot);
    archive.loadFoundObject(found[settingsBgColor], bgColor);
    archive.loadFound(found[settingsGridSize], kGridSize, gridSize);
    archive.loadFoundObject(found[settingsGridColor], gridColor);
    // From here to the end of the method the items may be missing without a warning.
    QuietReads quiet(archive);
    archive.loadFound(found[settingsIkDepth], kIkDepth, ik_depth);
    archive.loadFound(found[settingsStartFrame], kStartFrame, startFrame);
    // Frames count from 0 and endFrame is inclusive, so the fallback is the last frame: a
    // frameCount of 60 gives 59. Otherwise the old endFrame would stay, 10 in a new record, and
    // cut the play range short.
    if (!archive.loadFound(found[settingsEndFrame], kEndFrame, endFrame)) endFrame = frameCount - 1;
    archive.loadFoundArray(found[settingsBgSettings], bgSettings, 2);
    archive.loadFound(found[settingsOutStartNum], kOutStartNum, outStartNum);
    return true;
}
