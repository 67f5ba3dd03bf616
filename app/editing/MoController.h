#pragma once
// The facade over what the user is working on now. The context itself lives
// in the current project.

#include "app/editing/MoFrameControlSelection.h"
#include "app/model/MoAttributeKind.h"

#include <vector>

class MoAnime;
class MoPart;
class MoProject;

class MoController {
public:
    virtual ~MoController();

    MoProject* getProject() const { return project; }
    // The current animation, null without a project or animation.
    MoAnime* getAnimation_() const;
    // The current attribute kind, -1 when none.
    MoAttributeKind getAttribute_() const;
    bool isSetupMode() const;
    // The current part, null without a project or part.
    MoPart* getPart_() const;
    // Makes the frame current and writes it into the current animation.
    void SetCurrentTime(int frame);
    // The timeline selection without the parts that have a selected ancestor.
    void ExcludeChildSelection(MoFrameControlSelection* out) const;
    // The part of the list that is drawn lowest: the one last in tree order.
    MoPart* GetPartAtLowestLayer(const std::vector<MoPart*>& parts) const;
    // Mesh weights follow bone and mesh edits only in setup mode with both
    // the automatic and the manual weight switch on.
    bool needsModeRecalcMeshWeights() const;
    // Bones and meshes.
    bool needsPartRecalcMeshWeights(const MoPart* part) const;
    void performRecalcMeshWeights();
    // Recalculates once when the mode asks and any of the parts needs it.
    void performRecalcMeshWeightsInNeededByParts(std::vector<MoPart*> parts);
    // Copies the current timeline selection.
    void GetFrameControlSelection(MoFrameControlSelection* out) const { *out = frameControlSelection; }

    MoFrameControlSelection frameControlSelection;

    MoProject* project = nullptr;   // owned
};

extern MoController gController;
