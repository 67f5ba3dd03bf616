#pragma once
// What the key edits read of the editor's context: the current frame, the
// timeline selection as the key edits see it, and the play range. One place
// so that the key operations do not depend on how the timeline keeps them.

#include "app/foundation/MoAttributeKind.h"
#include "app/model/MoKeyValueType.h"

#include <set>
#include <utility>
#include <vector>

class MoAnime;
class MoAnimePack;
class MoCellRef;
class MoColorBlendAnime;
class MoDeformAttr;
class MoEffectAttr;
class MoInstanceAttr;
class MoPartsColorAnime;
class MoShaderAnime;
class MoSignalAttr;
class MoUserData;
class MoVertexAnime;
class MoFrameControlSelection;
class MoPart;
class MoPartAnime;
class MoProject;

// A snapshot of the timeline selection. An empty container counts as absent.
struct MoKeySelection {
    std::vector<MoPart*> parts;                                // selected part rows
    std::set<MoAttributeKind> attributeLines;                  // selected attribute rows
    std::set<std::pair<MoPart*, int>> partKeys;
    std::set<std::pair<MoAttributeKind, int>> attributeKeys;   // of the current part, by kind then frame
    std::vector<MoAttributeKind> attributeRowKinds;            // the kinds of the current part's rows

    bool hasKeys() const { return !partKeys.empty() || !attributeKeys.empty(); }
    // The distinct owners of the selected part keys, in timeline row order.
    std::vector<MoPart*> partsOfSelectedKeys() const;
    std::vector<int> framesOfPart(const MoPart* part) const;
    std::vector<int> framesOfAttribute(MoAttributeKind kind) const;
    // The first and last selected frame; false when nothing is selected.
    bool frameSpan(int* first, int* last) const;
};

MoKeySelection MoReadKeySelection();
// A copy of the timeline selection with every selected key moved by delta,
// keys that leave 0..lastFrame dropped; the caller owns it.
MoFrameControlSelection* MoShiftedKeySelection(int delta, int lastFrame);

// The controller's current frame (0 without an animation).
int MoCurrentKeyTime();
// The frames of the play range, its end limited to the animation's last
// frame; empty when no range is set.
std::vector<int> MoPlayRangeFrames();

// The current project's current part and animation; null when missing.
MoPart* MoCurrentKeyPart();
MoAnime* MoCurrentKeyAnime();
MoAttributeKind MoCurrentKeyAttribute();
bool MoIsSetupAnime(const MoAnime* anime);
// The part animation of the part in the animation, made (without undo)
// when missing, its references filled in where empty.
MoPartAnime* MoObtainPartAnime(MoAnime* anime, MoPart* part);

template <typename T>
struct MoValueTypeTag {
    using type = T;
};

// Calls visit with the tag of the C++ type of a key value type; nothing
// for an unknown type.
template <typename Visit>
void MoVisitValueType(MoKeyValueType type, Visit&& visit) {
    switch (type) {
    case MoKeyValueType::boolean: visit(MoValueTypeTag<bool>{}); break;
    case MoKeyValueType::integer: visit(MoValueTypeTag<int>{}); break;
    case MoKeyValueType::floating: visit(MoValueTypeTag<float>{}); break;
    case MoKeyValueType::cellRef: visit(MoValueTypeTag<MoCellRef>{}); break;
    case MoKeyValueType::partsColor: visit(MoValueTypeTag<MoPartsColorAnime>{}); break;
    case MoKeyValueType::colorBlend: visit(MoValueTypeTag<MoColorBlendAnime>{}); break;
    case MoKeyValueType::shader: visit(MoValueTypeTag<MoShaderAnime>{}); break;
    case MoKeyValueType::vertex: visit(MoValueTypeTag<MoVertexAnime>{}); break;
    case MoKeyValueType::userData: visit(MoValueTypeTag<MoUserData>{}); break;
    case MoKeyValueType::signal: visit(MoValueTypeTag<MoSignalAttr>{}); break;
    case MoKeyValueType::instance: visit(MoValueTypeTag<MoInstanceAttr>{}); break;
    case MoKeyValueType::effect: visit(MoValueTypeTag<MoEffectAttr>{}); break;
    case MoKeyValueType::deform: visit(MoValueTypeTag<MoDeformAttr>{}); break;
    default: break;
    }
}
