/*
 * The constructor installs this object as the state source and the destructor puts the former one
 * back, so nested instances must end in reverse order.
 */
#include "tests/app/project/MoCurrentProjectState.h"

#include "app/project/MoProject.h"

MoCurrentProjectState::MoCurrentProjectState() : previous_(MoSetEditorStateSource(this)) {}

MoCurrentProjectState::~MoCurrentProjectState() { MoSetEditorStateSource(previous_); }

MoDocumentOwner* MoCurrentProjectState::currentProject() const { return project; }

bool MoCurrentProjectState::isModeSetup() const { return project && project->setupMode_; }
