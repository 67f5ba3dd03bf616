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
    // The timeline selection without the parts that have a selected ancestor.
    void ExcludeChildSelection(MoFrameControlSelection* out) const;
    // The part of the list that is drawn lowest: the one last in tree order.
    MoPart* GetPartAtLowestLayer(const std::vector<MoPart*>& parts) const;

    MoFrameControlSelection frameControlSelection;

    MoProject* project = nullptr;   // owned
};

extern MoController gController;
