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
    void SetCurrentPart(MoPart* part, MoAttributeKind kind, bool rowFlag);   // SCAFFOLD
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

    MoProject* project = nullptr;   // owned
};

extern MoController gController;
