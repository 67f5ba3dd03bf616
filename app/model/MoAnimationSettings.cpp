#include "app/model/MoAnimationSettings.h"

#include "app/foundation/MoScopedValue.h"
#include "app/serialization/MoEditorVersion.h"
#include "app/serialization/MoValueTextForms.h"

namespace {

// Optional items are read without the archive's warning for missing ones.
class QuietReads : public MoScopedValue<bool> {
public:
    explicit QuietReads(MoXmlInputArchive& archive) : MoScopedValue<bool>(&archive.logMissingValues, false) {}
};

} // namespace

bool MoLabel::save(MoXmlOutputArchive& archive, unsigned int) const {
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

bool MoBgImageSettings::load(MoXmlInputArchive& archive, unsigned int) {
    archive & makeXmlNameValue(u"imagePath", imagePath);
    archive & makeXmlNameValue(u"imageDisp", imageDisp);
    archive & makeXmlNameValue(u"imageOffset", imageOffset);
    archive & makeXmlNameValue(u"imageCanvas", imageCanvas);
    archive & makeXmlNameValue(u"imagePivot", imagePivot);
    return true;
}

bool MoAnimationSettings::saveToArchive(MoXmlOutputArchive& archive, unsigned int) const {
    auto& self = const_cast<MoAnimationSettings&>(*this);
    const MoEditorVersionId v = MoGetEditorVersionToSave();
    archive & makeXmlNameValue(u"fps", self.fps);
    archive & makeXmlNameValue(u"frameCount", self.frameCount);
    MoSortMode mode = sortMode;
    serializeEnumByName(archive, u"sortMode", &mode, false);
    archive & makeXmlNameValue(u"canvasSize", self.canvasSize);
    archive & makeXmlNameValue(u"pivot", self.pivot);
    archive & makeXmlNameValue(u"bgColor", self.bgColor);
    archive & makeXmlNameValue(u"gridSize", self.gridSize);
    archive & makeXmlNameValue(u"gridColor", self.gridColor);
    if (v >= MoEditorVersionId::v6_0) {
        archive & makeXmlNameValue(u"ik_depth", self.ik_depth);
        archive & makeXmlNameValue(u"startFrame", self.startFrame);
        archive & makeXmlNameValue(u"endFrame", self.endFrame);
    }
    if (v >= MoEditorVersionId::v6_2) archive.saveArray(makeXmlNameValue(u"bgSettings", self.bgSettings[0]), 2);
    archive & makeXmlNameValue(u"outStartNum", self.outStartNum);
    return true;
}

bool MoAnimationSettings::loadFromArchive(MoXmlInputArchive& archive, unsigned int) {
    archive & makeXmlNameValue(u"fps", fps);
    archive & makeXmlNameValue(u"frameCount", frameCount);
    {
        QuietReads quiet(archive);
        serializeEnumByName(archive, u"sortMode", &sortMode, false);
    }
    archive & makeXmlNameValue(u"canvasSize", canvasSize);
    archive & makeXmlNameValue(u"pivot", pivot);
    archive & makeXmlNameValue(u"bgColor", bgColor);
    archive & makeXmlNameValue(u"gridSize", gridSize);
    archive & makeXmlNameValue(u"gridColor", gridColor);
    QuietReads quiet(archive);
    archive & makeXmlNameValue(u"ik_depth", ik_depth);
    archive & makeXmlNameValue(u"startFrame", startFrame);
    if (!(archive & makeXmlNameValue(u"endFrame", endFrame))) endFrame = frameCount - 1;
    archive.loadArray(makeXmlNameValue(u"bgSettings", bgSettings[0]), 2);
    archive & makeXmlNameValue(u"outStartNum", outStartNum);
    return true;
}
