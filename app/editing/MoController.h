#pragma once
// The facade over what the user is working on now. The context itself lives
// in the current project and the current frame in the timeline panel; the
// setters store a new value there, tell the views in a fixed order (through
// MoGetControllerHosts) and refresh the commands that depend on it. It is
// also the editor state that the libraries below it read.

#include "app/editing/MoViewUpdater.h"
#include "app/foundation/MoAttributeKind.h"
#include "app/foundation/MoEnums.h"
#include "app/selection/MoFrameControlSelection.h"
#include "app/serialization/MoEditorState.h"
#include "platform/rtl/UnicodeString.h"

#include <functional>
#include <memory>
#include <vector>

class MoAnime;
class MoAttribute;
class MoCell;
class MoCellMap;
class MoControllerPlayerHost;
class MoDocumentBase;
class MoEffectFile;
class MoPart;
class MoProject;
class MoProjectItem;
class MoSequence;
class MoSequencePack;
class MoVector2;
struct MoChangePositionWithPartAnimesParams;
struct MoKeyEditRequest;
class MoUndoCommand;
class MoVolatileAttrKeyList;
template <typename T>
class MoRgba;

// The value about to become current: the item for the project, animation,
// cell-map, cell and part lists; the attribute kind or the frame (in number)
// for the attribute and time lists.
struct MoBeforeChangeValue {
    MoProjectItem* item = nullptr;
    int number = 0;
};
using MoBeforeChangeCallback = std::function<void(const MoBeforeChangeValue& value)>;
// Called in insertion order; nothing removes a callback.
using MoBeforeChangeList = std::vector<MoBeforeChangeCallback>;

class MoPartPredicate;

class MoController : private MoEditorStateSource, private MoCaptionTitleSink {
public:
    // Makes the player host; installs the controller as the editor state and
    // as the caption sink of the view updater.
    MoController();
    virtual ~MoController();
    MoController(const MoController&) = delete;
    MoController& operator=(const MoController&) = delete;

    // ---- current context (getters have no side effects) ----
    MoProject* getProject() const { return project; }
    // Whether the current project was made current only quietly, for its
    // loading code, and the views do not show it yet.
    bool isProjectLoading() const { return projectLoading_; }
    MoAnime* getAnimation_() const;
    MoPart* getPart_() const;
    // -1 when none.
    MoAttributeKind getAttribute_() const;
    MoCellMap* getCellMap_() const;
    MoCell* getCell_() const;
    MoSequence* getSequence_() const;
    // The timeline's frame; without a timeline panel the current
    // animation's remembered frame. Valid without a project.
    int getTime_() const;

    // ---- setters: never fail, null means nothing current ----
    // Quiet only stores p (the opener's first call while loading).
    void SetCurrentProject(MoProject* p, bool quiet);
    void SetCurrentAnime(MoAnime* anime);
    void SetCurrentCellMap(MoCellMap* cellMap, bool selectInSourceList);
    void SetCurrentCell(MoCell* cell, bool flag);
    void SetCurrentPart(MoPart* part, MoAttributeKind kind, bool rowFlag);
    void SetCurrentAttribute(MoAttributeKind kind, bool selectRow, bool followInCurveEditor);
    // From another thread the whole change runs later on the user-interface
    // thread; no view is touched from the calling thread.
    void SetCurrentTime(int frame);
    void SetCurrentSequence(MoSequence* sequence);
    void SetCurrentSequencePack(MoSequencePack* pack);
    void SetCurrentEffectFile(MoEffectFile* effect);
    void SetCurrentItem(MoProjectItem* item);
    void ChangeCurrentCellReferencedFromPart(MoPart* part);
    void SetDirtyObject(MoProject* p, MoDocumentBase* item, bool modified);
    void OnChangeVertexSelection(const std::vector<int>& indices);
    void UpdateThumbnails();

    // ---- setup mode, play range, mesh weights ----
    bool IsModeSetup() const;
    void ChangeSetupMode(bool setup);
    void ToggleSetupMode();
    // The track to evaluate: the animation's own, the setup animation's, or
    // out filled with the animation's keys and the setup pose at frame 0.
    static MoAttribute* makeSetupMergedKeyList(MoVolatileAttrKeyList* out, MoPart* part, MoAttributeKind kind,
                                               MoAnime* setupAnime, MoAnime* anime);
    void SetPlayRange(int first, int last);
    // Frames in the range, 0 when none is set; first and last get the stored
    // frames either way.
    int GetPlayRange(int* first, int* last) const;
    void ClearPlayRange();
    // Mesh weights follow bone and mesh edits only in setup mode with both
    // the automatic and the manual weight switch on.
    bool needsModeRecalcMeshWeights() const override;
    // Bones and meshes.
    bool needsPartRecalcMeshWeights(const MoPart* part) const;
    void performRecalcMeshWeights();
    // Recalculates once when the mode asks and any of the parts needs it.
    void performRecalcMeshWeightsInNeededByParts(std::vector<MoPart*> parts);

    // ---- part colour labels and name colours (one undo step each) ----
    void SetPartColorLabel(const std::vector<MoPart*>& parts, const UnicodeString& labelName);
    void SetPartColorLabel(const std::vector<MoPart*>& parts, const MoRgba<unsigned char>& color);
    void SetPartNameColor(const std::vector<MoPart*>& parts, const MoRgba<unsigned char>& color);
    // Null for an empty list; the caller owns the command.
    static MoUndoCommand* createAddPartsSelectionUndo(std::vector<MoPart*> parts, MoPart* active);

    // ---- window services ----
    // The document part of the main window caption (modified mark and name).
    void SetCaptionTitle(const UnicodeString& text) override;
    void UpdateMainFormCaption();
    const UnicodeString& captionTitle() const { return captionTitle_; }
    void SaveWindowLayout(int slot, const UnicodeString& name);
    // Slot 0: the default layout.
    void RestoreWindowLayout(int slot);
    void AddToSourceList(MoProjectItem* item);
    void RemoveFromSourceList(MoProjectItem* item);
    MoProjectItem* GetSourceListSelection(UnicodeString& kindName, UnicodeString* text) const;
    void FrameControlChartZoomIn();
    void FrameControlChartZoomOut();
    void FrameControlToggleFold();
    void FrameControlTreeExpandActivePartAttributeLinesOnly();
    void UpdateVer4Display(MoProject* p);

    // ---- undo command states ----
    void ClearUndo();
    void RefreshUndoRedoCommand(bool enabled);

    // ---- timeline selection (the live one is the timeline panel's) ----
    // Fills sel from the live selection; its containers may be borrowed
    // from the panel and this unit's buffers, valid until the next read.
    bool GetFrameControlSelection(MoFrameControlSelection* sel) const;
    // Hands sel to the timeline and selects its part rows on the canvas;
    // the timeline's answer.
    bool SetFrameControlSelection(const MoFrameControlSelection& sel);
    bool SelectParts(const std::vector<MoPart*>& parts);
    // The selected part rows; without rows and with includeKeyParts the
    // parts holding selected keys, in row order.
    bool GetSelectedParts(std::vector<MoPart*>& out, bool includeKeyParts) const;
    // Calls the functor for each part of the list in order, skipping locked parts.
    static void ForEachUnlockedPart(const std::vector<MoPart*>& parts, MoPartPredicate* functor);
    // Drop the parts (or part keys) with a selected ancestor, or add every
    // descendant of the selected ones; null works on the live selection.
    void ExcludeChildSelection(MoFrameControlSelection* sel);
    void IncludeChildSelection(MoFrameControlSelection* sel);
    // Drops selected keys that stand on frames without a key.
    void ExcludeBlankSelection();
    // Null part: the current one; kind -1 selects the line area only.
    bool SelectAttributeLine(MoPart* part, MoAttributeKind kind, int frame);
    // Steps the current frame, wrapping around at both ends.
    void MoveCurrentTime(int step);
    // The part of the list that is drawn lowest: the one last in tree order.
    MoPart* GetPartAtLowestLayer(const std::vector<MoPart*>& parts) const;

    // ---- interpolation, position and pivot changes (one undo step each) ----
    // Gives the addressed keys (without a request: the selection's, of the
    // current attribute or of every interpolatable kind) the type; -1 changes
    // nothing. Returns the type.
    MoInterpolationType applyInterpolationType(const MoKeyEditRequest* request, MoInterpolationType type);
    // -1 means linear; with showChooser the user picks among the project's
    // types (dismissing it changes nothing). The type applied, or -1.
    MoInterpolationType ChangeInterpolationType(const MoKeyEditRequest* request, MoInterpolationType type,
                                                bool showChooser);
    void ChangePositionWithPartAnimes(const MoChangePositionWithPartAnimesParams& params);
    // Sets the current cell's pivot; with adjustXYPosAfterCellPivotChange the
    // parts showing the cell keep their place on the canvas.
    void ChangeCellPivot(MoCell* cell, const MoVector2& pivot);

    MoBeforeChangeList onBeforeChangeProject;
    MoBeforeChangeList onBeforeChangeAnime;
    MoBeforeChangeList onBeforeChangeCellMap;
    MoBeforeChangeList onBeforeChangeCell;
    MoBeforeChangeList onBeforeChangePart;
    MoBeforeChangeList onBeforeChangeAttribute;
    MoBeforeChangeList onBeforeChangeTime;
    // Appends a tool window's commit of its pending edit to the project,
    // animation, part, attribute and time lists, in that order. A window
    // adds it once for the run (the lists outlive it), so the commits run in
    // the order the windows were made.
    void addBeforeContextChange(const MoBeforeChangeCallback& callback);
    // The ordinary animation current when setup mode was entered; checked
    // against the project before every use (it may have been deleted).
    MoAnime* animeBeforeSetup = nullptr;   // not owned
    MoProject* project = nullptr;          // owned
    bool projectLoading_ = false;

private:
    // The editor state: the rest forward to the controller and its hosts.
    MoDocumentOwner* currentProject() const override;
    MoAnime* currentAnimation() const override { return getAnimation_(); }
    bool isModeSetup() const override { return IsModeSetup(); }
    bool animationHasPrevLabel() const override;
    bool animationHasNextLabel() const override;
    void collapsedSourceNodes(std::vector<UnicodeString>& animations,
                              std::vector<UnicodeString>& sequences) const override;

    // Calls the callbacks of a before-change list, unless the current
    // project is being set again.
    void notifyBeforeChange(const MoBeforeChangeList& list, const MoBeforeChangeValue& value) const;
    // Runs on the user-interface thread.
    void changeTime(int frame);
    // The saved canvas selection goes back after a mode switch.
    void restoreLayoutSelection(const std::vector<MoPart*>& saved);
    bool isLiveAnime(const MoAnime* anime) const;

    // What the player reports reaches the editor through it while the
    // controller lives.
    std::unique_ptr<MoControllerPlayerHost> playerHost_;
    // Held while the current project is set again: its context only moves
    // through null and back to itself, so no window has an edit to commit.
    bool beforeChangeHeld_ = false;
    // The whole caption: the document part, then the product name.
    UnicodeString captionTitle_;
};

extern MoController gController;
