#pragma once
// The export of a project for an older editor version: a working copy of
// the project written into an output folder with every resource duplicated,
// converted for the target and written there in the target's formats. The
// project being exported is only read. Every change is counted and logged
// through logExportResult (app/settings/MoCompatibilitySettings.h).

#include "app/settings/MoCompatibilitySettings.h"

class MoAnimePack;
class MoPartAnime;
class MoProject;

// Rewrites the duplicate pack for settings.destVersion (the source pack,
// only read, gives the cells of local-scale conversions): part types the
// target lacks demoted, local scale, local alpha and parts colour rewritten
// for 5.8, tracks of kinds the target lacks removed, and for 5.8 with
// removeSetup the setup animation folded into the others and deleted.
void MoConvertAnimePackToOldVersion(MoAnimePack* duplicate, const MoAnimePack* source,
                                    const MoOldVersionExporterSettings& settings);

// The track rewrites of the pack conversion, one part animation each.
void convertLocalScale_(MoPartAnime* partAnime, const MoPartAnime* counterpart, MoAttributeKind localScaleKind,
                        MoAttributeKind flipKind, MoAttributeKind sizeKind);
void convertLocalAlpha_(MoPartAnime* partAnime);
void convertPartsColor_(MoPartAnime* partAnime);

// Writes the project and its resources below the output folder for the
// target version (see the file comment); the counts of the run end in the
// settings. An output folder that cannot be made or written, or that would
// put a written file onto a file of the project, is logged as an error and
// nothing is written.
void MoExportProjectToOldVersion(MoProject* project, MoOldVersionExporterSettings& settings);
