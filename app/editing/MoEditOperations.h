#pragma once
// The one door through which panels, dialogs and commands change the model
// of the open project: each operation builds undo commands and hands them,
// with the document they change, to executeCommand.

#include "app/editing/MoKeyValueOperation.h"
#include "app/foundation/MoAttributeKind.h"
#include "app/foundation/MoEnums.h"
#include "app/geometry/MoVector.h"
#include "app/model/MoIntPoint.h"
#include "app/undo/MoUndoRecording.h"
#include "platform/rtl/UnicodeString.h"

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <utility>
#include <vector>

class MoAnime;
class MoAnimePack;
class MoAttribute;
class MoBgImageSettings;
class MoCell;
class MoCellMap;
class MoDocumentBase;
class MoEffectFile;
class MoKeyOptimizerParams;
struct MoKeyEditRequest;
struct MoCellmapReferenceChange;
class MoCellMapTexture;
struct MoAnimationLengthScalerParams;
class MoCellRef;
class MoColorBlendAnime;
class MoDeformAttr;
class MoEffectAttr;
class MoGuidelineParam;
class MoInstanceAttr;
class MoKeyframe;
struct MoLabel;
class MoMeshBind;
class MoPart;
class MoPartAnime;
class MoPartAnimeClipboardData;
class MoPartsColorAnime;
class MoShaderAnime;
class MoSignalAttr;
class MoUserData;
class MoVertexAnime;
class MoProject;
class MoProjectItem;
class MoSequence;
class MoSequencePack;
class MoUndoCommand;
enum class MoSortMode : int;
enum class MoTreeInsertPosition : std::int32_t;

// Where a frame-count change adds or removes frames; any other value changes
// the count alone.
enum class MoFrameScalingType : int { defaultType = -1, atEnd = 0, atStart = 1 };

// One operation run on each animation of a list by applyToAnimations.
class MoAnimePredicate {
public:
    virtual ~MoAnimePredicate() = default;
    virtual UnicodeString name() const { return u"AnimePredicate"; }
    virtual void operator()(MoAnime* anime) = 0;
};

// What CreatePart makes: empty name means the cell's name, else "part";
// position -1 means first child of the target.
struct MoCreatePartParams {
    UnicodeString name;
    MoPartType type = MoPartType::null;
    MoPart* target = nullptr;
    MoTreeInsertPosition position = static_cast<MoTreeInsertPosition>(-1);
    MoCell* cell = nullptr;              // a CELL key showing it
    const MoVector2* viewPos = nullptr;  // drop point on the layout canvas
    const MoVector2* localPos = nullptr; // position in the parent, without viewPos
    bool selectNewPart = true;
};

// The manual weight window as the mesh drawing and the layout canvas ask
// it; the window registers itself while it exists. The operations beyond
// the two queries default to a window that does nothing.
class MoManualWeightWindow {
public:
    virtual ~MoManualWeightWindow() = default;
    virtual bool IsViewFilter() const = 0;
    virtual int GetCurrentBoneIndex() const = 0;

    // Visible with weight editing enabled; in direct (vertex) mode.
    virtual bool IsEnable() const { return false; }
    virtual bool IsEditable() const { return false; }
    virtual bool IsPaint() const { return false; }
    virtual bool IsErase() const { return false; }
    // 2, 3 or 5 pixels by the circle size setting.
    virtual int GetWeightCircleSize() const { return 0; }
    // The current brush's radius in pixels, 1 without a brush.
    virtual float GetCurrentBrushRadius() const { return 1.0f; }
    virtual bool HasBone(int boneIndex) const { return false; }
    // What the canvas's weight menus show.
    virtual bool CanCopy() const { return false; }
    virtual bool CanPaste() const { return false; }
    virtual bool IsWeightCircleSizeLarge() const { return false; }
    virtual bool IsWeightCircleSizeMedium() const { return false; }
    virtual bool IsWeightCircleSizeSmall() const { return false; }
    // Index to display name, in index order.
    virtual std::map<int, UnicodeString> GetBrushMap() const { return {}; }
    virtual std::map<int, UnicodeString> GetBoneMap() const { return {}; }
    virtual int GetCurrentBrushIndex() const { return -1; }

    // Shows the window (the flag as the window takes it); closes it.
    virtual void Open(bool flag) {}
    virtual void Close() {}

    virtual void ChangeModeDirect() {}
    virtual void ChangeModeBrush() {}
    virtual void Copy() {}
    virtual void Paste() {}
    virtual void ChangePaint() {}
    virtual void ChangeErase() {}
    virtual void SetViewFilter(bool on) {}
    virtual void SetWeightCircleSizeLarge() {}
    virtual void SetWeightCircleSizeMedium() {}
    virtual void SetWeightCircleSizeSmall() {}
    virtual void EditBrush() {}
    virtual void ChangeBrush(int brushIndex) {}
    virtual void ChangeBone(int boneIndex) {}

    // A brush stroke at a point of the canvas (layout coordinates) over the
    // vertex under it (-1 for none); the commit ends the stroke.
    virtual void OnWeightPaint(int vertexIndex, const MoVector2& layoutPoint, float zoom) {}
    virtual void OnWeightPaintCommit(int vertexIndex, const MoVector2& layoutPoint, float zoom) {}
    virtual void AddCurrentBrushRadius(float delta, bool notify) {}
    virtual void AddCurrentBrushPower(float delta, bool notify) {}
};
// Not owned; null when the window is gone. Returns the previous one.
MoManualWeightWindow* MoSetManualWeightWindow(MoManualWeightWindow* window);
// The registered window, null when none.
MoManualWeightWindow* MoGetManualWeightWindow();

class MoEditOperations {
public:
    // One queued animation resize: the animations no earlier request named,
    // scaled by x horizontally, y vertically and z in depth.
    struct ResizeAnimationRequest_ {
        std::vector<MoAnime*> animations;
        MoVector3 scale;
        MoCellMap* cellMap = nullptr;
    };
    // One queued cell-map resize: the size the document records and the
    // size of the image now loaded.
    struct ResizeCellMapRequest_ {
        MoIntPoint oldSize;
        MoIntPoint newSize;
        MoCellMap* cellMap = nullptr;
    };

    MoEditOperations();
    virtual ~MoEditOperations();
    MoEditOperations(const MoEditOperations&) = delete;
    MoEditOperations& operator=(const MoEditOperations&) = delete;

    // The controller's current project, null when none.
    static MoProject* getProject_();
    // The same for an operation that needs one: its absence is reported.
    static MoProject* requireProject_();

    // Sets the undo recording flag and returns its previous value. A scope
    // that switches it holds a MoUndoRecordingGuard (app/undo/MoUndoRecording.h),
    // which gives the previous value back however the scope is left.
    static bool setUndoRecording(bool on);
    static bool isUndoRecording();
    // Opens or closes one level of undo grouping: the commands executed in
    // between are one undo step with one view update, at the close. The
    // level is held by an object (app/undo/MoUndoGroupSection.h): a
    // MoUndoGroupSection within one function, and for a drag from its press
    // a MoUndoDragStep or a section the view keeps until the drag ends.
    static void beginUndoGroup();
    static void endUndoGroup();

    // With recording on, the item's undo buffer takes the command, performs
    // it (unless sDoActionNow_ is off) and the global undo order records the
    // item; otherwise the command is performed and destroyed. The item is
    // then modified. False without an item, or when recording is on and the
    // item has no undo buffer: the command is then destroyed unperformed
    // (with recording off it is still performed).
    static bool executeCommand(MoProjectItem* item, MoUndoCommand* command);
    // The animation of the name in the animation pack of the name in the
    // current project, or null.
    static MoAnime* findAnime(const UnicodeString& packName, const UnicodeString& animeName);

    // Forgets the queued animation resizes.
    void clearResizeAnimationRequests();

    // Off: recorded commands wait in their buffer until performPending.
    static bool& sDoActionNow_;

    // --- project files: import, create, delete, rename, sequences, re-pointing

    // One animation offered as an instance source: "pack:animation".
    struct AnimationListEntry {
        UnicodeString text;
        MoAnime* anime = nullptr;
    };
    // Whether some pack of the current project holds that very animation.
    static bool HasAnimation(const MoAnime* anime);
    // Every animation of every pack; with referableOnly only those an
    // instance part of the current animation's pack may show (none without a
    // current animation).
    static void EnumrateAnimation(std::vector<AnimationListEntry>& out, bool referableOnly);
    // Whether an instance part of the current animation's pack may show the
    // animation: one of the animations EnumrateAnimation lists referable.
    static bool IsReferableAnimation(const MoAnime* anime);
    // The instance parts of every pack that show the animation.
    static void EnumerateInstancePartsReferTo(std::vector<MoPart*>& out, const MoAnime* anime);
    // The packs owning those parts, each once.
    static void EnumerateAnimePacksHavingInstancePartsReferTo(std::vector<MoAnimePack*>& out, const MoAnime* anime);
    // The packs whose instance parts show any animation of the pack, each once.
    static void EnumerateAnimePacksHavingInstancePartsReferTo(std::vector<MoAnimePack*>& out,
                                                              const MoAnimePack* pack);
    // The effect parts of every pack that show the effect file.
    static void EnumerateEffectPartsReferTo(std::vector<MoPart*>& out, const MoEffectFile* effect);
    // The effect files with a node drawing the cell, each once.
    static void EnumerateEffectFilesReferTo(std::vector<MoEffectFile*>& out, const MoCell* cell);
    // Resolves every instance part again by its stored pack and animation
    // names; one warning per part left without an animation.
    static void RelinkMissingRefAnimes();
    // A part just made by a drop plays the animation: the player and every
    // view of the part show it at once. No step of its own: the part's
    // creation keeps the part, and the part keeps what it plays.
    static void SetNewInstanceRefAnime(MoPart* part, MoAnime* anime);
    // The deferred call of the interpolation command: the chooser, then the
    // chosen type on the selected keys (every interpolated kind of selected
    // part keys). Always done.
    static bool ChangeIpTypeCallback(void* context);

    // What the import hands to its load job and gets back.
    struct ImportJob {
        std::vector<UnicodeString> files;
        bool isImport = false;
        UnicodeString errorText;               // one line per path that failed
        MoProjectItem* resultItem = nullptr;   // the last document made
    };
    // Adds documents and images (copied into the project, each with a new
    // cell map) to the current project; failures are reported once at the
    // end. A project file among them is not imported.
    void importFiles(const std::vector<UnicodeString>& files, bool isImport);
    // The load job of importFiles; errorText and resultItem may be null.
    void loadImportedFiles(const std::vector<UnicodeString>& files, bool isImport, UnicodeString* errorText,
                           MoProjectItem** resultItem);
    // The job entry for the progress dialog: param is an ImportJob address.
    static void loadImportedFilesProc(long param);
    // New documents for the path (a folder and a default file name); the
    // user confirms the file. Null when cancelled or failed. Not undoable.
    MoAnimePack* CreateAnimationFile(const UnicodeString& path);
    MoCellMap* CreateCellMapFile(const UnicodeString& path);
    MoEffectFile* CreateEffectFile(const UnicodeString& path);
    MoSequencePack* CreateSequenceFile(const UnicodeString& path);

    // Deletes the document with its file (moved to the trash) after the
    // questions; false when refused or failed. Not undoable.
    bool DeleteFile(MoDocumentBase* document, bool skipUsageQueries);
    // Takes a document or image out of the project; the file stays.
    bool RemoveFromProject(MoProjectItem* item, bool noQuery);
    // Writes the document under a file name the user chooses and adds the
    // copy to the project.
    bool DuplicateFile(MoDocumentBase* document);
    // Renames a part, animation or cell (the current one; undoable) or a
    // document (written under the new file name; not undoable). True also
    // for an unchanged name or a kind without a name; false after telling
    // the user why. nameOut gets the item's name afterwards.
    bool renameItem(MoProjectItem* item, const UnicodeString& newName, UnicodeString* nameOut);

    // Re-points the cell keys of each animation (one command on each pack,
    // one global undo step); the batch's result.
    bool ChangeCellmapReference(const std::vector<MoAnime*>& animations, const MoCellmapReferenceChange& change);
    // Deletes the redundant keys of each animation, one global undo step.
    bool OptimizeKey(const std::vector<MoAnime*>& animations, const MoKeyOptimizerParams& params);
    // Deletes the redundant keys of the part's animation in anime (locked
    // parts keep theirs); true when a command was run.
    bool OptimizeKeyInPart(MoAnime* anime, MoPart* part, const MoKeyOptimizerParams& params);
    // Deletes the redundant keys among those selected in the timeline, each
    // judged against its track as it was before.
    bool OptimizeKeyInSelection(MoAnime* anime);
    // The frame action of that request: the part's animation in the current
    // animation, every kind of the request but signals.
    static void optimizeKeyAtFrame(MoPart* part, int frame, const MoKeyEditRequest& request);

    // Sequences of the current sequence pack; each is one undo step on it.
    void AddSequence(const UnicodeString& name);
    bool DeleteSequence(MoSequence* sequence);
    void DuplicateSequence(MoSequence* sequence);
    void UpdateSequence(MoSequence* sequence, const MoSequence& contents);

    // --- animations: add, delete, batches, resizing, frames, settings, labels

    // On the pack of the current animation. Deleting asks first when
    // instance parts show the animation (false: declined, nothing changed)
    // and clears their references in the same undo step.
    void AddAnimation(const UnicodeString& name);
    bool DeleteAnimation(MoAnime* anime);
    void DuplicateAnimation(MoAnime* anime);

    // Runs the operation on each animation in list order; false without a
    // project or when an operation threw (the rest are then skipped).
    bool applyToAnimations(const std::vector<MoAnime*>& animations, MoAnimePredicate& operation);
    void ResizeAnimation(const std::vector<MoAnime*>& animations, const MoVector3& scale);
    // Animations are resized when named; bone parts and mesh weights follow
    // for every pack involved. One global undo entry.
    bool ResizeAnimationAndBoneParts(MoProject* project, const std::vector<MoProjectItem*>& items,
                                     const MoVector3& scale, bool resizeBones);
    void requestResizeAnimations(const std::vector<MoAnime*>& animations, const MoVector3& scale,
                                 MoCellMap* cellMap);
    // Asks once for every queued request; false when none was queued.
    bool queryResizeAnimations(void* ignored);
    // The same as a deferred call (context: the facade or null): always done.
    static bool queryResizeAnimationsProc(void* context);
    void requestResizeCellMaps(const MoIntPoint& oldSize, const MoIntPoint& newSize, MoCellMap* cellMap);
    // Not undoable.
    bool ResizeCellMap(MoCellMap* cellMap, const MoIntPoint& oldSize, const MoIntPoint& newSize, bool resize,
                       bool keepOldSize);
    void doRequestedResizeCellMaps(bool resize, bool keepOldSize);
    void clearResizeCellMapRequests();
    bool queryRequestedResizeCellMaps(void* ignored);
    // Makes the cell maps queue their size changes here.
    static void installCellMapRequests();

    // Settings of the current animation; an unchanged value records nothing.
    void ChangeCanvasSize(const MoIntPoint& size);
    void ChangeAnimationPivot(const MoVector2& pivot);
    void ChangeAnimationIKLink(int depth);
    void ChangeAnimationFps(int fps);
    void ChangeAnimationSortMode(MoSortMode mode);
    void ChangeAnimationBGImageFront(MoBgImageSettings settings);
    void ChangeAnimationBGImageBack(MoBgImageSettings settings);
    // Not undoable.
    void ChangeAnimationSetupmode(bool setup);

    // Frames of the current animation.
    void InsertFrames(int frame, int count);
    void DeleteFrames(int frame, int count);
    bool ChangeAnimationStartEndFrame(int start, int end);
    bool ChangeAnimationFrameCount(int newCount, MoFrameScalingType type);
    void ScaleAnimationLength(const std::vector<MoAnime*>& animations, MoAnimationLengthScalerParams& params);

    // Labels and guidelines: a null animation is the current one, a frame
    // of -1 (where allowed) the current frame. Recorded on the pack of the
    // current animation.
    void addLabel(MoAnime* anime, const UnicodeString& name, int frame);
    void deleteLabel(MoAnime* anime, MoLabel* label);
    void renameLabel(MoAnime* anime, MoLabel* label, const UnicodeString& name);
    void moveLabel(MoAnime* anime, int fromFrame, int toFrame);
    void shiftLabels(MoAnime* anime, int frame, int delta);
    void deleteLabelsInPlaybackRange(MoAnime* anime);
    void deleteAllLabels(MoAnime* anime);
    // The animation takes the guideline objects over.
    void updateGuideline(MoAnime* anime, std::vector<MoGuidelineParam*> guidelines);
    bool hasLabel(MoAnime* anime, int frame);
    bool hasLabel(MoAnime* anime, const MoLabel* label);
    MoLabel* getLabelAt(MoAnime* anime, int frame);
    bool hasLabelName(MoAnime* anime, const UnicodeString& name);
    // A key at the frame flips; without one, a key with the shown value.
    void ToggleHideKey(MoPart* part, int frame);

    // --- parts: settings, create/delete/move, clipboard, cells, mesh weights

    // Part settings: each copies the part, sets the field and runs one
    // part-replace record on the current animation's pack, also when the
    // value does not change.
    void ChangePartType(MoPart* part, MoPartType type);
    void ChangePartBoundsType(MoPart* part, MoBoundsType type);
    void ChangePartInheritType(MoPart* part, MoInheritType type);
    void ChangePartInheritRate(MoPart* part, MoAttributeKind kind, float rate);
    // Recorded on the pack that owns the part's model.
    void InitializePartInheritSettings(MoPart* part);
    void ChangePartAlphaBlendType(MoPart* part, MoBlendType type);
    void ChangePartWrapMode(MoPart* part, MoTexWrapMode mode);
    void ChangePartFilterMode(MoPart* part, MoTexFilterMode mode);
    void ChangePartRefEffectName(MoPart* part, const UnicodeString& effectName);
    void ChangePartRefAnimeName(MoPart* part, const UnicodeString& packName, const UnicodeString& animeName);
    // With the weights recalculated in the same undo step where the mode asks.
    void ChangePartMeshWeightCalcSetting(MoPart* part, int type);
    void ChangePartMeshWeightSetStrong(MoPart* part, int strength);
    void ChangePartShow(MoPart* part, bool show);
    void ChangePartLock(MoPart* part, bool locked);
    void ChangePartMaskEnable(MoPart* part, bool enable);
    // Every setting from source, which the caller keeps.
    void ChangePartInfo(MoPart* part, const MoPart* source);
    // A taken name is made unique; null part means the current part.
    bool RenamePart(const UnicodeString& name, MoPart* part);
    // Renames the current animation, the name made valid and unique.
    bool RenameAnimation(const UnicodeString& name);

    // A point of the layout canvas's view in layout coordinates: the canvas
    // installs its camera. Without one the point is taken as it is.
    using ViewToLayout = std::function<MoVector2(const MoVector2& viewPos)>;
    static ViewToLayout viewToLayoutPos;
    // The part that a part created at position relative to target is put
    // below (null for a null target): the target for a child, its parent for
    // a sibling, and the root itself beside the root, which has no siblings.
    // The rules of what may be added are asked of this part.
    static MoPart* parentOfNewPart(MoPart* target, MoTreeInsertPosition position);
    // Null without a current animation.
    MoPart* CreatePart(const MoCreatePartParams& params);
    MoPart* CreatePart(const UnicodeString& name, MoPartType type, MoPart* target, MoTreeInsertPosition position,
                       MoCell* cell, const MoVector2* viewPos, const MoVector2* localPos);
    // Null items: the timeline's part selection; null animation: the current one.
    void DeleteParts(std::vector<MoProjectItem*>* items, MoAnime* anime);
    void MoveParts(MoPart* target, MoTreeInsertPosition position, const std::vector<MoPart*>& parts);
    // Clears a mesh part's bone binding, undoably.
    void removeBindInfo(MoAnimePack* pack, MoPart* meshPart);
    // Replaces a mesh binding by a copy of newBind, undoably.
    void setMeshBind(MoAnimePack* pack, MoMeshBind* target, MoMeshBind* newBind);

    // Puts the selected parts on the editor clipboard; cut then deletes them.
    void CopyParts(bool cut, bool withAnimes, bool withDescendants);
    // Null entries: the clipboard's; null animation, destination: the
    // current ones; position -1: before the destination. False when nothing
    // was pasted.
    bool PasteParts(const std::vector<MoPartAnimeClipboardData*>* entries, MoAnime* anime, MoPart* destination,
                    MoTreeInsertPosition position, bool withAnimes);
    void DuplicateParts(bool withAnimes);

    // Cells, on the cell map's own undo buffer. Null cell map or cell means
    // the current one; without one nothing changes.
    bool ChangeCell(MoCell* cell, const MoCell* values);
    bool ChangeCellAttributes(const UnicodeString* name, const MoIntPoint* position, const MoIntPoint* size,
                              const MoVector2* pivot);
    bool RenameCell(const UnicodeString& name);
    bool ChangeCellPivot(const MoVector2& pivot);
    MoCell* AddCell(const MoCell* source, MoCellMap* cellMap, MoCell* before);
    bool DeleteCell(MoCell* cell, MoCellMap* cellMap);
    bool MoveCellIndex(MoCell* cell, MoCell* before, MoCellMap* cellMap);
    using CellOrder = std::function<bool(const MoCell*, const MoCell*)>;
    // Null order: by name.
    bool SortCellList(MoCellMap* cellMap, const CellOrder& order);
    void SetCellMeshFlag(MoCell* cell, bool mesh);
    bool ChangeCellMapImage(MoCellMapTexture* texture, MoCellMap* cellMap);
    // Re-links CELL keys whose cells were not found, after cell maps were added.
    void LinkMissingCellKeyToCellMap();

    // Mesh weights computed by the player's mesh animator: undoable for the
    // player's animation (all meshes or the listed ones), directly for every
    // pack's setup animation after a project was opened.
    void applyMeshWeightAll();
    void applyMeshWeightSelection(const std::vector<MoPart*>& parts);
    void applyMeshWeightForceAll();
    // The bone the manual weight window filters on, -1 when none.
    int GetManualWeightViewFilterBoneId();
    // An empty step whose undo and redo refresh the attribute views.
    void UpdateAttibuteWindowsRequest(MoProjectItem* item);

    // --- keys: values, requests, add/delete/move, setup keys, clipboard, flip

    // Gives the key of the kind at the frame the value, or merges it into the
    // old one (the result clamped to the kind's range); with createKey a
    // missing key is added first. Null part and anime, and frame -1, mean
    // the current ones. T must be the kind's value type.
    void setKeyValue(MoAttributeKind kind, bool value, bool createKey, MoPart* part, int frame,
                     MoKeyValueOperation merge, MoAnime* anime);
    void setKeyValue(MoAttributeKind kind, int value, bool createKey, MoPart* part, int frame,
                     MoKeyValueOperation merge, MoAnime* anime);
    void setKeyValue(MoAttributeKind kind, float value, bool createKey, MoPart* part, int frame,
                     MoKeyValueOperation merge, MoAnime* anime);
    void setKeyValue(MoAttributeKind kind, const MoCellRef& value, bool createKey, MoPart* part, int frame,
                     MoKeyValueOperation merge, MoAnime* anime);
    void setKeyValue(MoAttributeKind kind, const MoPartsColorAnime& value, bool createKey, MoPart* part, int frame,
                     MoKeyValueOperation merge, MoAnime* anime);
    void setKeyValue(MoAttributeKind kind, const MoColorBlendAnime& value, bool createKey, MoPart* part, int frame,
                     MoKeyValueOperation merge, MoAnime* anime);
    void setKeyValue(MoAttributeKind kind, const MoShaderAnime& value, bool createKey, MoPart* part, int frame,
                     MoKeyValueOperation merge, MoAnime* anime);
    void setKeyValue(MoAttributeKind kind, const MoVertexAnime& value, bool createKey, MoPart* part, int frame,
                     MoKeyValueOperation merge, MoAnime* anime);
    void setKeyValue(MoAttributeKind kind, const MoUserData& value, bool createKey, MoPart* part, int frame,
                     MoKeyValueOperation merge, MoAnime* anime);
    void setKeyValue(MoAttributeKind kind, const MoSignalAttr& value, bool createKey, MoPart* part, int frame,
                     MoKeyValueOperation merge, MoAnime* anime);
    void setKeyValue(MoAttributeKind kind, const MoInstanceAttr& value, bool createKey, MoPart* part, int frame,
                     MoKeyValueOperation merge, MoAnime* anime);
    void setKeyValue(MoAttributeKind kind, const MoEffectAttr& value, bool createKey, MoPart* part, int frame,
                     MoKeyValueOperation merge, MoAnime* anime);
    void setKeyValue(MoAttributeKind kind, const MoDeformAttr& value, bool createKey, MoPart* part, int frame,
                     MoKeyValueOperation merge, MoAnime* anime);

    // Visits every addressed (part, frame) of the current animation in one
    // undo group. deferPerform: the commands run together at the end, so
    // every visit sees the keys as they were.
    void applyKeyEditRequest(const MoKeyEditRequest& request, bool deferPerform);

    // A key holding the value the attribute shows at the frame (kind -1:
    // the part type's default keys, and null is returned). Null when the
    // part is locked or the frame already holds a key.
    MoKeyframe* addKeyframe(int frame, MoAttributeKind kind, MoPart* part = nullptr,
                            MoPartAnime** partAnimeOut = nullptr, MoAnime* anime = nullptr);
    // kind -1: the keys of every kind at the frame.
    void deleteKeyframe(int frame, MoAttributeKind kind, MoPart* part = nullptr);
    // Every kind at each listed (part, frame); without a list the timeline's
    // selected keys.
    void DeleteSelectedKeys(const std::vector<std::pair<MoPart*, int>>* keys);
    void DeleteSelectedKeys() { DeleteSelectedKeys(nullptr); }
    // Drags the selected keys by toFrame - fromFrame; keys they land on go.
    void moveSelectedKeys(int fromFrame, int toFrame, bool moveKeysBefore, bool moveKeysAfter);
    // The current part's key of the kind at the frame takes key's content.
    void replaceKeyframe(int frame, MoAttributeKind kind, const MoKeyframe& key);

    // Keys an armature part's bone pose at the frame of the current animation.
    void BoneParamAddKeyframe(int frame, MoPart* part, MoPartAnime** partAnimeOut);
    // Keys at the frame every attribute the setup animation keys for the part.
    void SetupAttributeAddKeyframe(int frame, MoPart* part, MoPartAnime** partAnimeOut);
    // Writes the first-key values of the current animation to setup frame 0.
    void AnimationToSetupKey();

    // The selected keys (or the current part's key at the current frame) onto
    // the editor clipboard, relative to the first selected frame; useKinds
    // limits part rows to the listed kinds (null: the kinds they have).
    void CopyKeyframe(bool cut, bool useKinds, const std::vector<MoAttributeKind>* kinds);
    // The clipboard's keys at the part and frame (null, -1: the current
    // ones), overwriting or opening frames first.
    void PasteKeyframe(bool insert, MoPart* part, int frame);
    // The handle shapes of the keys (nextKeys[i]: the key after keys[i], or
    // null) onto the editor clipboard.
    void CopyCurveParam(const std::vector<MoKeyframe*>& keys, const std::vector<MoKeyframe*>& nextKeys);
    // Rebuilds the clipboard's shapes on count keys of the track from the
    // key at frame on, records taken from start (count -1: all of them).
    void PasteCurveParam(MoAttributeKind kind, MoAttribute* attribute, int frame, bool flip, int start, int count);
    // Records of the curve parameter list on the clipboard; 0 without one.
    int GetCurveParamCount();
    // Mirrors the keys of every selected stretch of frames in time.
    void FlipKeyframeSelected();
    // The key(s) in effect before the frame, copied to it (kind -1: the
    // current kind, or every kind when there is none).
    void DuplicatePreviousKeyframe(int frame, MoAttributeKind kind, MoPart* part);
    // A zero deform key at the current frame of each selected mesh part.
    void ResetDeformSelected();

    std::vector<ResizeAnimationRequest_> animationRequests;
    std::set<MoAnime*> requestedAnimations;
    std::vector<ResizeCellMapRequest_> cellMapRequests;

    // What the last part copy collected; clearEditStatus forgets it.
    struct PartCopyState {
        MoAnime* anime = nullptr;
        MoPart* part = nullptr;
        std::vector<MoPart*> parts;
    };
    static PartCopyState partCopy_;
};

// Empties the part-copy state and the queued animation resizes and switches
// undo recording on. Runs at start-up and whenever the current project changes.
void clearEditStatus();

extern MoEditOperations* gEditOperations;
