#pragma once
// The body of one project optimisation: a loaded project whose name, file
// path and folder already point at the output is rewritten so that its
// cell maps keep only the cells that animations and effects use, packed
// into new images, either each map on its own (keeping names and image
// paths) or all maps together into new maps named after the project, whose
// cells are renamed cell[map] with every CELL key and effect emitter
// re-pointed. Every document is saved below the output project's folder;
// a file that would land anywhere else is logged and not written. The
// project file itself is the caller's to save. Messages go to the log.
//
// The caller keeps undo recording off and makes the project current (new
// cell maps take its packing settings) for the call, on the user-interface
// thread. The images of the cell maps must be loaded as bitmaps.

#include "app/settings/MoProjectOptimizerOption.h"

class MoProject;

// True when no step failed: every cell fitted a sheet, every folder, image
// and document was written, and nothing was refused.
bool ImportMOPJ(MoProject& project, const MoProjectOptimizer::Option& option);
