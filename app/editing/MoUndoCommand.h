#pragma once
// Base of every undo record: a change that can be applied (perform) and
// taken back (revert), alternately, any number of times.

#include "app/editing/MoFrameControlSelection.h"
#include "app/model/MoAttributeKind.h"
#include "platform/rtl/UnicodeString.h"

#include <set>

class MoAttribute;
class MoModel;
class MoPart;
class MoPartAnime;
class MoUndoBuffer;

// What the undo steps asked the views to refresh; the undo buffer carries
// the requests out after each step. Nothing here owns what it points at.
struct MoViewUpdateRequests {
    bool updateModel = false;
    MoModel* model = nullptr;
    unsigned int modelFlags = 0;
    bool updateAnimationViews = false;
    unsigned int animationViewFlags = 0;
    bool changeCurrentAttribute = false;
    MoAttributeKind currentAttribute = MoAttributeKind::invalid;
    unsigned int currentAttributeFlags = 0;
    std::set<MoPart*> partViews;
    std::set<MoAttribute*> curveEditorAttributes;
    std::set<MoAttribute*> curveEditorKeys;
    std::set<MoPartAnime*> curveEditorPartAnimes;
    MoAttribute* lastCurveEditorAttribute = nullptr;
    MoAttribute* curveEditorKeyList = nullptr;
    bool changeCurrentPart = false;
    MoPart* currentPart = nullptr;
    bool changeSelection = false;
    MoFrameControlSelection selection;
    std::set<MoPart*> parts;
};

class MoUndoCommand {
public:
    MoUndoCommand() = default;
    MoUndoCommand(const MoUndoCommand&) = delete;
    MoUndoCommand& operator=(const MoUndoCommand&) = delete;
    virtual ~MoUndoCommand() { MoUndoCommand::onDestroy(); }

    virtual void onPerform() = 0;
    virtual void onRevert() = 0;
    // Runs after every perform and revert.
    virtual void onUpdate() {}
    virtual void undo() { revert(); }
    virtual void redo() { perform(); }
    virtual void onDestroy() {}

    // Each applies only from the other state, so repeated calls are harmless.
    void perform() {
        if (performed) return;
        onPerform();
        onUpdate();
        performed = true;
    }
    void revert() {
        if (!performed) return;
        onRevert();
        onUpdate();
        performed = false;
    }

    // View requests, recorded for the buffer's update after the step.
    static void requestUpdateModel(MoModel* model, unsigned int flags);
    static void requestUpdateAnimationViews(unsigned int flags);
    static void requestUpdatePartViews(MoPart* part);
    static void requestUpdatePart(MoPart* part);
    static void requestChangeCurrentPart(MoPart* part);
    static void requestChangeFrameControlSelection(const MoFrameControlSelection& selection);
    static void requestUpdateCurveEditorAttribute(MoAttribute* track);
    static void requestUpdateCurveEditorKeys(MoAttribute* track);
    static void requestChangeCurveEditorKeyList(MoAttribute* track);
    static void requestChangeCurrentAttribute(MoAttributeKind kind, unsigned int flags);
    static void requestUpdateCurveEditorPartAnime(MoPartAnime* partAnime);
    static MoViewUpdateRequests& pendingRequests();

    UnicodeString name;
    UnicodeString altName;
    bool performed = false;
    MoUndoBuffer* owner = nullptr;
};
