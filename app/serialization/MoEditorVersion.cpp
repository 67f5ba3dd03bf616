/*
 * Maps each editor version to its file-format versions and additions through a table built at the
 * first lookup. The queries for later additions walk the rows after the given id and merge their
 * lists into a set. The version to save is a separate process-wide value that none of these
 * lookups consult; callers pass the id they mean.
 */
#include "app/serialization/MoEditorVersion.h"

#include "app/foundation/MoAssert.h"

#include <initializer_list>

namespace {

MoEditorVersionId gEditorVersionToSave = MoEditorVersionId::v6_5;

using Kind = MoAttributeKind;
using Type = MoPartType;

// Each list must leave a slot free for its terminator, and the indexing below does not check this:
// at most 15 features, 13 part types and 46 attributes.
MoFileVersionDesc row(const char16_t* label, const char16_t* project, const char16_t* animePack,
                      const char16_t* cellMap, const char16_t* effect, const char16_t* sequencePack,
                      std::initializer_list<const char*> features = {}, std::initializer_list<Type> partTypes = {},
                      std::initializer_list<Kind> attributes = {}) {
    using V = MoVersionNumber;
    MoFileVersionDesc desc{label,
                           V(project, V::ThreePart),
                           V(animePack, V::ThreePart),
                           V(cellMap, V::ThreePart),
                           V(effect, V::ThreePart),
                           V(sequencePack, V::ThreePart)};
    // The arrays start out as zeros, which is not their terminator, so they are filled with it
    // first. The feature list starts as null pointers and needs no filling.
    desc.addedPartTypes.fill(MoFileVersionDesc::EOP);
    desc.addedAttributes.fill(MoFileVersionDesc::EOA);
    int i = 0;
    for (const char* feature : features) desc.addedFeatures[i++] = feature;
    i = 0;
    for (Type type : partTypes) desc.addedPartTypes[i++] = type;
    i = 0;
    for (Kind kind : attributes) desc.addedAttributes[i++] = kind;
    return desc;
}

// The union of one list over the rows after id.
template <typename T, typename List, typename End>
std::set<T> addedAfter(MoEditorVersionId id, List MoFileVersionDesc::*list, End end) {
    // For v6_2, index 2, rows 3 and 4 are read, which gives SHDR and SIGN for the attributes. For
    // v6_5 the loop does not run and the set stays empty; invalid, -1, takes in every row.
    std::set<T> added;
    const int last = static_cast<int>(MoEditorVersionId::num) - 1;
    for (int i = static_cast<int>(id) + 1; i <= last; ++i)
        for (const auto& entry : MoGetFileVersionDesc(static_cast<MoEditorVersionId>(i)).*list) {
            if (entry == end) break;
            added.insert(T(entry));
        }
    return added;
}

} // namespace

MoEditorVersionId MoGetEditorVersionToSave() { return gEditorVersionToSave; }

// Nothing here sets the value back: a caller that switches to an older version for one export has
// to restore the earlier one itself.
void MoSetEditorVersionToSave(MoEditorVersionId id) { gEditorVersionToSave = id; }

const MoFileVersionDesc& MoGetFileVersionDesc(MoEditorVersionId id) {
    // Sequence packs do not exist before v6_4: 0.00.00 marks that.
    static const MoFileVersionDesc table[] = {
        row(u"5.8", u"1.02.02", u"1.02.02", u"1.00.02", u"1.01.00", u"0.00.00"),
        row(u"6.0 ~ 6.1", u"2.00.00", u"2.00.01", u"2.00.00", u"2.00.00", u"0.00.00", {"mask", "mesh", "bone"},
            {Type::armature, Type::mesh, Type::constraint, Type::joint, Type::bonepoint, Type::mask},
            {Kind::LSCX, Kind::LSCY, Kind::LALP, Kind::PCOL, Kind::MASK}),
        row(u"6.2 ~ 6.3", u"2.00.01", u"2.00.03", u"2.00.00", u"2.00.00", u"0.00.00", {}, {}, {Kind::DEFM}),
        row(u"6.4", u"2.00.01", u"2.00.04", u"2.00.00", u"2.00.00", u"2.00.00", {}, {}, {Kind::SHDR, Kind::SIGN}),
        row(u"6.5", u"2.00.02", u"2.00.04", u"2.00.00", u"2.00.00", u"2.00.00"),
    };
    // The id is the row number, so the rows must stand in the order of the enumerators, one for
    // each.
    const int index = static_cast<int>(id);
    if (index >= static_cast<int>(MoEditorVersionId::num)) {
        assertFailed(u"editorVersion < MoEditorVersionId::num");
        return table[static_cast<int>(MoEditorVersionId::num) - 1];
    }
    // A negative id, such as invalid, gives the oldest row without an assertion.
    return table[index < 0 ? 0 : index];
}

std::set<UnicodeString> MoGetAddedFeaturesAfter(MoEditorVersionId id) {
    return addedAfter<UnicodeString>(id, &MoFileVersionDesc::addedFeatures, nullptr);
}

std::set<MoPartType> MoGetAddedPartTypesAfter(MoEditorVersionId id) {
    return addedAfter<MoPartType>(id, &MoFileVersionDesc::addedPartTypes, MoFileVersionDesc::EOP);
}

std::set<MoAttributeKind> MoGetAddedAttributesAfter(MoEditorVersionId id) {
    return addedAfter<MoAttributeKind>(id, &MoFileVersionDesc::addedAttributes, MoFileVersionDesc::EOA);
}
