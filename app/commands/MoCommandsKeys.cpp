// Key and curve-parameter commands: adding, deleting, copying, cutting and
// pasting keys, copying attributes, and copying and pasting the curve of
// the segment that starts at a key, from the curve editor or the timeline.

#include "app/commands/MoCommandContext.h"
#include "app/commands/MoCommandSteps.h"
#include "app/editing/MoController.h"
#include "app/editing/MoControllerHosts.h"
#include "app/editing/MoEditOperations.h"
#include "app/editing/hosts/MoCurveEditorHost.h"
#include "app/editing/hosts/MoDialogHost.h"
#include "app/foundation/MoClipboard.h"
#include "app/model/MoAnime.h"
#include "app/model/MoAttribute.h"
#include "app/clipboard/MoKeyClipboardData.h"
#include "app/model/MoPartAnime.h"
#include "app/project/MoProject.h"
#include "app/undo/MoUndoGroupSection.h"

#include <algorithm>

namespace {

// Adds, deletes, copies and pastes keys, and carries curve segments between the curve editor, the
// timeline and the clipboard operations. The handlers decide which parts, kinds and frames are
// meant and leave the edit itself to gEditOperations. Curve copies share one path: addCurvePair
// turns a frame into the two keys that bound a segment, and the two lists it fills go to
// CopyCurveParam together. The handlers that set masks do so only after the project test, so a
// command without a project leaves them alone. The constant below is the target mask they share.
constexpr std::uint32_t kKeyTarget = MoStateLog::animePack;

// The kinds 0 to 40 ("CELL" to "DEFM"): key copies never offer the image
// and origin kinds.
std::vector<MoAttributeKind> copyableKinds() {
    std::vector<MoAttributeKind> kinds;
    // The upper bound is included, so the list has 41 entries. The numbers are cast straight to
    // the enum, so inserting a kind in that range shifts which kinds can be copied.
    for (int kind = 0; kind <= 40; ++kind) kinds.push_back(static_cast<MoAttributeKind>(kind));
    return kinds;
}

// Adds a key for each selected part key, or else each selected attribute key, or else one at the
// current time. Part keys and the fallback leave the kind invalid; attribute keys name their kind
// and leave the part to the operation's default.
void addKeyframe(MoCommandContext& context) {
    if (!context.project) return;
    context.setMasks(kKeyTarget, MoStateLog::selection);
    if (context.hasPartKeys()) {
        MoUndoGroupSection group;
        for (const auto& [part, frame] : context.partKeys)
            gEditOperations->addKeyframe(frame, MoAttributeKind::invalid, part);
    } else if (context.hasAttributeKeys()) {
        MoUndoGroupSection group;
        for (const auto& [kind, frame] : context.attributeKeys) gEditOperations->addKeyframe(frame, kind);
    } else {
        gEditOperations->addKeyframe(gController.getTime_(), MoAttributeKind::invalid);
    }
}

void deleteKeyframe(MoCommandContext& context) {
    if (!context.project) return;
    context.setMasks(kKeyTarget, MoStateLog::selection);
    // The selected keys go in one call without a loop. Only without a selection is a single key
    // addressed, and then by the current attribute as well as the current time, where addKeyframe
    // leaves the kind open.
    if (context.hasPartKeys() || context.hasAttributeKeys())
        gEditOperations->DeleteSelectedKeys();
    else
        gEditOperations->deleteKeyframe(gController.getTime_(), gController.getAttribute_());
}

// Serves three command names. CopyKeyframe sets neither flag, CutKeyframe sets cut, and
// CopyAttribute first lets the user narrow the list of kinds.
void copyKeyframe(MoCommandContext& context) {
    if (!context.project) return;
    std::vector<MoAttributeKind> kinds = copyableKinds();
    const bool cut = context.is(u"CutKeyframe");
    const bool attributes = context.is(u"CopyAttribute");
    if (attributes) {
        MoDialogHost* dialogs = MoGetControllerHosts().dialogs;
        std::vector<MoAttributeKind> chosen;
        // Giving up in the dialog returns before the masks are set and before anything is copied.
        // The choice lands in its own vector, so the list on offer stays whole while the dialog is
        // open.
        if (!dialogs || !dialogs->selectAttributes(kinds, chosen, false, true, context.project->settings_.selectedAttrSelPreset))
            return;
        kinds = chosen;
    }
    context.setMasks(kKeyTarget, MoStateLog::selection);
    // The kinds are passed by address and live only until this function returns.
    gEditOperations->CopyKeyframe(cut, attributes, &kinds);
}

// Whether the clipboard holds keys of exactly one frame.
bool clipboardHoldsOneFrameOfKeys() {
    MoClipboard& clipboard = MoClipboard::instance();
    // The emptiness test has to come first, since front() below needs at least one item.
    if (clipboard.isEmpty() || clipboard.type() != static_cast<int>(MoClassId::keyAndTimeList)) return false;
    // The cast checks the item itself as well as the stated type; an item of another class gives
    // null and counts as no match.
    const auto* keys = dynamic_cast<const MoKeyClipboardData*>(clipboard.get().front());
    return keys && keys->frameLength == 1;
}

// Has two ways of pasting. A clipboard of one frame is repeated at each selected key, while a
// longer one, an insert or an empty selection makes a single paste with no target given.
void pasteKeyframe(MoCommandContext& context) {
    if (!context.project) return;
    context.setMasks(kKeyTarget, MoStateLog::selection);
    // With one frame copied and part keys selected at frames 5, 9 and 12, three pastes follow in
    // one group. With two or more frames copied, this block is skipped and the selected keys are
    // not used as targets here.
    if (context.is(u"PasteKeyframe") && clipboardHoldsOneFrameOfKeys()) {
        if (context.hasPartKeys()) {
            MoUndoGroupSection group;
            for (const auto& [part, frame] : context.partKeys) gEditOperations->PasteKeyframe(false, part, frame);
            return;
        }
        if (context.hasAttributeKeys()) {
            MoUndoGroupSection group;
            MoPart* part = gController.getPart_();
            for (const auto& [kind, frame] : context.attributeKeys) gEditOperations->PasteKeyframe(false, part, frame);
            return;
        }
    }
    const MoAnime* anime = gController.getAnimation_();
    // In the setup animation an insert becomes an ordinary paste instead of being refused.
    const bool insert = !(anime && anime->isSetup) && context.is(u"PasteKeyframeInsert");
    gEditOperations->PasteKeyframe(insert, nullptr, -1);
}

// Adds the key at the frame and the one after it, when both exist.
void addCurvePair(const MoAttribute* track, int frame, std::vector<MoKeyframe*>& keys,
                  std::vector<MoKeyframe*>& nextKeys) {
    if (!track) return;
    MoKeyframe* key = track->findKeyframe(frame);
    MoKeyframe* next = key ? track->findNextKeyframe(frame) : nullptr;
    // Adding both keys or neither keeps the lists the same length, so equal indexes always
    // describe one segment. For a track with keys at 0, 10 and 20, frame 10 adds the pair 10 and
    // 20. Frame 20 adds nothing because no key follows, and frame 15 adds nothing because no key
    // is there.
    if (!next) return;
    keys.push_back(key);
    nextKeys.push_back(next);
}

void copyCurveParam(MoCommandContext& context) {
    if (!context.project || !gController.getPart_() || !gController.getAnimation_()) return;
    const MoCurveEditorHost* curveEditor = MoGetControllerHosts().curveEditor;
    if (!curveEditor) return;
    std::vector<int> frames;
    const MoAttribute* track = curveEditor->attribute();
    if (!curveEditor->getKeySelection(frames) || !track) return;
    // The pairs are collected in this order, so sorting makes them run forward in time however the
    // editor listed the frames.
    std::sort(frames.begin(), frames.end());
    std::vector<MoKeyframe*> keys;
    std::vector<MoKeyframe*> nextKeys;
    for (int frame : frames) addCurvePair(track, frame, keys, nextKeys);
    gEditOperations->CopyCurveParam(keys, nextKeys);
}

void pasteCurveParam(MoCommandContext& context) {
    if (!context.project || !gController.getPart_() || !gController.getAnimation_()) return;
    const MoCurveEditorHost* curveEditor = MoGetControllerHosts().curveEditor;
    if (!curveEditor) return;
    MoAttribute* track = curveEditor->attribute();
    const int frame = curveEditor->currentFrame();
    // Pasting needs a key at the curve editor's own current frame, which is asked from the editor
    // and not from the controller.
    if (!track || !track->findKeyframe(frame)) return;
    gEditOperations->PasteCurveParam(curveEditor->currentAttributeKind(), track, frame,
                                     context.is(u"PasteCurveFlipParam"), 0, -1);
}

// The timeline's version of copyCurveParam: it finds the tracks through the animation instead of
// the curve editor. A current part is required even when the selected part keys belong to other
// parts.
void chartCopyCurveParam(MoCommandContext& context) {
    MoAnime* anime = gController.getAnimation_();
    MoPart* current = gController.getPart_();
    if (!context.project || !current || !anime) return;
    std::vector<MoKeyframe*> keys;
    std::vector<MoKeyframe*> nextKeys;
    if (context.hasPartKeys()) {
        // One part key can yield several pairs, one for each track that has a key at the frame and
        // another after it.
        for (const auto& [part, frame] : context.partKeys)
            if (const MoPartAnime* partAnime = anime->anime(part))
                for (const auto& [kind, track] : partAnime->attrKeyListDic_) addCurvePair(track, frame, keys, nextKeys);
    } else if (context.hasAttributeKeys()) {
        for (const auto& [kind, frame] : context.attributeKeys)
            if (const MoPartAnime* partAnime = anime->anime(current))
                addCurvePair(partAnime->getAttribute(kind), frame, keys, nextKeys);
    } else if (const MoPartAnime* partAnime = anime->anime(current)) {
        const int frame = gController.getTime_();
        const MoAttributeKind kind = gController.getAttribute_();
        // With no current attribute, the tracks of the current part are all tried at the current
        // time; otherwise only the chosen one is.
        if (kind == MoAttributeKind::invalid) {
            for (const auto& [trackKind, track] : partAnime->attrKeyListDic_) addCurvePair(track, frame, keys, nextKeys);
        } else {
            addCurvePair(partAnime->getAttribute(kind), frame, keys, nextKeys);
        }
    }
    gEditOperations->CopyCurveParam(keys, nextKeys);
}

}  // namespace

// Rows 133, 134 and 136 list several names for one handler, which compares the name with the same
// literal text. Renaming a command here means changing the matching context.is test too, or the
// handler falls back to its plain variant.
void MoAddKeyCommands(MoCommandTable& table) {
    table.insert(table.end(), {
        {130, {u"AddKeyframe"}, addKeyframe, {}, MoContextRule::editable},
        {131, {u"DeleteKeyframe"}, deleteKeyframe, {}, MoContextRule::editable},
        {132, {u"CutAttribute"}, MoCommandDoesNothing, {}, MoContextRule::editable},
        {133, {u"CopyKeyframe", u"CutKeyframe", u"CopyAttribute"}, copyKeyframe, {}, MoContextRule::editable},
        {134, {u"PasteKeyframe", u"PasteKeyframeInsert"}, pasteKeyframe, {}, MoContextRule::editable},
        {135, {u"CopyCurveParam"}, copyCurveParam, {}, MoContextRule::editable},
        {136, {u"PasteCurveParam", u"PasteCurveFlipParam"}, pasteCurveParam, {}, MoContextRule::editable},
        {137, {u"FcChAtCopyCurveParam"}, chartCopyCurveParam},
    });
}
