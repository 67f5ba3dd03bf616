// The bake of inherited alpha, flip and hide values into the parts' own
// keys, and the part walks that hand the parts to it.

#include "app/compat/MoConverterSupport.h"
#include "app/compat/MoDeprecatedFeaturesConverter.h"

#include "app/editing/MoEditOperations.h"
#include "app/model/MoAnimePack.h"
#include "app/model/MoAttribute.h"
#include "app/model/MoAttributeUndo.h"
#include "app/model/MoKeyframe.h"
#include "app/model/MoPart.h"
#include "app/model/MoPartAnimeUndo.h"

#include <vector>

using namespace mo_converter;

namespace {

// The single local-alpha key of a part without alpha keys holds from the
// first frame on.
constexpr int kTopFrame = 0;

// Looks at direct children only and stops at the first one that inherits the kind.
bool anyChildInherits(const MoPart* part, MoAttributeKind kind) {
    for (const MoTreeNode* child = part->firstChild; child; child = child->next)
        if (static_cast<const MoPart*>(child)->inherits(kind, false)) return true;
    return false;
}

// The parent's track of the kind in the same animation, when the part takes
// the kind from it.
MoAttribute* inheritedTrack(const MoPartAnime* partAnime, MoAttributeKind kind) {
    // Null has several causes: no part, no parent, a kind that is not inherited, no animation, or
    // a parent without a record or track in it. The flip and hide bakes treat them alike and leave
    // the part's keys untouched.
    const MoPart* part = partAnime->part;
    const MoPart* parent = part ? part->parentPart() : nullptr;
    if (!parent || !part->inherits(kind, false) || !partAnime->animation) return nullptr;
    const MoPartAnime* parentAnime = partAnime->animation->anime(parent);
    return parentAnime ? parentAnime->getAttribute(kind) : nullptr;
}

} // namespace

// Moves a part's own alpha into local alpha. It applies to parts that do not inherit alpha, the
// reverse of the flip and hide bakes below, which need an inherited kind.
void bakeAlphaKeys_(MoPartAnime* partAnime, const UnicodeString& location) {
    const MoPart* part = partAnime->part;
    if (!part || part->inherits(MoAttributeKind::ALPH, false)) return;
    const UnicodeString attr = location + attrLocation(MoAttributeKind::ALPH);
    MoAttribute* alpha = partAnime->getAttribute(MoAttributeKind::ALPH);
    // Without an alpha track there is nothing to copy, so one local-alpha key is added with no
    // value given, and the function ends.
    if (!alpha) {
        partAnime->addKeyframe(MoAttributeKind::LALP, kTopFrame, nullptr);
        logConversionResult(true, attr, u"InfoDepConv_AddedAlphaKey");
        return;
    }
    // The loop walks the alpha track while only local-alpha keys are added or changed, so the
    // dictionary being walked stays as it is.
    for (const auto& [time, key] : alpha->keyframeDic_) {
        // A local-alpha key already there takes the alpha key's value,
        // interpolation and curve like a new one.
        if (MoKeyframe* existing = partAnime->keyframe(MoAttributeKind::LALP, time)) {
            MoEditOperations::executeCommand(
                packOf(partAnime),
                MoKeyframe::createChangeUndo(partAnime->getAttribute(MoAttributeKind::LALP), existing, key));
        } else if (MoKeyframe* added = partAnime->createKeyframe(MoAttributeKind::LALP, time)) {
            *added = *key;
            // The new key is filled from the alpha key before it joins the track, so the track
            // does not receive a half-set key.
            partAnime->addKeyframe(MoAttributeKind::LALP, added);
        }
        logConversionResult(true, attr + frameLocation(time), u"InfoDepConv_AddedLocalAlphaKey");
    }
    // Children that inherit alpha still read this track, so it stays as long as one of them does.
    // Removing it earlier would change how those children look.
    if (anyChildInherits(part, MoAttributeKind::ALPH)) return;
    partAnime->removeAllKeyframes(MoAttributeKind::ALPH);
    logConversionResult(true, attr, u"InfoDepConv_RemovedAlphaKey");
}

// The three kinds are independent of each other, but not handled alike: a flip is combined with
// the part's own value, while hide keys are replaced by the parent's.
void bakeFlagKeys_(MoPartAnime* partAnime, const UnicodeString& location) {
    bakeFlipKeys_(partAnime, MoAttributeKind::FLPH, location);
    bakeFlipKeys_(partAnime, MoAttributeKind::FLPV, location);
    bakeHideKeys_(partAnime, location);
}

void bakeFlipKeys_(MoPartAnime* partAnime, MoAttributeKind flipKind, const UnicodeString& location) {
    const MoAttribute* parentTrack = inheritedTrack(partAnime, flipKind);
    if (!parentTrack) return;
    const UnicodeString attr = location + attrLocation(flipKind);
    MoAttribute* own = partAnime->getAttribute(flipKind);
    // With no own track there is nothing to combine, so the parent's keys are taken over with
    // their frames and values.
    if (!own) {
        for (const auto& [time, key] : parentTrack->keyframeDic_) partAnime->addKeyframe(flipKind, time, key->value);
    } else {
        // Every own value is read before any key changes.
        std::vector<MoUndoCommand*> steps;
        for (const auto& [time, key] : parentTrack->keyframeDic_) {
            // Two flips cancel out, so the values are combined by inequality: own true and parent
            // true give false, own true and parent false give true.
            const KeyValue<bool> combined(valueAt<bool>(own, time) != key->value->get<bool>());
            if (MoKeyframe* existing = own->findKeyframe(time)) {
                steps.push_back(MoKeyValue::createChangeUndo(own, existing->value, combined.get()));
            } else if (MoKeyframe* added = partAnime->createKeyframe(flipKind, time)) {
                *added->value = *combined.get();
                steps.push_back(MoPartAnime::createAddKeyframeUndo(partAnime, flipKind, added));
            }
        }
        // The commands run only after the loop because a value between keys depends on the keys
        // before it. Say the own track has one key, true at 0, that holds on, and the parent is
        // true at 0 and 10: both frames must become false. Had the key at 0 been changed first,
        // frame 10 would read false and become true.
        for (MoUndoCommand* step : steps) MoEditOperations::executeCommand(packOf(partAnime), step);
    }
    logConversionResult(true, attr, u"InfoDepConv_ApplyParentKeyToSelf");
}

void bakeHideKeys_(MoPartAnime* partAnime, const UnicodeString& location) {
    const MoAttribute* parentTrack = inheritedTrack(partAnime, MoAttributeKind::HIDE);
    if (!parentTrack) return;
    const UnicodeString attr = location + attrLocation(MoAttributeKind::HIDE);
    // Comes after the null test, so a part that inherits no hide track keeps its own keys. The
    // parent's track belongs to another record and is not touched by the removal.
    partAnime->removeAllKeyframes(MoAttributeKind::HIDE);
    for (const auto& [time, key] : parentTrack->keyframeDic_)
        partAnime->addKeyframe(MoAttributeKind::HIDE, time, key->value);
    logConversionResult(true, attr, u"InfoDepConv_CopyParentKeyToSelf");
}

bool foreachParts(MoPart* part, const std::function<bool(MoPart*)>& visitor) {
    // Only passes on to the tree walk of MoPart; the order of the visits and the meaning of the
    // visitor's result are settled there.
    return MoPart::visitTree(part, visitor);
}

bool foreachPartsBottomToUp(MoPart* part, const std::function<bool(MoPart*)>& visitor) {
    // A null part is answered with false and the visitor is not called.
    if (!part) return false;
    for (MoTreeNode* child = part->firstChild; child; child = child->next)
        foreachParts(static_cast<MoPart*>(child), visitor);
    // The part itself comes after the trees of all its children, and the result is that of this
    // last call alone.
    return visitor(part);
}

bool MoPartBakeVisitor::operator()(MoPart* part) const {
    // The pack and the bake function come from a global run record, so both must be set before the
    // walk starts. If either is missing, the visitor does nothing.
    const MoDeprecatedFeaturesConverterRun& run = gDeprecatedFeaturesConverterRun;
    // A part without a parent has nothing to inherit and is passed over; the answer is true here
    // as well as after a bake.
    if (!part->parentPart() || !run.animePack || !run.bake) return true;
    // The part is baked in every animation of the pack that has a record for it, each with its own
    // location text for the log.
    for (const auto& [name, anime] : run.animePack->animes_)
        if (MoPartAnime* partAnime = anime->anime(part))
            run.bake(partAnime, MoMakePartAnimeLocationString(partAnime, anime, run.animePack, nullptr));
    return true;
}
