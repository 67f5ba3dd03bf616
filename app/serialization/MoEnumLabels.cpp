/*
 * Gives the display texts of enumeration values from tables indexed by value + 1, where slot 0
 * serves the value -1. The tables start with string ids only; their labels stay empty until
 * initEnumDisplayNames has fetched the texts from the shell host. The enumDisplayName overloads
 * return references into the tables, so filling them again also changes the text behind a
 * reference already handed out.
 */
#include "app/serialization/MoEnumLabels.h"

#include "app/serialization/MoEnumNames.h"
#include "app/foundation/MoShellHost.h"

#include <array>

namespace {

// One table per enumeration: the display ids (nullptr: no label) and the
// labels, both indexed by value + 1.
template <std::size_t N>
struct LabelTable {
    // The pointers refer to string literals, which live as long as the program, so nothing is
    // copied or freed.
    std::array<const char16_t*, N> ids;
    std::array<UnicodeString, N> labels{};

    // In the blend table value 2 is slot 3, "BlendTypeAdd". N is num + 1, so values below -1 and
    // from num on fall outside and give gMoEmptyString instead of an entry.
    const UnicodeString& label(int value) const {
        const int slot = value + 1;
        return slot >= 0 && slot < static_cast<int>(N) ? labels[slot] : gMoEmptyString;
    }
    // Needs a shell host; the caller tests for it. Slots without an id are skipped and keep an
    // empty label, the others are overwritten, so it can run more than once.
    void fill() {
        for (std::size_t i = 0; i < N; ++i)
            if (ids[i]) labels[i] = MoGetShellHost()->StringTable(ids[i]);
    }
};

// The number of ids fixes the table's size, and E has to be named because nothing in the arguments
// tells it.
template <typename E, typename... T>
LabelTable<sizeof...(T)> table(T... ids) {
    // Stops the build when an enumerator is added without its id: three languages need four ids,
    // the extra one being for -1. Only the count is checked, not the order.
    static_assert(sizeof...(T) == static_cast<std::size_t>(E::num) + 1, "label table size");
    // The inner braces fill ids; labels keeps its default of empty strings.
    return {{ids...}};
}

LabelTable<4> localizedLanguageNames =
    table<MoLanguage>(u"Language", u"LanguageJapanese", u"LanguageEnglish", u"LanguageChinese");
// The null id stands in slot 8, so value 7 has no label. It holds the place: without it
// "PartTypeConstraint" and all after it would move down by one value.
LabelTable<15> localizedPartTypeNames = table<MoPartType>(
    u"PartType", u"PartTypeNull", u"PartTypeNormal", u"PartTypeText", u"PartTypeInstance", u"PartTypeBone",
    u"PartTypeParticle", u"PartTypeMesh", nullptr, u"PartTypeConstraint", u"PartTypeMask", u"PartTypeJoint",
    u"PartTypeBonepoint", u"PartTypeTransConstraint", u"PartTypeCamera");
LabelTable<7> localizedBoundsTypeNames =
    table<MoBoundsType>(u"BoundsType", u"BoundsTypeNone", u"BoundsTypeQuad", u"BoundsTypeAabb", u"BoundsTypeCircle",
                        u"BoundsTypeCircleSmin", u"BoundsTypeCircleSmax");
LabelTable<3> localizedInheritTypeNames =
    table<MoInheritType>(u"InheritType", u"InheritTypeParent", u"InheritTypeSelf");
LabelTable<4> localizedTexWrapModeNames =
    table<MoTexWrapMode>(u"TexWrapMode", u"TexWrapModeClamp", u"TexWrapModeRepeat", u"TexWrapModeMirror");
LabelTable<3> localizedTexFilterModeNames =
    table<MoTexFilterMode>(u"TexFilterMode", u"TexFilterModeNearest", u"TexFilterModeLinear");
LabelTable<9> localizedBlendTypeNames =
    table<MoBlendType>(u"BlendType", u"BlendTypeMix", u"BlendTypeMul", u"BlendTypeAdd", u"BlendTypeSub",
                       u"BlendTypeMulAlpha", u"BlendTypeScreen", u"BlendTypeExclusion", u"BlendTypeInvert");
LabelTable<4> localizedSequenceTypeNames =
    table<MoSequenceType>(u"SequenceType", u"SequenceTypeLast", u"SequenceTypeKeep", u"SequenceTypeTop");
// Position alone ties an id to its kind: "AttributeCell" is value 0 and "AttributePosx" value 1. A
// kind put in the middle of the enumeration needs its id at the same place here, or the kinds
// after it show their neighbours' labels.
LabelTable<48> localizedAttributeKindNames = table<MoAttributeKind>(
    u"Attribute", u"AttributeCell", u"AttributePosx", u"AttributePosy", u"AttributePosz", u"AttributeRotx",
    u"AttributeRoty", u"AttributeRotz", u"AttributeSclx", u"AttributeScly", u"AttributeLoSclx", u"AttributeLoScly",
    u"AttributeAlpha", u"AttributeLoAlpha", u"AttributePrio", u"AttributeImageFliph", u"AttributeImageFlipv",
    u"AttributeFliph", u"AttributeFlipv", u"AttributeHide", u"AttributePartsColor", u"AttributeColor",
    u"AttributeShader", u"AttributeVertex", u"AttributePivotx", u"AttributePivoty", u"AttributeAnchorx",
    u"AttributeAnchory", u"AttributeSizex", u"AttributeSizey", u"AttributeUvtx", u"AttributeUvty",
    u"AttributeUvrz", u"AttributeUvsx", u"AttributeUvsy", u"AttributeBoundr", u"AttributeMask", u"AttributeUser",
    u"AttributeSignal", u"AttributeInstance", u"AttributeEffect", u"AttributeDeform", u"AttributeImageOffsetX",
    u"AttributeImageOffsetY", u"AttributeImageOffsetW", u"AttributeImageOffsetH", u"AttributePivotOffsetX",
    u"AttributePivotOffsetY");
LabelTable<3> localizedColorBlendTargetNames =
    table<MoColorBlendTarget>(u"ColorBlendTarget", u"ColorBlendTargetSingle", u"ColorBlendTargetVertex");
LabelTable<7> localizedInterpolationTypeNames = table<MoInterpolationType>(
    u"InterpolationType", u"InterpolationTypeNone", u"InterpolationTypeLinear", u"InterpolationTypeHermite",
    u"InterpolationTypeBezier", u"InterpolationTypeAcceleration", u"InterpolationTypeDeceleration");
LabelTable<3> localizedCoordUnitNames = table<MoCoordUnit>(u"CoordUnit", u"CoordUnitRate", u"CoordUnitPix");
// The ids are keys for the host's StringTable, so they follow its spelling and not the name of the
// enumeration.
LabelTable<3> localizedSortModeNames = table<MoSortMode>(u"PartsSortMode", u"PartsSortModePrio", u"PartsSortModeZ");

} // namespace

// One overload for each enumeration lets the argument's type choose the table. The reference
// points to static storage, so callers may keep it without copying.
const UnicodeString& enumDisplayName(MoLanguage v) { return localizedLanguageNames.label(static_cast<int>(v)); }
const UnicodeString& enumDisplayName(MoPartType v) { return localizedPartTypeNames.label(static_cast<int>(v)); }
const UnicodeString& enumDisplayName(MoBoundsType v) { return localizedBoundsTypeNames.label(static_cast<int>(v)); }
const UnicodeString& enumDisplayName(MoInheritType v) { return localizedInheritTypeNames.label(static_cast<int>(v)); }
const UnicodeString& enumDisplayName(MoTexWrapMode v) { return localizedTexWrapModeNames.label(static_cast<int>(v)); }
const UnicodeString& enumDisplayName(MoTexFilterMode v) {
    return localizedTexFilterModeNames.label(static_cast<int>(v));
}
const UnicodeString& enumDisplayName(MoBlendType v) { return localizedBlendTypeNames.label(static_cast<int>(v)); }
const UnicodeString& enumDisplayName(MoSequenceType v) { return localizedSequenceTypeNames.label(static_cast<int>(v)); }
const UnicodeString& enumDisplayName(MoAttributeKind v) {
    return localizedAttributeKindNames.label(static_cast<int>(v));
}
const UnicodeString& enumDisplayName(MoColorBlendTarget v) {
    return localizedColorBlendTargetNames.label(static_cast<int>(v));
}
const UnicodeString& enumDisplayName(MoInterpolationType v) {
    return localizedInterpolationTypeNames.label(static_cast<int>(v));
}
const UnicodeString& enumDisplayName(MoCoordUnit v) { return localizedCoordUnitNames.label(static_cast<int>(v)); }
const UnicodeString& enumDisplayName(MoSortMode v) { return localizedSortModeNames.label(static_cast<int>(v)); }

// To be called once the shell host is installed and before labels are shown. Without a host it
// leaves the labels as they are, and a later call can still fill them.
void initEnumDisplayNames() {
    if (!MoGetShellHost()) return;
    // Each table needs its own line here; one left out would compile and show empty labels.
    localizedLanguageNames.fill();
    localizedPartTypeNames.fill();
    localizedBoundsTypeNames.fill();
    localizedInheritTypeNames.fill();
    localizedTexWrapModeNames.fill();
    localizedTexFilterModeNames.fill();
    localizedBlendTypeNames.fill();
    localizedSequenceTypeNames.fill();
    localizedAttributeKindNames.fill();
    localizedColorBlendTargetNames.fill();
    localizedInterpolationTypeNames.fill();
    localizedCoordUnitNames.fill();
    localizedSortModeNames.fill();
}
