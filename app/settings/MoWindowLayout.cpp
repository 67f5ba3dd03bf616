/*
 * Writes and reads a window layout through one shared field list, so that both directions agree on
 * element names and order. save and load only choose the archive type and forward to serialize,
 * which hands each window record and splitter to the archive in turn. A field missing from that
 * list, as swsManualWeight is, keeps its in-memory value across a load.
 */
#include "app/settings/MoWindowLayout.h"

template <typename Archive>
bool MoWindowLayout::serialize(Archive& archive, unsigned int, bool) {
    // The string is the element name in stored files. Changing one makes existing files miss that
    // element, and the field then silently keeps its previous value.
    archive & makeXmlNameValue(u"name", name);
    archive & makeXmlNameValue(u"swsMainForm", swsMainForm);
    archive & makeXmlNameValue(u"swsSourceList", swsSourceList);
    archive & makeXmlNameValue(u"swsObjectList", swsObjectList);
    archive & makeXmlNameValue(u"swsSourceObject", swsSourceObject);
    archive & makeXmlNameValue(u"swsFrameControl", swsFrameControl);
    archive & makeXmlNameValue(u"swsLayout", swsLayout);
    archive & makeXmlNameValue(u"swsLayoutInfo", swsLayoutInfo);
    archive & makeXmlNameValue(u"swsAttribute", swsAttribute);
    archive & makeXmlNameValue(u"swsCurveEditor", swsCurveEditor);
    archive & makeXmlNameValue(u"swsEffectEditor", swsEffectEditor);
    archive & makeXmlNameValue(u"swsUserDataEditor", swsUserDataEditor);
    archive & makeXmlNameValue(u"swsCellSelector", swsCellSelector);
    archive & makeXmlNameValue(u"swsProjectOption", swsProjectOption);
    archive & makeXmlNameValue(u"swsMeshEditor", swsMeshEditor);
    archive & makeXmlNameValue(u"swsSignalEditor", swsSignalEditor);
    archive & makeXmlNameValue(u"swsPreview", swsPreview);
    // The timeline's splitter leads in the file although it is declared last.
    archive & makeXmlNameValue(u"FrameControlSplitter", FrameControlSplitter);
    archive & makeXmlNameValue(u"LeftPanelSplitter", LeftPanelSplitter);
    archive & makeXmlNameValue(u"CenterTopPanelSplitter", CenterTopPanelSplitter);
    archive & makeXmlNameValue(u"RightPanelSplitter", RightPanelSplitter);
    archive & makeXmlNameValue(u"CenterTopLayoutSplitter", CenterTopLayoutSplitter);
    archive & makeXmlNameValue(u"LeftLayoutSplitter", LeftLayoutSplitter);
    archive & makeXmlNameValue(u"RightLayoutSplitter", RightLayoutSplitter);
    return true;
}

bool MoWindowLayout::save(MoXmlOutputArchive& archive, unsigned int version) const {
    // The shared template takes the fields as non-const because loading assigns them; with an
    // output archive they are only read, so the cast changes nothing in the layout.
    return const_cast<MoWindowLayout*>(this)->serialize(archive, version, true);
}

bool MoWindowLayout::load(MoXmlInputArchive& archive, unsigned int version) {
    return serialize(archive, version, false);
}
