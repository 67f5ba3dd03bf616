#pragma once
// Repairs of data that older editor versions wrote, run while a project
// opens, and the question before the project makes way for another.

#include "app/foundation/MoMessage.h"

class MoAnimePack;
class MoProject;

// Sets the interpolation of the first key of every track of the pack's setup
// animation to none; whether any changed (false without a setup animation).
bool clearSetupKeyInterpolation(MoAnimePack* pack);
// Whether the model of any animation pack has a broken mesh binding.
bool isMeshBindingError(const MoProject* project);
// Fits the deform keys of mesh parts to the vertex count of the mesh they
// deform and marks the packs it changed modified; whether it changed any.
bool isMeshVertexNumError(MoProject* project);

// Before the current project makes way for another: tells the main window
// whether the question offers Cancel (its own question before quitting then
// does too), closes the tool windows and, when the project has unsaved
// changes, asks with the message (-1: QuerySaveAllFiles) whether to save
// them all: Yes saves, No goes on, Cancel stops. True when the caller may go
// on; false also when a tool window refuses to close or the save after Yes
// fails (the changes are kept then).
bool confirmSaveModifiedFiles(MoMessageId message = MoMessageId::QuerySaveAllFiles);
