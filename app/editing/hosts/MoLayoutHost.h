/*
 * Gives commands one abstract interface through which they reach the layout panel, and lets the
 * running program ask which parts of it a window really provides. A single macro list feeds both:
 * expanded inside the class it becomes the virtual functions, and expanded again after the class
 * it becomes the name table and the override check, so the two cannot drift apart. A call goes by
 * virtual dispatch to the window's override or, failing that, to the default body in the row,
 * which returns without a sign that nothing happened. The interface holds no data; the selection
 * list belongs to the implementing object.
 */
#pragma once

#include <vector>
#include "app/editing/hosts/MoHostOperations.h"

// Forward declarations are enough because the rows only pass these types as pointers or hold
// pointers to them in a vector; nothing here looks inside them. A default body that used a member
// of either type would need its full definition included, and so would bring it into each file
// that includes this header.
class MoAnime;
class MoPart;

// The operations of MoLayoutHost, a row each (MoHostOperations.h).
#define MO_LAYOUT_HOST_OPERATIONS(OP)                                                                                 \
    OP(void, rebuild, (MoAnime* anime), {})                                                                           \
    /* Clears the part selection, reloads the canvas colours, re-applies the animation. */                            \
    OP(void, resetCanvas, (), {})                                                                                     \
    OP(void, resetViewPosition, (), {})                                                                               \
    OP(void, rebuildInfo, (MoAnime* anime, bool flag), {})                                                            \
    OP(void, setInfoContentUsable, (bool usable), {})                                                                 \
    /* Recomputes and redraws the canvas; also after a display toggle, whose */                                       \
    /* view setting and check mark the command has already flipped. */                                                \
    OP(void, updateView, (), {})                                                                                      \
    OP(void, changePart, (MoPart* part, int frame), {})                                                               \
    OP(void, onPartUpdate, (MoPart* part), {})                                                                        \
    OP(void, selectParts, (const std::vector<MoPart*>& parts), {})                                                    \
    OP(void, updateGuideline, (), {})                                                                                 \
    /* The canvas's own list of selected parts. */                                                                    \
    OP(std::vector<MoPart*>&, selectedParts, (), = 0;)                                                                \
    /* Rebuilds the tool pop-up after a command. */                                                                   \
    OP(void, recloneLayoutToolPopup, (), {})                                                                          \
    /* ---- what commands ask of the panel, one operation per command (not */                                         \
    /* the canvas's drag operations, MoLayoutOperation of the canvas) */                                              \
    OP(void, FocusSelectionViewPosition, (), {})                                                                      \
    OP(void, ToggleParentalRelation, (), {})                                                                          \
    OP(void, ToggleTransLock, (), {})                                                                                 \
    OP(void, TogglePivotLock, (), {})                                                                                 \
    OP(void, ToggleRotLock, (), {})                                                                                   \
    OP(void, ToggleScaleLock, (), {})                                                                                 \
    OP(void, ToggleMaskDisp, (), {})                                                                                  \
    OP(void, ToggleNormalPartsLock, (), {})                                                                           \
    OP(void, ToggleBoneDisp, (), {})                                                                                  \
    OP(void, ToggleBoneWeightLayer, (), {})                                                                           \
    OP(void, ToggleAutoWeight, (), {})                                                                                \
    OP(void, ToggleManualWeight, (), {})                                                                              \
    OP(void, ShowManualWeightDialog, (), {})                                                                          \
    OP(void, HideManualWeightDialog, (), {})                                                                          \
    OP(void, ToggleShowPartName, (), {})                                                                              \
    /* 0 move, 1 rotate, 2 scale: what the arrow keys change. */                                                      \
    OP(void, ChangeKeyControlMode, (int mode), {})                                                                    \
    /* The part under the pointer behind (false) or in front of (true) the current one. */                            \
    OP(void, SelectBackPart, (bool forward), {})                                                                      \
    OP(void, ZoomIn, (), {})                                                                                          \
    OP(void, ZoomOut, (), {})                                                                                         \
    OP(void, SetEditModeGizmoSRT, (), {})                                                                             \
    OP(void, SetEditModeGizmoScale, (), {})                                                                           \
    OP(void, SetEditModeVertex, (), {})                                                                               \
    OP(void, ChangeGridSize, (), {})                                                                                  \
    OP(void, ChangeGridColor, (), {})                                                                                 \
    OP(void, ShowGuidelineSettingDialog, (), {})                                                                      \
    OP(void, ChangeBGColor, (), {})                                                                                   \
    OP(void, ChangeIKLink, (), {})                                                                                    \
    OP(void, ToggleDeformDragMode, (), {})                                                                            \
    OP(void, ToggleBoneCreateMode, (), {})                                                                            \
    OP(void, DeleteGuideline, (), {})                                                                                 \
    OP(void, DeleteGuidelineAll, (), {})                                                                              \
    OP(void, CopyToGuidelineSetting, (), {})                                                                          \
    OP(void, PasteFromGuidelineSetting, (), {})                                                                       \
    OP(void, ChangeManualWeightModeDirect, (), {})                                                                    \
    OP(void, CopyManualWeight, (), {})                                                                                \
    OP(void, PasteManualWeight, (), {})                                                                               \
    OP(void, ChangeManualWeightModeBrush, (), {})                                                                     \
    OP(void, SwitchManualWeightPaintAndErase, (), {})                                                                 \
    OP(void, SwitchManualWeightViewFilter, (), {})                                                                    \
    OP(void, SetManualWeightCircleSizeLarge, (), {})                                                                  \
    OP(void, SetManualWeightCircleSizeMedium, (), {})                                                                 \
    OP(void, SetManualWeightCircleSizeSmall, (), {})                                                                  \
    OP(void, EditManualWeightBrush, (), {})                                                                           \
    OP(void, ChangeManualWeightBrush, (int brushIndex), {})                                                           \
    OP(void, ChangeManualWeightBone, (int boneIndex), {})

// The layout panel, its information panel and the canvas logic behind it.
class MoLayoutHost {
public:
    // Virtual, so that deleting an implementing window through a MoLayoutHost pointer runs the
    // window's own destructor. It is written by hand and not as a row of the list, so it appears
    // neither in names() nor in the override check.
    virtual ~MoLayoutHost() = default;

    // No semicolons follow the expansion because each row brings its own ending. The rebuild row
    // becomes "virtual void rebuild (MoAnime* anime) {}", while selectedParts becomes "virtual
    // std::vector<MoPart*>& selectedParts () = 0;". That row is the one pure function, since a
    // reference has no neutral value to return, and it keeps the class abstract until a window
    // supplies its list. Callers get that list by non-const reference, so they can change it in
    // place. In the list, notes must stay block comments: the backslashes join the rows into one
    // line, and a line comment would swallow everything after it.
    MO_LAYOUT_HOST_OPERATIONS(MO_HOST_DECLARE_OPERATION)
};

// Has to follow the class, because taking &MoLayoutHost::op needs the complete type. For each row,
// overriddenBy<Impl>() compares the class that declares Impl's member with the one that declares
// the interface's. A window that overrides just resetCanvas and selectedParts gets true at indexes
// 1 and 10, the places of those names in names(), and false elsewhere. An override inherited from
// a class between the two counts as well. Each operation name may appear in one row only: with
// overloads, decltype(&Host::op) would be ambiguous. The semicolon here closes the specialisation,
// which the macro leaves open.
MO_HOST_OPERATIONS(MoLayoutHost, MO_LAYOUT_HOST_OPERATIONS);
