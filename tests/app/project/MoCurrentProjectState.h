#pragma once
// The editor's state as the controller gives it for a project open without
// windows, while it lives: the project is current, the editor is in its
// setup mode, and a save keeps the collapsed nodes the project read. The
// previous source comes back after.

#include "app/serialization/MoEditorState.h"

class MoProject;

class MoCurrentProjectState final : public MoEditorStateSource {
public:
    MoCurrentProjectState();
    ~MoCurrentProjectState() override;
    MoCurrentProjectState(const MoCurrentProjectState&) = delete;
    MoCurrentProjectState& operator=(const MoCurrentProjectState&) = delete;

    MoDocumentOwner* currentProject() const override;
    bool isModeSetup() const override;

    MoProject* project = nullptr;   // not owned; null: no project is current

private:
    MoEditorStateSource* previous_;
};
