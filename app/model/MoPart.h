#pragma once
// One part of a model: a node of the part tree with every setting of the
// part that does not change over time. What changes over time lives in the
// part animations, one per part and animation.

#include "app/foundation/MoAttributeKind.h"
#include "app/foundation/MoEnums.h"
#include "app/geometry/MoVector.h"
#include "app/model/MoMeshBind.h"
#include "app/model/MoRgba.h"
#include "app/serialization/MoTreeNode.h"

#include <cstdint>
#include <functional>
#include <vector>

class MoAnime;
class MoModel;
class MoPartAnime;

// What a part type allows.
struct MoPartTypeTraits {
    bool alphaBlendEditable = false;
    bool typeChangeable = false;
};

// The record of the type; for a value that is no part type both flags are false.
const MoPartTypeTraits& MoGetPartTypeTraits(MoPartType type);

struct MoPartDetachOptions {
    bool deletePartAnimes = false;
    bool removePartAnimes = false;
    // Receives the part animations taken out when they are not deleted; may be null.
    std::vector<MoPartAnime*>* removedPartAnimes = nullptr;
};

class MoPart : public MoTreeNode {
public:
    static constexpr int kInheritRateCount = static_cast<int>(MoAttributeKind::num);

    MoPart();
    // A detached copy: no links, no model, indices -1; the settings as
    // operator= copies them.
    MoPart(const MoPart& other);
    // Settings only: the tags, modified flag, links, model and indices stay.
    MoPart& operator=(const MoPart& other);
    // Takes the part's animations out of the pack and leaves the model's
    // name index; the children stay (del destroys them).
    ~MoPart() override;

    // Through the model when registered (a clash writes a free proposal to
    // message and returns false).
    bool setName(const UnicodeString& newName, UnicodeString* message) override;
    UnicodeString ToString() const override;
    MoTreeNode* find(const UnicodeString& nodeName) override;
    MoTreeNode* clone(const MoTreeNode* source) override;

    virtual MoPart* parentPart() const;
    // With deep, the previous or next part in depth-first order.
    virtual MoPart* prevPart(bool deep) const;
    virtual MoPart* nextPart(bool deep) const;
    virtual MoPart* lastSiblingPart() const;
    virtual void detachFromModel(const MoPartDetachOptions& options);
    // The part's content inside the element the model made for it.
    virtual bool save(MoXmlOutputArchive& archive, unsigned int version) const;
    // Every part of a pack is read here: its children are found in one walk
    // over the element instead of a search per name.
    virtual bool load(MoXmlInputArchive& archive, unsigned int version);

    bool isRoot() const;
    // Whether the kind is inherited from the parent chain; with stopAtRoot
    // the walk ends below the root.
    bool inherits(MoAttributeKind kind, bool stopAtRoot) const;
    // Whether the inheritance differs from a new part's.
    bool modifiedInheritance() const;
    bool hasColorLabel() const { return colorLabel != 0; }
    bool hasPartNameColor() const { return partNameColor.toARGB() != kNoPartNameColor; }
    MoAnime* getRefAnime_() const { return referencedAnime; }
    // A non-null animation also sets the pack and animation names.
    void setRefAnime_(MoAnime* anime);
    void setDefaultInheritRates();
    // Depth-first pre-order walk of the part's subtree; a visit that returns
    // false skips that part's children (and makes this call return false
    // when it is the first part).
    static bool visitTree(MoPart* part, const std::function<bool(MoPart*)>& visitor);
    // Reads the rates of the current element's first child of the name
    // ("ineheritRates"): every rate becomes 1.0, then each child named by a
    // kind's tag sets that kind; false, changing nothing, without the child.
    // Older documents leave out ALPH and the flag kinds, which so read as 1.0.
    // One walk over its children.
    static bool loadInheritRates(MoXmlInputArchive& archive, const UnicodeString& elementName, float* rates);

    static constexpr std::uint32_t kNoPartNameColor = 0xFFFFFFFFu;

    MoPartType type = MoPartType::null;
    MoBoundsType boundsType = MoBoundsType::none;
    MoInheritType inheritType = MoInheritType::parent;
    float inheritRates[kInheritRateCount];
    MoBlendType alphaBlendType = MoBlendType::mix;
    MoTexWrapMode wrapMode = MoTexWrapMode::clamp;
    // Not written to the document, like the wrap mode.
    MoTexFilterMode filterMode = MoTexFilterMode::linear;
    UnicodeString text;
    UnicodeString refAnimePack;
    UnicodeString refAnime;
    UnicodeString refEffectName;
    bool show = true;
    bool locked = false;
    bool expandAttribute = false;
    bool expandChildren = true;
    // Set on the instance part an open jump went through; not saved.
    bool jumpPart = false;
    std::uint32_t colorLabel = 0;   // ARGB; 0: no label
    MoRgba<unsigned char> partNameColor{255, 255, 255, 255};
    UnicodeString refCellTag;
    bool maskInfluence = true;
    MoModel* ownerModel = nullptr;   // not owned
    float boneLength = 64.0f;
    MoVector2 bonePosition;
    float boneRotation = 0.0f;
    std::int32_t IKDepth = 2;
    IkRotationArrow IKRotationArrow = IkRotationArrow::arrowfree;
    std::int32_t boneIndex = -1;
    std::int32_t meshWeightType = 0;
    std::int32_t meshWeightStrong = 3;
    MoMeshBind meshBind;
    std::int32_t arrayIndex = -1;    // index in the model's part list, set before saving
    std::int32_t parentIndex = -1;   // arrayIndex of the parent; -1 for the root
    MoAnime* referencedAnime = nullptr;   // not owned
    // Handle point of a bone, from the middle of the bone.
    MoVector2 boneHandleOffset;
    // In memory only: the seed every decoder draws this effect part with.
    std::uint32_t effectSeed = 0;
    bool effectSeedStored = false;

    // The part being written or read.
    static MoPart* currentSerializing;

private:
    bool loadFound(MoXmlInputArchive& archive, const MoXmlFoundChild* found);
    // loadInheritRates for the child found so.
    static bool loadFoundInheritRates(MoXmlInputArchive& archive, MoXmlFoundChild element, float* rates);
    void copySettings(const MoPart& other);
};
