/*
 * Reads and writes small groups of editor preferences as named XML values. Where saving and
 * loading treat the entries alike, one template holds the names and both methods call it, so the
 * two directions cannot drift apart. Entries that need different handling by direction are written
 * out in the methods themselves. Each save and load returns true, so a missing value never shows
 * in the result.
 */
#include "app/settings/MoEditorSettings.h"

#include "app/foundation/MoScopedValue.h"

namespace {

// Record is deduced as a const class when save calls this and as a mutable one when load does; the
// archive type decides whether the same lines write or read.
template <typename Archive, typename Record>
void serializeEffectEditor(Archive& archive, Record& s) {
    archive & makeXmlNameValue(u"debugDraw", s.debugDraw);
    archive & makeXmlNameValue(u"gridDraw", s.gridDraw);
}

template <typename Archive, typename Record>
void serializeFmx(Archive& archive, Record& s) {
    archive & makeXmlNameValue(u"useDX", s.useDX);
    archive & makeXmlNameValue(u"useDXSoftware", s.useDXSoftware);
    archive & makeXmlNameValue(u"useDirect2D", s.useDirect2D);
}

template <typename Archive, typename Record>
void serializeBrush(Archive& archive, Record& s) {
    archive & makeXmlNameValue(u"index", s.index);
    archive & makeXmlNameValue(u"name", s.name);
    archive & makeXmlNameValue(u"radius", s.radius);
    archive & makeXmlNameValue(u"hardness", s.hardness);
}

template <typename Archive, typename Record>
void serializeManualWeight(Archive& archive, Record& s) {
    archive & makeXmlNameValue(u"brushPressure", s.brushPressure);
    archive & makeXmlNameValue(u"paintRepeat", s.paintRepeat);
    archive & makeXmlNameValue(u"paintPower", s.paintPower);
    archive & makeXmlNameValue(u"currentIndex", s.currentIndex);
}

} // namespace

bool MoEffectEditorSettings::save(MoXmlOutputArchive& archive, unsigned int) const {
    serializeEffectEditor(archive, *this);
    return true;
}

bool MoEffectEditorSettings::load(MoXmlInputArchive& archive, unsigned int) {
    serializeEffectEditor(archive, *this);
    return true;
}

bool MoCurveParameterSettings::save(MoXmlOutputArchive& archive, unsigned int) const {
    archive & makeXmlNameValue(u"syncHandles", syncHandles);
    archive & makeXmlNameValue(u"frame", frame);
    return true;
}

bool MoCurveParameterSettings::load(MoXmlInputArchive& archive, unsigned int) {
    archive & makeXmlNameValue(u"syncHandles", syncHandles);
    // Silences the missing-value log for frame alone: syncHandles is read before the guard exists,
    // and the guard ends with the method.
    MoScopedValue<bool> quiet(&archive.logMissingValues, false);
    archive & makeXmlNameValue(u"frame", frame);
    return true;
}

bool MoFmxSettings::save(MoXmlOutputArchive& archive, unsigned int) const {
    serializeFmx(archive, *this);
    return true;
}

bool MoFmxSettings::load(MoXmlInputArchive& archive, unsigned int) {
    serializeFmx(archive, *this);
    return true;
}

bool MoManualWeightOption::BrushParam::save(MoXmlOutputArchive& archive, unsigned int) const {
    serializeBrush(archive, *this);
    return true;
}

bool MoManualWeightOption::BrushParam::load(MoXmlInputArchive& archive, unsigned int) {
    serializeBrush(archive, *this);
    return true;
}

bool MoManualWeightOption::save(MoXmlOutputArchive& archive, unsigned int) const {
    serializeManualWeight(archive, *this);
    // The list needs saveContainer here and loadContainer in load, so it stays outside the shared
    // template.
    archive.saveContainer(makeXmlNameValue(u"brushParams", brushParams));
    return true;
}

bool MoManualWeightOption::load(MoXmlInputArchive& archive, unsigned int) {
    serializeManualWeight(archive, *this);
    archive.loadContainer(makeXmlNameValue(u"brushParams", brushParams));
    return true;
}
