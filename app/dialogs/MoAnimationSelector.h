#pragma once
// The animation selector: the project's animation packs and animations on a
// check tree, optionally carrying the controls of another dialog; and the
// four launchers of the animation-wide operations that run through it.

#include "platform/rtl/UnicodeString.h"

#include <functional>
#include <map>
#include <vector>

struct MoAnimationLengthScalerParams;
class MoCellMap;
class MoKeyOptimizerParams;
class MoProject;
class MoProjectItem;
class MoVector3;
class TComponent;
class TControl;
struct MoCellmapReferenceChange;

struct MoAnimationSelectorParams {
    TComponent* owner = nullptr;
    MoProject* project = nullptr;  // null opens nothing
    UnicodeString title;           // empty: "AnimationSelectorTitle"
    // Controls of another dialog shown inside the selector; given back to
    // their parent when it closes.
    TControl* extraPanel = nullptr;
    std::function<void()> onActivate;
    std::function<void(int)> onClose;
    // In: the items shown marked. Out: the chosen animations (emptied when
    // the selector opens, so a cancel leaves it empty).
    std::vector<MoProjectItem*>* selection = nullptr;
    bool includeSetup = true;
};

// True when the selector closed with OK. Its window rectangle is kept in
// the option swsAnimeSelector.
bool MoOpenAnimationSelector(MoAnimationSelectorParams& params);

// Each shows its form's TopLayout inside the selector over the caller's
// selection; the parameters are read before and written after OK.
bool MoOpenAnimationResizerDialog(MoProject* project, std::vector<MoProjectItem*>& selection, MoVector3& factors);
bool MoOpenCellmapReferenceChangerDialog(MoProject* project, std::vector<MoProjectItem*>& selection,
                                         MoCellmapReferenceChange& change);
// The reference changer on its own, for the keys selected in the timeline.
bool MoOpenCellmapReferenceChangerDialogSelectedOnly(MoProject* project, MoCellmapReferenceChange& change);
// False also when no kind is chosen.
bool MoOpenKeyOptimizerDialog(MoProject* project, std::vector<MoProjectItem*>& selection,
                              MoKeyOptimizerParams& params);
// False also when the factor is exactly 100 (no change).
bool MoOpenAnimationLengthScalerDialog(MoProject* project, std::vector<MoProjectItem*>& selection,
                                       MoAnimationLengthScalerParams& params);
