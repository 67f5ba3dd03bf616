#pragma once
// Base of every undo record: a change that can be applied (perform) and
// taken back (revert), alternately, any number of times.

#include "app/foundation/MoAttributeKind.h"
#include "app/selection/MoFrameControlSelection.h"
#include "platform/rtl/UnicodeString.h"

#include <climits>
#include <cstdint>
#include <memory>
#include <set>
#include <vector>

class MoAnime;
class MoAttribute;
class MoCell;
class MoCellMap;
class MoDocumentOwner;
class MoModel;
class MoPart;
class MoPartAnime;
class MoProjectItem;
class MoSequence;
class MoTag;
class MoUndoBuffer;

// What the undo steps asked the views to refresh; the view pass carries it
// out and resets it whole. Nothing here owns what it points at.
struct MoViewRequests {
    bool updateModel = false;
    MoModel* model = nullptr;
    unsigned int modelFlags = 0;
    bool updateLayoutInfo = false;
    unsigned int layoutInfoFlags = 0;
    bool updateAnimationViews = false;
    unsigned int animationViewFlags = 0;
    std::set<MoPart*> partViews;
    std::set<MoAttribute*> curveEditorAttributes;
    std::set<MoAttribute*> curveEditorKeys;
    std::set<MoPartAnime*> curveEditorPartAnimes;
    MoAttribute* lastCurveEditorAttribute = nullptr;
    std::set<MoPart*> parts;
    std::set<MoCell*> cells;
    // The source list and the project's documents.
    // Rebuild its whole tree: the project, as the documents know it.
    const MoDocumentOwner* sourceListProject = nullptr;
    MoProjectItem* updatedProjectItem = nullptr;  // show its new name
    MoProjectItem* addedItemParent = nullptr;
    MoProjectItem* addedItem = nullptr;
    MoProjectItem* removedItem = nullptr;
    bool updateProjectModified = false;           // caption and source-list marks
    bool updateProjectSettings = false;           // the full project update
    MoCellMap* updatedCellMap = nullptr;          // its cell views and thumbnails
    MoCellMap* updatedCellList = nullptr;         // its cell list
    const std::vector<MoTag>* cellTagList = nullptr;   // the cell tags to show
};

// What the undo steps asked to make current; the selection pass, after the
// view pass, carries it out and resets it whole.
struct MoSelectionRequests {
    bool changeCurrentAttribute = false;
    MoAttributeKind currentAttribute = MoAttributeKind::invalid;
    unsigned int currentAttributeFlags = 0;
    MoAttribute* curveEditorKeyList = nullptr;
    bool changeCurveEditorKeyList = false;
    bool changeCurrentPart = false;
    MoPart* currentPart = nullptr;
    bool changeSelection = false;
    std::unique_ptr<MoFrameControlSelection> selection;   // owned copy
    bool changeAnimation = false;
    MoAnime* animation = nullptr;
    int time = INT_MIN;   // INT_MIN: no frame requested
    bool changeSetupMode = false;
    bool setupMode = false;
    bool changeSequence = false;
    MoSequence* sequence = nullptr;
    bool changeCellMap = false;
    MoCellMap* cellMap = nullptr;
    bool changeProjectItem = false;
    MoProjectItem* projectItem = nullptr;
    bool changeCell = false;
    MoCell* cell = nullptr;
    bool changeCellSelection = false;
    std::vector<MoCell*> cellSelection;           // owned copy
    bool changeAutoWeight = false;
    bool autoWeight = false;
};

// Every request the undo buffer carries out after each step.
struct MoViewUpdateRequests : MoViewRequests, MoSelectionRequests {
    // Nothing reads it yet: weights are recalculated by the edits themselves.
    // Neither pass resets it.
    bool recalcMeshWeights = false;
};

// The editor's selection when a command was built; undo asks for it again,
// redo makes it current before the change is applied.
class MoUndoContext {
public:
    virtual ~MoUndoContext() = default;

    void initWithCurrent();
    // Through the view sink at once.
    void restoreToCurrent() const;
    // Queued for the selection pass after the step.
    void requestRestoreToCurrent() const;

    MoAnime* animation = nullptr;
    MoPart* part = nullptr;
    MoAttributeKind attribute = MoAttributeKind::invalid;
    MoCellMap* cellMap = nullptr;
    MoCell* cell = nullptr;
    int time = 0;
    MoProjectItem* projectItem = nullptr;
    std::unique_ptr<MoFrameControlSelection> frameControlSelection;   // owned copy
    std::unique_ptr<std::vector<MoCell*>> cellSelection;               // owned copy
    MoAttribute* curveEditorAttribute = nullptr;
    bool setupMode = false;
    bool autoWeight = false;
};

class MoUndoCommand {
public:
    MoUndoCommand();
    MoUndoCommand(const MoUndoCommand&) = delete;
    MoUndoCommand& operator=(const MoUndoCommand&) = delete;
    virtual ~MoUndoCommand() { MoUndoCommand::onDestroy(); }

    virtual void onPerform() = 0;
    virtual void onRevert() = 0;
    // Runs after every perform and revert.
    virtual void onUpdate() {}
    virtual void undo() {
        revert();
        requestRestoreContext_();
    }
    virtual void redo() {
        restoreContext_();
        perform();
    }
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

    // Copies the timeline selection into the context; done for each command
    // that becomes an entry of an undo stack.
    void storeSelection();
    void restoreContext_() { context.restoreToCurrent(); }
    void requestRestoreContext_() { context.requestRestoreToCurrent(); }

    // View requests, recorded for the buffer's update after the step.
    static void requestUpdateModel(MoModel* model, unsigned int flags);
    static void requestUpdateAnimationViews(unsigned int flags);
    // The layout information panel; flag 1 also the attribute panel.
    static void requestUpdateLayoutInfo(unsigned int flags);
    static void requestUpdatePartViews(MoPart* part);
    static void requestUpdatePart(MoPart* part);
    static void requestUpdateCell(MoCell* cell);
    static void requestRecalcMeshWeights();
    static void requestChangeCurrentPart(MoPart* part);
    static void requestChangeFrameControlSelection(const MoFrameControlSelection& selection);
    static void requestUpdateCurveEditorAttribute(MoAttribute* track);
    static void requestUpdateCurveEditorKeys(MoAttribute* track);
    static void requestChangeCurveEditorKeyList(MoAttribute* track);
    static void requestChangeCurrentAttribute(MoAttributeKind kind, unsigned int flags);
    static void requestUpdateCurveEditorPartAnime(MoPartAnime* partAnime);
    static void requestChangeCurrentAnimation(MoAnime* animation);
    static void requestChangeCurrentTime(int frame);
    // The requested frame, INT_MIN when none.
    static int getRequestedCurrentTime();
    // The frame the editor shows now (the view sink's; 0 without one).
    static int getCurrentTime();
    static void requestChangeSetupMode(bool setupMode);
    static void requestUpdateSourceList(const MoDocumentOwner* project);
    static void requestUpdateProjectItem(MoProjectItem* item);
    static void requestAddProjectItem(MoProjectItem* parent, MoProjectItem* item);
    static void requestRemoveProjectItem(MoProjectItem* item);
    static void requestUpdateProjectModified();
    static void requestChangeCurrentSequence(MoSequence* sequence);
    static void requestChangeCurrentCellMap(MoCellMap* cellMap);
    static void requestChangeProjectItem(MoProjectItem* item);
    static void requestUpdateProjectSettings();
    static void requestUpdateCellMap(MoCellMap* cellMap);
    static void requestUpdateCellList(MoCellMap* cellMap);
    static void requestUpdateCellTagList(const std::vector<MoTag>* tags);
    static void requestChangeCurrentCell(MoCell* cell);
    static void requestChangeCellListSelection(const std::vector<MoCell*>& cells);
    static void requestChangeAutoWeight(bool autoWeight);
    static MoViewUpdateRequests& pendingRequests();

    UnicodeString name;
    UnicodeString altName;
    MoUndoContext context;
    bool performed = false;
    MoUndoBuffer* owner = nullptr;
    // Unique for the run; a saved point names its command by this, since an
    // address may be reused by a later command.
    const std::uint64_t serial;
};

// The commands pushed while an undo group was open: one undo step. Only the
// members change the model; the group restores its own context.
class MoUndoGroupCommand : public MoUndoCommand {
public:
    ~MoUndoGroupCommand() override;
    void onPerform() override {}
    void onRevert() override {}
    void undo() override;
    void redo() override;

    std::vector<std::unique_ptr<MoUndoCommand>> commands;   // in push order
};
