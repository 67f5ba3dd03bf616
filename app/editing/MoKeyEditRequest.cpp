// Applying a key edit request: resolving its attribute, part and frame
// scopes and visiting every (part, frame) in one undo group.

#include "app/editing/MoKeyEditRequest.h"

#include "app/model/MoCanSetAttribute.h"
#include "app/editing/MoController.h"
#include "app/editing/MoEditOperations.h"
#include "app/editing/MoKeyEditSupport.h"
#include "app/foundation/MoScopedValue.h"
#include "app/undo/MoUndoBuffer.h"
#include "app/foundation/MoAssert.h"
#include "app/model/MoAnime.h"
#include "app/model/MoAnimePack.h"
#include "app/model/MoAnimeUndo.h"
#include "app/model/MoAttribute.h"
#include "app/model/MoAttributeTraits.h"
#include "app/model/MoAttributeUndo.h"
#include "app/model/MoCellRef.h"
#include "app/model/MoColorAnime.h"
#include "app/model/MoDeformAttr.h"
#include "app/model/MoEffectAttr.h"
#include "app/model/MoInstanceAttr.h"
#include "app/model/MoKeyframe.h"
#include "app/model/MoPart.h"
#include "app/model/MoPartAnime.h"
#include "app/project/MoProject.h"
#include "app/model/MoShaderAnime.h"
#include "app/model/MoSignalAttr.h"
#include "app/model/MoUserData.h"
#include "app/model/MoVertexAnime.h"
#include "app/undo/MoUndoGroupSection.h"

#include <algorithm>
#include <memory>
#include <type_traits>

namespace {

constexpr int kScopedKindCount = static_cast<int>(MoAttributeKind::validNum);

// The finder used when a request names none: a frame without a key of its own yields null, and
// visit() then skips that kind instead of taking a neighbouring key.
class ExactKeyFinder : public MoKeyframeLookupFunctor {
public:
    MoKeyframe* operator()(const MoAttribute* track, int frame) override { return track->findKeyframe(frame); }
};

ExactKeyFinder gExactKeyFinder;

struct VisitContext {
    MoProjectItem* item = nullptr;
    MoPartAnime* partAnime = nullptr;
    const std::vector<MoAttributeKind>* kinds = nullptr;
};

// Runs the request's three possible actions in a fixed order: the hook, the key modifier for every
// kind in context.kinds, then the value step for firstKind() alone. A request that sets none of
// them changes nothing here.
void visit(MoPart* part, int frame, const VisitContext& context, const MoKeyEditRequest& params) {
    if (params.frameHook) params.frameHook(part, frame, params);
    if (params.keyModifier && context.partAnime) {
        for (MoAttributeKind kind : *context.kinds) {
            MoAttribute* track = context.partAnime->getAttribute(kind);
            MoKeyframe* found = track ? (*params.keyFinder)(track, frame) : nullptr;
            if (!found) continue;
            // The modifier writes to a duplicate, so the key in the track keeps its old values
            // until the change command is made from the pair. The duplicate is destroyed at the
            // end of this iteration.
            const std::unique_ptr<MoKeyframe> copy(found->duplicate());
            (*params.keyModifier)(copy.get(), found);
            MoEditOperations::executeCommand(context.item, MoKeyframe::createChangeUndo(track, found, copy.get()));
        }
    }
    if (params.valueMerge) {
        // createKey and immediate performing exclude each other: applyKeyEditRequest sets
        // sDoActionNow_ to !deferPerform, so a request that may create keys has to be applied with
        // deferPerform true.
        if (params.createKey && MoEditOperations::sDoActionNow_)
            assertFailed(u"!params.createKey || !sDoActionNow_");
        if (params.createKey && !MoCanSetAttribute(part->type, params.firstKind())) return;
        setKeyValueFromRequest(context.partAnime, frame, params);
    }
}

// Moving, turning or scaling a bone changes the weights of the meshes bound
// to it: recalculated once, when the controller's mode asks for it.
void recalcMeshWeightsAfter(const std::vector<MoAttributeKind>& kinds, const std::vector<MoPart*>& parts) {
    using K = MoAttributeKind;
    if (!gController.needsModeRecalcMeshWeights()) return;
    const bool movesBones = std::any_of(kinds.begin(), kinds.end(), [](K kind) {
        return kind == K::POSX || kind == K::POSY || kind == K::ROTZ || kind == K::SCLX || kind == K::SCLY;
    });
    if (!movesBones) return;
    if (std::any_of(parts.begin(), parts.end(), [](const MoPart* part) { return gController.needsPartRecalcMeshWeights(part); }))
        gController.performRecalcMeshWeights();
}

void appendMissing(std::vector<int>& frames, int frame) {
    if (std::find(frames.begin(), frames.end(), frame) == frames.end()) frames.push_back(frame);
}

// What a request addresses once its scopes are read against the timeline
// selection and the play range.
struct KeyEditTargets {
    // The kinds that the key modifier and the kEveryKeyFrame scope walk. The value step and the
    // standard frame actions read params.firstKind() instead, so the two lists can differ.
    std::vector<MoAttributeKind> kinds;
    std::vector<MoPart*> parts;
    std::vector<int> frames;
    int frameScope = MoKeyEditRequest::kCurrentFrame;
    bool includeCurrent = false;
    // Each selected attribute key is visited on its own, as its one kind.
    bool useSelectedKeys = false;
};

// Attribute scope 2 without selected keys extends the request's own list;
// the working kinds stay empty then.
void resolveKinds(MoKeyEditRequest& params, const MoKeySelection& selection, KeyEditTargets& targets) {
    switch (params.attributeScope) {
    case MoKeyEditRequest::kCurrentAttribute: targets.kinds = {MoCurrentKeyAttribute()}; break;
    case MoKeyEditRequest::kListedKinds: targets.kinds = params.kinds; break;
    case MoKeyEditRequest::kSelectedAttributeKeys:
        if (!selection.attributeKeys.empty()) {
            targets.useSelectedKeys = true;
        } else if (params.allKindsWhenNoKeys) {
            // Appended behind any kinds the caller listed, so firstKind() stays the caller's first
            // kind if there was one and is kind 0 otherwise.
            for (int k = 0; k < kScopedKindCount; ++k) params.kinds.push_back(static_cast<MoAttributeKind>(k));
        } else {
            params.kinds.push_back(MoCurrentKeyAttribute());
        }
        break;
    case MoKeyEditRequest::kInterpolatedKinds:
        for (int k = 0; k < kScopedKindCount; ++k)
            if (MoAttributeTraitsTable::get(k).interpolatable) targets.kinds.push_back(static_cast<MoAttributeKind>(k));
        break;
    case MoKeyEditRequest::kAllKinds:
        for (int k = 0; k < kScopedKindCount; ++k) targets.kinds.push_back(static_cast<MoAttributeKind>(k));
        break;
    default: break;
    }
}

// False when the scope finds no part to visit. The selection's scope on
// attribute lines or keys takes the current part at the selected keys.
bool resolveParts(const MoKeyEditRequest& params, const MoKeySelection& selection, KeyEditTargets& targets) {
    switch (params.partScope) {
    case MoKeyEditRequest::kCurrentPart:
        if (MoPart* current = MoCurrentKeyPart()) targets.parts = {current};
        return !targets.parts.empty();
    case MoKeyEditRequest::kListedParts:
        targets.parts = params.targetParts;
        return !targets.parts.empty();
    case MoKeyEditRequest::kSelectedParts:
        targets.parts = selection.parts;
        return !targets.parts.empty();
    case MoKeyEditRequest::kSelectionParts:
        // The first non-empty source wins: selected rows hide selected part keys, and part keys
        // hide the attribute selection. With nothing selected, parts stays empty and the request
        // ends without a visit.
        if (!selection.parts.empty()) {
            targets.parts = selection.parts;
        } else if (!selection.partKeys.empty()) {
            targets.parts = selection.partsOfSelectedKeys();
        } else if (!selection.attributeKeys.empty() || !selection.attributeLines.empty()) {
            MoPart* current = MoCurrentKeyPart();
            if (!current) return false;
            targets.parts = {current};
            // Overrides the frame scope of the request. With only attribute lines selected there
            // are no key frames to read, and resolveFrames then falls back to the current frame.
            targets.frameScope = MoKeyEditRequest::kSelectedKeyFrames;
        }
        return !targets.parts.empty();
    default: return true;
    }
}

// The frames read once for every part: the play range's, or the selected
// attribute keys' (which then stand as listed frames). The selected part
// keys' frames are read per part as it is visited.
void resolveFrames(const MoKeyEditRequest& params, const MoKeySelection& selection, KeyEditTargets& targets) {
    // Settled first, since the tests below look at the scope it turns into. Selected attribute
    // keys do not count here: without part keys the play range is used.
    if (targets.frameScope == MoKeyEditRequest::kSelectedOrPlayRange)
        targets.frameScope = selection.partKeys.empty() ? MoKeyEditRequest::kPlayRangeFrames
                                                        : MoKeyEditRequest::kSelectedKeyFrames;
    if (targets.frameScope == MoKeyEditRequest::kPlayRangeFrames) {
        targets.frames = MoPlayRangeFrames();
        // Without a play range the current frame takes its place, if the request includes it. With
        // a range set, includeCurrent adds nothing here.
        if (targets.frames.empty() && targets.includeCurrent) {
            targets.frames = {MoCurrentKeyTime()};
            targets.includeCurrent = false;
        }
    }
    if (targets.frameScope == MoKeyEditRequest::kSelectedKeyFrames && selection.partKeys.empty()) {
        if (!selection.attributeKeys.empty()) {
            // Only frames of the first kind count: with keys selected at POSX 4, POSX 9 and POSY 6
            // and firstKind() being POSX, the frames are 4 and 9.
            targets.frames = selection.framesOfAttribute(params.firstKind());
            // Under kSelectedKeyFrames visitPart would overwrite targets.frames from the part
            // keys, and there are none here. Under kPlayRangeFrames it walks the list as it
            // stands.
            if (!targets.frames.empty()) targets.frameScope = MoKeyEditRequest::kPlayRangeFrames;
            if (targets.includeCurrent) appendMissing(targets.frames, MoCurrentKeyTime());
        } else {
            targets.frameScope = MoKeyEditRequest::kCurrentFrame;
            targets.useSelectedKeys = false;
        }
    }
}

void keepFiltered(MoKeyEditPartFilter& filter, std::vector<MoPart*>& parts) {
    std::vector<MoPart*> kept;
    for (MoPart* part : parts)
        if (filter(part)) kept.push_back(part);
    parts = std::move(kept);
}

// Every part to visit has a part animation before any visit, made at once
// whatever the request defers.
void addMissingPartAnimes(MoAnime* anime, MoProjectItem* item, const std::vector<MoPart*>& parts) {
    MoScopedValue<bool> now(&MoEditOperations::sDoActionNow_, true);
    for (MoPart* part : parts) {
        // Locked parts are skipped here as they are in the visiting loop, so a request adds
        // nothing to a part it leaves unvisited.
        if (part->locked || anime->anime(part)) continue;
        auto* partAnime = new MoPartAnime(anime, part);
        MoEditOperations::executeCommand(item, MoAnime::createAddPartAnimeUndo(anime, part, partAnime));
    }
}

// The visits of one part. The selected attribute keys, once visited, leave
// the request and the context on the last one's kind.
void visitPart(MoPart* part, MoKeyEditRequest& params, const MoKeySelection& selection, KeyEditTargets& targets,
               VisitContext& context) {
    if (targets.useSelectedKeys) {
        for (const auto& [kind, frame] : selection.attributeKeys) {
            // Narrowing the list to one kind makes firstKind() name the key being visited, for the
            // value step and the frame hooks alike. The loop reads the selection snapshot, so
            // rewriting params does not disturb it.
            params.kinds = {kind};
            params.attributeScope = MoKeyEditRequest::kListedKinds;
            context.kinds = &params.kinds;
            visit(part, frame, context, params);
        }
        return;
    }
    switch (targets.frameScope) {
    case MoKeyEditRequest::kCurrentFrame: visit(part, MoCurrentKeyTime(), context, params); break;
    case MoKeyEditRequest::kFrameRange:
        for (int frame = params.fromFrame; frame <= params.toFrame; ++frame) visit(part, frame, context, params);
        break;
    case MoKeyEditRequest::kListedFrames:
        for (int frame : params.targetFrames) visit(part, frame, context, params);
        break;
    case MoKeyEditRequest::kPlayRangeFrames:
        for (int frame : targets.frames) visit(part, frame, context, params);
        break;
    case MoKeyEditRequest::kSelectedKeyFrames:
        // Read anew for each part, replacing the previous part's frames. The current frame is
        // added only if the part has no selected key there, so it is not visited twice.
        targets.frames = selection.framesOfPart(part);
        if (targets.includeCurrent) appendMissing(targets.frames, MoCurrentKeyTime());
        for (int frame : targets.frames) visit(part, frame, context, params);
        break;
    case MoKeyEditRequest::kEveryKeyFrame:
        if (!context.partAnime) break;
        for (MoAttributeKind kind : *context.kinds) {
            const MoAttribute* track = context.partAnime->getAttribute(kind);
            if (!track) continue;
            // The frames are copied out first because a visit may add, replace or delete keys in
            // keyframeDic_, which could invalidate an iterator over it.
            std::vector<int> keyFrames;
            for (const auto& entry : track->keyframeDic_) keyFrames.push_back(entry.first);
            for (int frame : keyFrames) visit(part, frame, context, params);
        }
        break;
    default: break;
    }
}

} // namespace

void MoEditOperations::applyKeyEditRequest(const MoKeyEditRequest& request, bool deferPerform) {
    MoProject* project = getProject_();
    MoAnime* anime = MoCurrentKeyAnime();
    if (!project || !anime) return;
    MoUndoGroupSection group;

    // The steps below rewrite the kinds, the attribute scope and the finder, so they work on a
    // copy and the caller's request stays as it was.
    MoKeyEditRequest params(request);
    if (!params.keyFinder) params.keyFinder = &gExactKeyFinder;
    const MoKeySelection selection = MoReadKeySelection();
    KeyEditTargets targets;
    targets.frameScope = params.frameScope;
    targets.includeCurrent = params.includeCurrentFrame;
    // The order matters: resolveParts may change the frame scope that resolveFrames reads, and
    // resolveFrames needs firstKind(), which resolveKinds may have filled in.
    resolveKinds(params, selection, targets);
    if (!resolveParts(params, selection, targets)) return;
    resolveFrames(params, selection, targets);
    // Filtered before the next step, so that rejected parts are not given a part animation.
    if (params.partFilter) keepFiltered(*params.partFilter, targets.parts);
    MoProjectItem* item = anime->animePack;
    addMissingPartAnimes(anime, item, targets.parts);

    MoScopedValue<bool> now(&sDoActionNow_, !deferPerform);
    VisitContext context{item, nullptr, &targets.kinds};
    for (MoPart* part : targets.parts) {
        if (part->locked) continue;
        // setKeyValueFromRequest dereferences this pointer without a check and relies on
        // addMissingPartAnimes having run first.
        context.partAnime = anime->anime(part);
        visitPart(part, params, selection, targets, context);
    }
    recalcMeshWeightsAfter(targets.kinds, targets.parts);
    if (item && item->undoBuffer()) item->undoBuffer()->performPending();
}

void setKeyValueFromRequest(MoPartAnime* partAnime, int frame, const MoKeyEditRequest& request) {
    MoPart* part = partAnime->part;
    MoAnime* anime = partAnime->animation;
    const MoAttributeKind kind = request.firstKind();
    const MoKeyEditValue& v = request.value;
    MoEditOperations& ops = *gEditOperations;
    auto set = [&](const auto& value) {
        ops.setKeyValue(kind, value, request.createKey, part, frame, request.valueMerge, anime);
    };
    // The first kind's value type decides which member of the request's value is read, and each
    // constructor fills just one. MoKeyEditValue(3) sets the int, so a float kind would read 0.0.
    // Types other than bool, int and float are read through an unchecked pointer, which must be
    // non-null and point to exactly that type.
    MoVisitValueType(MoAttributeTraitsTable::get(kind).valueType, [&](auto tag) {
        using T = typename decltype(tag)::type;
        if constexpr (std::is_same_v<T, bool>) {
            set(v.asBool());
        } else if constexpr (std::is_same_v<T, int>) {
            set(static_cast<int>(v.asInt()));
        } else if constexpr (std::is_same_v<T, float>) {
            // The project's restriction applies to the request's own value, before valueMerge
            // combines it with the old one; for an adding merge that is the delta.
            float value = v.asFloat();
            if (const MoProject* project = MoEditOperations::getProject_())
                value = static_cast<float>(project->settings_.restrictedValue(kind, value));
            set(value);
        } else {
            set(*v.asObject<T>());
        }
    });
}

void setPartAttributeKey(MoAttributeKind kind, float delta, bool, MoPart* part) {
    if (!part) return;
    MoKeyEditRequest request;
    request.attributeScope = MoKeyEditRequest::kListedKinds;
    request.kinds = {kind};
    request.partScope = MoKeyEditRequest::kListedParts;
    // Walks back over the earlier siblings: for the third of three parts the list is third,
    // second, first.
    for (MoTreeNode* node = part; node; node = node->prev) request.targetParts.push_back(static_cast<MoPart*>(node));
    request.frameScope = MoKeyEditRequest::kEveryKeyFrame;
    request.valueMerge = &addKeyValue;
    // Stored as a float, so the kind has to be one with float values for the delta to be read.
    request.value = delta;
    gEditOperations->applyKeyEditRequest(request, true);
}

bool sCreateKeyAtSetValue = true;

// Leaves frameHook, keyModifier and valueMerge unset; the caller has to add one before the request
// changes any key.
MoKeyEditRequest MoSelectionKeyRequest(MoAttributeKind kind) {
    MoKeyEditRequest request;
    request.attributeScope = MoKeyEditRequest::kListedKinds;
    request.kinds = {kind};
    request.partScope = MoKeyEditRequest::kSelectionParts;
    request.frameScope = MoKeyEditRequest::kSelectedKeyFrames;
    request.createKey = false;
    return request;
}

MoKeyEditRequest MoValueKeyRequest(MoAttributeKind kind, MoKeyEditValue value) {
    MoKeyEditRequest request = MoSelectionKeyRequest(kind);
    // The switch is read when the request is built. If it is on, the request has to be applied
    // deferred, as visit() asserts.
    request.createKey = sCreateKeyAtSetValue;
    request.valueMerge = assignKeyValue;
    request.value = value;
    return request;
}

// Works on firstKind() alone; part types that cannot take the kind are passed over silently.
void addKeyAtFrame(MoPart* part, int frame, const MoKeyEditRequest& request) {
    if (MoCanSetAttribute(part->type, request.firstKind()))
        gEditOperations->addKeyframe(frame, request.firstKind(), part);
}

void deleteKeyAtFrame(MoPart* part, int frame, const MoKeyEditRequest& request) {
    gEditOperations->deleteKeyframe(frame, request.firstKind(), part);
}
