#pragma once
// What the editor works on and in which mode, for the few places below it
// that act on it without being handed it: the current project (the defaults
// of new animations and cell maps, the interpolation of new keys, names
// looked up for pasted data and documents read outside a project), the
// current animation (which part animations pasted from another editor belong
// to), the setup mode that the attribute rules, the player's background and
// the undo steps of meshes follow, the labels around the current frame that
// enable the label-navigation commands, and the source list's collapsed nodes
// that a project keeps when saved. The editor controller installs itself when
// it is created; without a source there is no current project nor animation,
// the editor is in animation mode, there is no label and no node is
// collapsed.

#include "platform/rtl/UnicodeString.h"

#include <vector>

class MoAnime;
class MoDocumentOwner;

class MoEditorStateSource {
public:
    virtual ~MoEditorStateSource() = default;

    virtual MoDocumentOwner* currentProject() const { return nullptr; }
    virtual MoAnime* currentAnimation() const { return nullptr; }
    virtual bool isModeSetup() const { return false; }
    // Whether a mesh change recalculates the weights: setup mode with
    // automatic and manual weighting on.
    virtual bool needsModeRecalcMeshWeights() const { return false; }
    // Whether the current animation has a label before, or after, the
    // player's current frame.
    virtual bool animationHasPrevLabel() const { return false; }
    virtual bool animationHasNextLabel() const { return false; }
    // The names of the collapsed animation and sequence nodes of the source
    // list, which shows the current project; left as they are without a list.
    virtual void collapsedSourceNodes(std::vector<UnicodeString>& animations,
                                      std::vector<UnicodeString>& sequences) const {}
};

// Installs the source (not owned; null removes it); returns the previous one.
MoEditorStateSource* MoSetEditorStateSource(MoEditorStateSource* source);
// The installed source, or null.
MoEditorStateSource* MoGetEditorStateSource();
// The installed source, or the neutral one.
const MoEditorStateSource& MoEditorState();
