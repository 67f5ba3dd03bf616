#pragma once
// The facade over what the user is working on now. The context itself lives
// in the current project.

#include "app/model/MoAttributeKind.h"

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

    MoProject* project = nullptr;   // owned
};

extern MoController gController;
