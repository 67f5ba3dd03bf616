#pragma once
// The editor versions documents can be written for, the version currently
// written, and the file-format version of each document kind per editor
// version.

#include "app/serialization/MoVersionNumber.h"
#include "platform/rtl/UnicodeString.h"

enum class MoEditorVersionId : int { invalid = -1, v5_8, v6_0, v6_2, v6_4, v6_5, num };

struct MoFileVersionDesc {
    UnicodeString label;
    MoVersionNumber projectVersion;
    MoVersionNumber animePackVersion;
    MoVersionNumber cellMapVersion;
    MoVersionNumber effectVersion;
    MoVersionNumber sequencePackVersion;
};

// One process-wide value, v6_5 at start; only the export to an older
// version changes it.
MoEditorVersionId MoGetEditorVersionToSave();
void MoSetEditorVersionToSave(MoEditorVersionId id);

// The row of an editor version. An id of num or more is reported as an
// assertion failure and the newest row is given.
const MoFileVersionDesc& MoGetFileVersionDesc(MoEditorVersionId id);
