/*
 * Builds, copies, names, writes and reads one node of the part tree. A part may stand alone or
 * belong to a model; renaming and detaching go through ownerModel when it is set, since the model
 * keeps the name index. Saving writes each setting as a child element, partly depending on the
 * part type and on the editor version aimed at. Loading finds the children in one walk, keeps them
 * in an array indexed by PartItem, and then reads them in an order where the type comes before
 * everything that depends on it. The inherit rates link the two directions: the writer leaves out
 * what the reader fills in by itself.
 */
#include "app/model/MoPart.h"

#include "app/model/MoColorLabel.h"
#include "app/foundation/MoScopedValue.h"
#include "app/serialization/MoEditorVersion.h"
#include "app/foundation/MoLog.h"
#include "app/model/MoAnime.h"
#include "app/model/MoAnimePack.h"
#include "app/model/MoAttributeTraits.h"
#include "app/model/MoModel.h"
#include "app/foundation/MoMath.h"
#include "app/serialization/MoValueTextForms.h"

#include <array>
#include <cstring>

// Set by save and loadFound through a MoScopedValue for as long as they run. There is one for the
// whole program, so it names one part at a time.
MoPart* MoPart::currentSerializing = nullptr;

namespace {

constexpr int kPartTypeCount = static_cast<int>(MoPartType::num);

const std::array<MoPartTypeTraits, kPartTypeCount>& partTypeTraitsTable() {
    // Built on the first call and then shared; callers get a reference to it, so it must not be
    // rebuilt.
    static const std::array<MoPartTypeTraits, kPartTypeCount> table = [] {
        // The braces start every record with both flags false. Types without a set line below,
        // such as instance or armature, keep that.
        std::array<MoPartTypeTraits, kPartTypeCount> t{};
        auto set = [&t](MoPartType type, bool alphaBlendEditable, bool typeChangeable) {
            t[static_cast<int>(type)] = {alphaBlendEditable, typeChangeable};
        };
        set(MoPartType::null, false, true);
        set(MoPartType::normal, true, true);
        set(MoPartType::mesh, true, true);
        set(MoPartType::mask, false, true);
        return t;
    }();
    return table;
}

// Kinds whose rate a new part does not inherit.
bool isFlagKind(MoAttributeKind kind) {
    // A new part gets 0.0 for these kinds and 1.0 for the others, see fillDefaultRates.
    switch (kind) {
    case MoAttributeKind::IFLH: case MoAttributeKind::IFLV: case MoAttributeKind::FLPH: case MoAttributeKind::FLPV:
    case MoAttributeKind::HIDE: return true;
    default: return false;
    }
}

// The one source of the default rates: the constructor fills a part from it and
// modifiedInheritance compares against it, so a change here reaches both. The array must hold
// kInheritRateCount floats.
void fillDefaultRates(float* rates) {
    for (int k = 0; k < MoPart::kInheritRateCount; ++k)
        rates[k] = isFlagKind(static_cast<MoAttributeKind>(k)) ? 0.0f : 1.0f;
}

// Enums go into the document by name, so changing an enumerator's written name changes the format,
// while renumbering it does not. The value is taken by copy, which gives the serializer an address
// without touching the const part.
template <typename E>
bool saveEnum(MoXmlOutputArchive& archive, const UnicodeString& name, E value) {
    return serializeEnumByName(archive, name, &value, false);
}

UnicodeString line(const UnicodeString& label, const UnicodeString& value) { return label + value + u" \n"; }

// Parts without an image of their own take no bounds but a circle; a stored
// other kind is dropped with a warning, and the pack reads as changed.
MoBoundsType readableBoundsType(MoPartType type, MoBoundsType boundsType, const UnicodeString& name) {
    const bool boundsless = type == MoPartType::null || type == MoPartType::instance || type == MoPartType::effect;
    if (!boundsless || boundsType == MoBoundsType::none || boundsType == MoBoundsType::circle) return boundsType;
    // Null when no pack is being read; the warning then carries an empty path and nothing is
    // marked as changed.
    MoAnimePack* pack = MoAnimePack::currentSerializing;
    MoLogId_(MoLogLevel::warning, u"InvalidBoundsTypeForParts",
             {pack ? pack->path : UnicodeString(), name, enumToName(type), enumToName(boundsType)});
    if (pack) pack->setModifiedOnLoad();
    return MoBoundsType::none;
}

// The children a part reader takes, as they stand in a written part.
enum PartItem {
    // The values index both kPartItemNames and the array of found children, so an entry has to be
    // added at the same place in the enum and in the name list.
    partName, partTags, partArrayIndex, partParentIndex, partType, partBoundsType, partInheritType,
    partMeshWeightCalcType, partMeshWeightRootStrong, partMeshWeightType, partMeshWeightStrong, partInheritRates,
    partOlderInheritRates, partRefAnimePack, partRefAnime, partRefEffectName, partAlphaBlendType, partShow,
    partLocked, partExpandAttribute, partExpandChildren, partColorLabel, partRefCellTag, partBoneLength,
    partBonePosition, partBoneRotation, partIKDepth, partIKRotationArrow, partMaskInfluence, partPartNameColor,
    partItemCount
};
// These are the tags as documents hold them, odd spellings included; correcting one would make
// existing documents lose that element. A name too few compiles and leaves a null pointer at the
// end, so compare the list with the enum after a change.
const char* const kPartItemNames[partItemCount] = {
    "name", "tags", "arrayIndex", "parentIndex", "type", "boundsType", "inheritType", "meshWeightCalcType",
    "meshWeightRootStrong", "meshWeightType", "meshWeightStrong", "ineheritRates", "ineheriteRates",
    "refAnimePack", "refAnime", "refEffectName", "alphaBlendType", "show", "locked", "expandAttribute",
    "expandChildren", "colorLabel", "refCellTag", "boneLength", "bonePosition", "boneRotation", "IKDepth",
    "IKRotationArrow", "maskInfluence", "partNameColor"};

} // namespace

bool MoPart::loadInheritRates(MoXmlInputArchive& archive, const UnicodeString& elementName, float* rates) {
    return loadFoundInheritRates(archive, archive.findChild(elementName), rates);
}

bool MoPart::loadFoundInheritRates(MoXmlInputArchive& archive, MoXmlFoundChild element, float* rates) {
    // Makes the child the current node and returns the node to go back to. The early return comes
    // before any rate is touched, which lets loadFound try a second element name and otherwise
    // keep the rates it had.
    const auto previous = archive.enterFound(element);
    if (!previous) return false;
    // save leaves out rates of exactly 1.0, so absence has to mean 1.0. Without this reset a flag
    // kind saved as 1.0 would come back with the constructor's 0.0.
    for (int k = 0; k < kInheritRateCount; ++k) rates[k] = 1.0f;
    for (MoXmlFoundChild child = archive.firstChildNode(); child; child = archive.nextChildNode(child)) {
        // Text and comment nodes have no name; every named child is an element.
        // A name decodes to an empty text, or one starting with '#', exactly
        // when its bytes are empty or start with '#'.
        const char* tag = MoXmlInputArchive::foundName(child);
        if (tag[0] == 0 || tag[0] == '#') continue;
        MoAttributeKind kind;
        fromUtf8Tag(&kind, tag);
        const int k = static_cast<int>(kind);
        // A tag that gives no kind within the array is skipped, so an unknown element cannot write
        // past the rates.
        if (k < 0 || k >= kInheritRateCount) continue;
        // Read into a copy, so that a child whose value cannot be read leaves the rate at 1.0. If
        // a kind comes twice, the later readable child wins.
        float rate = rates[k];
        if (archive.loadFound(child, gMoEmptyString, rate)) rates[k] = rate;
    }
    // Every path after enterFound succeeded has to reach this line, or the archive would go on
    // reading inside the rates element.
    archive.popNode(previous);
    return true;
}


const MoPartTypeTraits& MoGetPartTypeTraits(MoPartType type) {
    static const MoPartTypeTraits none;
    const int t = static_cast<int>(type);
    // Both ends are checked because the value may have been cast from a number outside the enum.
    return t < 0 || t >= kPartTypeCount ? none : partTypeTraitsTable()[t];
}

MoPart::MoPart() {
    classId = MoClassId::part;
    // inheritRates is the one setting without an initializer in the class, so it holds garbage
    // until this call.
    setDefaultInheritRates();
}

MoPart::MoPart(const MoPart& other) : MoTreeNode(other) {
    // Assignment does not cover the class id, so it is copied here. The rates are uninitialized
    // until the assignment below fills them.
    classId = other.classId;
    *this = other;
}

MoPart& MoPart::operator=(const MoPart& other) {
    // Also keeps memcpy in copySettings from running on one and the same array, which the standard
    // does not allow.
    if (this != &other) {
        name = other.name;
        copySettings(other);
    }
    return *this;
}

// Copies field by field, and clone relies on it: a setting added to the class but not here is lost
// in copies. Left out are jumpPart, boneHandleOffset and the effect seed fields, besides the model
// and the indices.
void MoPart::copySettings(const MoPart& other) {
    type = other.type;
    boundsType = other.boundsType;
    inheritType = other.inheritType;
    std::memcpy(inheritRates, other.inheritRates, sizeof inheritRates);
    alphaBlendType = other.alphaBlendType;
    wrapMode = other.wrapMode;
    filterMode = other.filterMode;
    text = other.text;
    refAnimePack = other.refAnimePack;
    refAnime = other.refAnime;
    refEffectName = other.refEffectName;
    show = other.show;
    locked = other.locked;
    expandAttribute = other.expandAttribute;
    expandChildren = other.expandChildren;
    colorLabel = other.colorLabel;
    partNameColor = other.partNameColor;
    refCellTag = other.refCellTag;
    maskInfluence = other.maskInfluence;
    boneLength = other.boneLength;
    bonePosition = other.bonePosition;
    boneRotation = other.boneRotation;
    IKDepth = other.IKDepth;
    IKRotationArrow = other.IKRotationArrow;
    boneIndex = other.boneIndex;
    meshWeightType = other.meshWeightType;
    meshWeightStrong = other.meshWeightStrong;
    meshBind = other.meshBind;
    // Both parts now point to the same animation; neither owns it.
    referencedAnime = other.referencedAnime;
}

// The call below runs MoPart's own detachFromModel even for a subclass, whose part is already
// destroyed by then. Both options are set because the part animations hold a plain pointer to this
// part and must not outlive it.
MoPart::~MoPart() {
    MoPartDetachOptions options;
    options.deletePartAnimes = true;
    options.removePartAnimes = true;
    detachFromModel(options);
}

void MoPart::setDefaultInheritRates() { fillDefaultRates(inheritRates); }

bool MoPart::visitTree(MoPart* part, const std::function<bool(MoPart*)>& visitor) {
    if (!part || !visitor(part)) return false;
    // The result of a child's visit is ignored, so a false there prunes that branch and its
    // siblings are still visited. The next link is read after the visit: a visitor must not delete
    // or unlink the part it is given.
    for (MoTreeNode* child = part->firstChild; child; child = child->next)
        visitTree(static_cast<MoPart*>(child), visitor);
    return true;
}

bool MoPart::setName(const UnicodeString& newName, UnicodeString* message) {
    // Only the model can see a clash and keep its index in step. A part without a model takes any
    // name, and message stays untouched.
    if (ownerModel) return ownerModel->renamePart(this, newName, message);
    name = newName;
    return true;
}

MoTreeNode* MoPart::find(const UnicodeString& nodeName) { return MoTreeNode::find(nodeName); }

// The source must really be a MoPart, as the cast is not checked. The caller owns the new part;
// the object clone is called on plays no role.
MoTreeNode* MoPart::clone(const MoTreeNode* source) { return new MoPart(*static_cast<const MoPart*>(source)); }

// The links are typed as MoTreeNode; the casts here and below hold only while nothing but parts is
// put into this tree.
MoPart* MoPart::parentPart() const { return static_cast<MoPart*>(parent); }
MoPart* MoPart::prevPart(bool deep) const { return static_cast<MoPart*>(prevNode(deep)); }
MoPart* MoPart::nextPart(bool deep) const { return static_cast<MoPart*>(nextNode(deep)); }

// Returns the part itself when nothing follows it.
MoPart* MoPart::lastSiblingPart() const {
    const MoTreeNode* node = this;
    while (node->next) node = node->next;
    return static_cast<MoPart*>(const_cast<MoTreeNode*>(node));
}

// In a model only rootPart counts. Outside one, any part without a parent is the root of its own
// tree.
bool MoPart::isRoot() const { return ownerModel ? ownerModel->rootPart == this : parent == nullptr; }

bool MoPart::inherits(MoAttributeKind kind, bool stopAtRoot) const {
    const int k = static_cast<int>(kind);
    // A kind outside the rate array counts as not inherited, here and at every step up the chain.
    const bool own = k >= 0 && k < kInheritRateCount && inheritRates[k] != 0.0f;
    const MoPart* up = parentPart();
    if (!up || inheritType == MoInheritType::self) return own;
    if (stopAtRoot && up->isRoot()) return own;
    // The part's own rate is not consulted on this path. A part set to follow its parent with a
    // rate of 0.0 still answers true if the parent is set to self and has 1.0.
    return up->inherits(kind, stopAtRoot);
}

bool MoPart::modifiedInheritance() const {
    // The expected type depends on the place in the tree: self without a parent, parent below one.
    // Only a part that has the expected type gets its rates compared.
    if (!parent && inheritType != MoInheritType::self) return true;
    if (parent && inheritType != MoInheritType::parent) return true;
    float defaults[kInheritRateCount];
    fillDefaultRates(defaults);
    // Compares bytes, so the two arrays must both come from plain float assignments; a rate of 0.5
    // for one kind is enough to give true.
    return std::memcmp(defaults, inheritRates, sizeof defaults) != 0;
}

void MoPart::setRefAnime_(MoAnime* anime) {
    referencedAnime = anime;
    // Null drops the pointer only: the two names stay, and save then writes them. With an
    // animation that has no pack the pack name becomes empty.
    if (!anime) return;
    refAnimePack = anime->animePack ? anime->animePack->name : UnicodeString();
    refAnime = anime->name;
}

void MoPart::detachFromModel(const MoPartDetachOptions& options) {
    if (!ownerModel) return;
    // The animations are searched through the model's pack, so this has to come before the part
    // leaves the model below.
    if (MoAnimePack* pack = ownerModel->ownerPack; pack && options.removePartAnimes) {
        for (const auto& [animeName, anime] : pack->animes_) {
            // Every animation of the pack is asked, and null means it had nothing for this part.
            // With deletion asked for, the pointer serves for that test only; otherwise it is
            // handed on through removedPartAnimes, and its receiver has to look after it.
            MoPartAnime* taken = anime->removePartAnime(this, options.deletePartAnimes);
            if (taken && !options.deletePartAnimes && options.removedPartAnimes)
                options.removedPartAnimes->push_back(taken);
        }
    }
    ownerModel->unregisterPart(this);
}

UnicodeString MoPart::ToString() const {
    UnicodeString s = MoTreeNode::ToString();
    s += line(u"type: ", enumToName(type));
    s += line(u"boundsType: ", enumToName(boundsType));
    s += line(u"inheritType: ", enumToName(inheritType));
    s += line(u"show: ", show ? u"true" : u"false");
    switch (type) {
    case MoPartType::normal:
        s += line(u"alphaBlendType: ", enumToName(alphaBlendType));
        s += line(u"wrapMode: ", enumToName(wrapMode));
        break;
    case MoPartType::text: s += line(u"text: ", text); break;
    case MoPartType::instance:
        s += referencedAnime ? line(u"anime->name: ", referencedAnime->name) : UnicodeString(u"anime: NONE");
        break;
    default: break;
    }
    return s;
}

bool MoPart::save(MoXmlOutputArchive& archive, unsigned int version) const {
    MoScopedValue<MoPart*> serializing(&currentSerializing, const_cast<MoPart*>(this));
    MoProjectItem::save(archive, version);
    // The archive works on local copies here and below, so that a const part can be written
    // through it.
    std::int32_t index = arrayIndex, parentIdx = parentIndex;
    archive & makeXmlNameValue(u"arrayIndex", index);
    archive & makeXmlNameValue(u"parentIndex", parentIdx);
    saveEnum(archive, u"type", type);
    saveEnum(archive, u"boundsType", boundsType);
    saveEnum(archive, u"inheritType", inheritType);
    // Only the newer pair of names is written; loadFound also knows an older pair.
    if (type == MoPartType::mesh) {
        std::int32_t weightType = meshWeightType, weightStrong = meshWeightStrong;
        archive & makeXmlNameValue(u"meshWeightType", weightType);
        archive & makeXmlNameValue(u"meshWeightStrong", weightStrong);
    }
    {
        // Every rate the reader would not take as 1.0, the flag kinds'
        // 0.0 too: left out, they would come back inherited.
        const auto previous = archive.enterElement(u"ineheritRates");
        // The element is there even when every rate is 1.0 and it stays empty. The reader then
        // takes it as all 1.0 and does not look for the older spelling.
        for (int k = 0; k < kInheritRateCount; ++k) {
            float rate = inheritRates[k];
            if (rate == 1.0f) continue;
            archive & makeXmlNameValue(toString(static_cast<MoAttributeKind>(k)), rate);
        }
        // Back to the part's element, or the elements that follow would land inside the rates.
        archive.popNode(previous);
    }
    if (type == MoPartType::instance) {
        UnicodeString pack = refAnimePack, anime = refAnime;
        // The animation or its pack may have been renamed since the names were stored, so the live
        // object wins. Without one the stored names are written back and an unresolved reference
        // survives saving.
        if (referencedAnime) {
            pack = referencedAnime->animePack ? referencedAnime->animePack->name : UnicodeString();
            anime = referencedAnime->name;
        }
        archive & makeXmlNameValue(u"refAnimePack", pack);
        archive & makeXmlNameValue(u"refAnime", anime);
    }
    if (type == MoPartType::effect) {
        UnicodeString effect = refEffectName;
        archive & makeXmlNameValue(u"refEffectName", effect);
    }
    saveEnum(archive, u"alphaBlendType", alphaBlendType);
    bool flags[] = {show, locked, expandAttribute, expandChildren};
    archive & makeXmlNameValue(u"show", flags[0]);
    archive & makeXmlNameValue(u"locked", flags[1]);
    archive & makeXmlNameValue(u"expandAttribute", flags[2]);
    archive & makeXmlNameValue(u"expandChildren", flags[3]);
    if (hasColorLabel()) {
        UnicodeString labelName = MoColorLabelNameFromValue(colorLabel);
        // A label colour that has a name is stored by that name, another one as a colour in an
        // element of the same tag. loadFound tells the two apart by trying the name first.
        if (!labelName.IsEmpty()) {
            archive & makeXmlNameValue(u"colorLabel", labelName);
        } else {
            MoRgba<unsigned char> color;
            color.fromARGB(colorLabel);
            archive & makeXmlNameValue(u"colorLabel", color);
        }
    }
    const MoEditorVersionId target = MoGetEditorVersionToSave();
    // Elements from here on are written only for v6_0 and later targets. Saving for an earlier one
    // drops them, and loading such a document falls back on defaults.
    if (target >= MoEditorVersionId::v6_0) {
        UnicodeString cellTag = refCellTag;
        archive & makeXmlNameValue(u"refCellTag", cellTag);
        if (type == MoPartType::armature) {
            // From v6_5 on the length keeps its fraction. Below that a length that converts to 0
            // or less is written as 1. Either form is read back into the same float.
            if (target >= MoEditorVersionId::v6_5) {
                float length = boneLength;
                archive & makeXmlNameValue(u"boneLength", length);
            } else {
                // Older editors read a whole number of at least 1.
                std::int32_t length = std::max(1, ln::Math::DoubleToInt(boneLength));
                archive & makeXmlNameValue(u"boneLength", length);
            }
            MoVector2 position = bonePosition;
            float rotation = boneRotation;
            archive & makeXmlNameValue(u"bonePosition", position);
            archive & makeXmlNameValue(u"boneRotation", rotation);
        }
        if (type == MoPartType::constraint) {
            std::int32_t depth = IKDepth;
            archive & makeXmlNameValue(u"IKDepth", depth);
            saveEnum(archive, u"IKRotationArrow", IKRotationArrow);
        }
        bool influence = maskInfluence;
        archive & makeXmlNameValue(u"maskInfluence", influence);
        // Opaque white stands for no colour and is left out; the reader puts the same white back
        // when the element is missing.
        if (hasPartNameColor()) {
            MoRgba<unsigned char> color = partNameColor;
            archive & makeXmlNameValue(u"partNameColor", color);
        }
    }
    return true;
}

bool MoPart::load(MoXmlInputArchive& archive, unsigned int) {
    MoXmlFoundChild found[partItemCount];
    // Fills one slot per PartItem in a single walk; loadFound can then read in any order without
    // searching again.
    archive.findChildren(kPartItemNames, found);
    return loadFound(archive, found);
}

bool MoPart::loadFound(MoXmlInputArchive& archive, const MoXmlFoundChild* found) {
    MoScopedValue<MoPart*> serializing(&currentSerializing, this);
    MoProjectItem::loadFound(archive, found[partName], found[partTags]);
    // The same tags as UnicodeString, made once for all parts, since the archive's read calls want
    // that form.
    static const auto kNames = [] {
        std::array<UnicodeString, partItemCount> names;
        for (int i = 0; i < partItemCount; ++i) names[i] = UnicodeString::FromUtf8(kPartItemNames[i]);
        return names;
    }();
    const auto value = [&](PartItem item, auto& into) { return archive.loadFound(found[item], kNames[item], into); };
    const auto object = [&](PartItem item, auto& into) { return archive.loadFoundObject(found[item], into); };
    const auto word = [&](PartItem item, auto* into) {
        const char* text = nullptr;
        // Returns before the enum is touched, so a missing element leaves the value the part had.
        if (!archive.readFoundText(found[item], kNames[item], text)) return false;
        nameToEnumUtf8(into, text);
        return true;
    };
    // Gathers the elements a part must have. With &= each read still runs after an earlier
    // failure, so the part is filled as far as possible and one error is logged at the end.
    bool ok = true;
    ok &= value(partArrayIndex, arrayIndex);
    ok &= value(partParentIndex, parentIndex);
    // Read before the blocks below, which choose by type what to look for.
    ok &= word(partType, &type);
    ok &= word(partBoundsType, &boundsType);
    ok &= word(partInheritType, &inheritType);

    if (type == MoPartType::mesh) {
        MoScopedValue<bool> quiet(&archive.logMissingValues, false);
        std::int32_t calcType = 0;
        bool rootStrong = false;
        // None of the four reads counts towards ok, and logging is off, because a document need
        // not have both the older and the newer pair.
        const bool hasCalcType = value(partMeshWeightCalcType, calcType);
        const bool hasRootStrong = value(partMeshWeightRootStrong, rootStrong);
        value(partMeshWeightType, meshWeightType);
        value(partMeshWeightStrong, meshWeightStrong);
        // The older elements win.
        if (hasCalcType) meshWeightStrong = calcType;
        // The older flag runs the other way round: true gives type 0, false gives type 1.
        if (hasRootStrong) meshWeightType = rootStrong ? 0 : 1;
    }

    // Needs type and name, both read above: the type decides which bounds are taken, and the name
    // goes into the warning.
    boundsType = readableBoundsType(type, boundsType, name);

    if (!loadFoundInheritRates(archive, found[partInheritRates], inheritRates)) {
        MoScopedValue<bool> quiet(&archive.logMissingValues, false);
        // Second try under the other spelling. If that is missing too, the rates stay as they
        // were, which for a new part are the defaults.
        loadFoundInheritRates(archive, found[partOlderInheritRates], inheritRates);
    }

    if (type == MoPartType::instance) {
        // Only the names are read; referencedAnime is not set here.
        ok &= value(partRefAnimePack, refAnimePack);
        ok &= value(partRefAnime, refAnime);
    }
    if (type == MoPartType::effect) value(partRefEffectName, refEffectName);
    ok &= word(partAlphaBlendType, &alphaBlendType);
    ok &= value(partShow, show);
    ok &= value(partLocked, locked);

    {
        MoScopedValue<bool> quiet(&archive.logMissingValues, false);
        value(partExpandAttribute, expandAttribute);
        value(partExpandChildren, expandChildren);
        UnicodeString labelName;
        if (value(partColorLabel, labelName)) {
            colorLabel = MoLabelColorValueFromName(labelName);
            // 0 means the text is no known label name, so the same element is read again, this
            // time as a colour.
            if (colorLabel == 0) {
                MoRgba<unsigned char> color;
                object(partColorLabel, color);
                colorLabel = color.toARGB();
            }
        }
        value(partRefCellTag, refCellTag);
        if (type == MoPartType::armature) {
            value(partBoneLength, boneLength);
            object(partBonePosition, bonePosition);
            value(partBoneRotation, boneRotation);
        }
        if (type == MoPartType::constraint) {
            value(partIKDepth, IKDepth);
            if (word(partIKRotationArrow, &IKRotationArrow) && IKRotationArrow == IkRotationArrow::invalid) {
                // Older files hold a bool: true for anticlockwise.
                bool anticlockwise = false;
                // If this read fails as well, the false above stands and the arrow becomes
                // clockwise. A missing element does not get here: word returned false and the
                // arrow is unchanged.
                value(partIKRotationArrow, anticlockwise);
                IKRotationArrow = anticlockwise ? IkRotationArrow::anticlockwise : IkRotationArrow::clockwise;
            }
        }
        // Set outright, so that a missing element gives true whatever the part held before; the
        // name colour below is treated the same way.
        if (!value(partMaskInfluence, maskInfluence)) maskInfluence = true;
        if (!object(partPartNameColor, partNameColor)) partNameColor.fromARGB(kNoPartNameColor);
    }

    if (!ok) {
        writeLog(MoLogLevel::error, u"Failed to read part: name:%s", {name});
        // What was read stays in the part; the result is the only sign that it is incomplete.
        return false;
    }
    return true;
}
