#pragma once
// What the dialog of the export to an older editor version decides, apart
// from its form: the versions it offers, which of them the setup removal
// applies to, the output folder it shows for a typed one, and whether the
// export may write there.

#include "app/model/MoTag.h"
#include "app/serialization/MoEditorVersion.h"

#include <vector>

// Every editor version older than the one this program writes, oldest
// first.
std::vector<MoEditorVersionId> MoOlderEditorVersions();
// The entries of the version list: each version's label in a tag of the
// colour 0x80353535.
std::vector<MoTag> MoEditorVersionTags(const std::vector<MoEditorVersionId>& versions);
// Removing the setup animation is an option of 5.8 only.
inline bool MoRemoveSetupApplies(MoEditorVersionId version) { return version == MoEditorVersionId::v5_8; }

// The folder an empty output field goes back to.
extern const UnicodeString gMoDefaultExportFolder;
// The output folder as typed, shown absolute: an absolute one as it is, a
// relative one taken from the project folder.
UnicodeString MoShownOutputFolder(const UnicodeString& typed, const UnicodeString& projectFolder);
// True when the (absolute) folder exists and a file can be made in it.
bool MoOutputFolderUsable(const UnicodeString& folder);
