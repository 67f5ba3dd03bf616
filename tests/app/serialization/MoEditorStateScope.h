#pragma once
// An editor state that a test sets while the scope lives, as the editor
// controller answers in the program; the previous source comes back after.

#include "app/serialization/MoEditorState.h"

#include <vector>

class MoEditorStateScope : public MoEditorStateSource {
public:
    MoEditorStateScope() : previous_(MoSetEditorStateSource(this)) {}
    ~MoEditorStateScope() override { MoSetEditorStateSource(previous_); }
    MoEditorStateScope(const MoEditorStateScope&) = delete;
    MoEditorStateScope& operator=(const MoEditorStateScope&) = delete;

    MoDocumentOwner* currentProject() const override { return current; }
    MoAnime* currentAnimation() const override { return animation; }
    bool isModeSetup() const override { return setupMode; }
    bool needsModeRecalcMeshWeights() const override { return recalcMeshWeights; }
    bool animationHasPrevLabel() const override { return prevLabel; }
    bool animationHasNextLabel() const override { return nextLabel; }
    void collapsedSourceNodes(std::vector<UnicodeString>& animations,
                              std::vector<UnicodeString>& sequences) const override {
        animations = collapsedAnimations;
        sequences = collapsedSequences;
    }

    MoDocumentOwner* current = nullptr;   // not owned
    MoAnime* animation = nullptr;         // not owned
    bool setupMode = false;
    bool recalcMeshWeights = false;
    bool prevLabel = false;
    bool nextLabel = false;
    std::vector<UnicodeString> collapsedAnimations;
    std::vector<UnicodeString> collapsedSequences;

private:
    MoEditorStateSource* previous_;
};
