#include "app/serialization/MoEditorVersion.h"

#include "app/foundation/MoAssert.h"

namespace {

MoEditorVersionId gEditorVersionToSave = MoEditorVersionId::v6_5;

MoFileVersionDesc row(const char16_t* label, const char16_t* project, const char16_t* animePack,
                      const char16_t* cellMap, const char16_t* effect, const char16_t* sequencePack) {
    using V = MoVersionNumber;
    return {label, V(project, V::ThreePart), V(animePack, V::ThreePart), V(cellMap, V::ThreePart),
            V(effect, V::ThreePart), V(sequencePack, V::ThreePart)};
}

} // namespace

MoEditorVersionId MoGetEditorVersionToSave() { return gEditorVersionToSave; }

void MoSetEditorVersionToSave(MoEditorVersionId id) { gEditorVersionToSave = id; }

const MoFileVersionDesc& MoGetFileVersionDesc(MoEditorVersionId id) {
    // Sequence packs do not exist before v6_4: 0.00.00 marks that.
    static const MoFileVersionDesc table[] = {
        row(u"5.8", u"1.02.02", u"1.02.02", u"1.00.02", u"1.01.00", u"0.00.00"),
        row(u"6.0 ~ 6.1", u"2.00.00", u"2.00.01", u"2.00.00", u"2.00.00", u"0.00.00"),
        row(u"6.2 ~ 6.3", u"2.00.01", u"2.00.03", u"2.00.00", u"2.00.00", u"0.00.00"),
        row(u"6.4", u"2.00.01", u"2.00.04", u"2.00.00", u"2.00.00", u"2.00.00"),
        row(u"6.5", u"2.00.02", u"2.00.04", u"2.00.00", u"2.00.00", u"2.00.00"),
    };
    const int index = static_cast<int>(id);
    if (index >= static_cast<int>(MoEditorVersionId::num)) {
        assertFailed(u"editorVersion < MoEditorVersionId::num");
        return table[static_cast<int>(MoEditorVersionId::num) - 1];
    }
    return table[index < 0 ? 0 : index];
}
