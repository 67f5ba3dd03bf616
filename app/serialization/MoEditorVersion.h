#pragma once
// The editor versions documents can be written for, the version currently
// written, the file-format version of each document kind per editor version,
// and what each version brought (features, part types, attribute kinds).

#include "app/foundation/MoAttributeKind.h"
#include "app/foundation/MoEnums.h"
#include "app/serialization/MoVersionNumber.h"
#include "platform/rtl/UnicodeString.h"

#include <array>
#include <set>

enum class MoEditorVersionId : int { invalid = -1, v5_8, v6_0, v6_2, v6_4, v6_5, num };

struct MoFileVersionDesc {
    // The terminators of addedPartTypes and addedAttributes.
    static constexpr MoPartType EOP = static_cast<MoPartType>(-1);
    static constexpr MoAttributeKind EOA = static_cast<MoAttributeKind>(-1);

    UnicodeString label;
    MoVersionNumber projectVersion;
    MoVersionNumber animePackVersion;
    MoVersionNumber cellMapVersion;
    MoVersionNumber effectVersion;
    MoVersionNumber sequencePackVersion;
    // What the version introduced; each list ends at its terminator (a null
    // text, EOP, EOA), which always fits.
    std::array<const char*, 16> addedFeatures{};
    std::array<MoPartType, 14> addedPartTypes{};
    std::array<MoAttributeKind, 47> addedAttributes{};
};

// One process-wide value, v6_5 at start; only the export to an older
// version changes it.
MoEditorVersionId MoGetEditorVersionToSave();
void MoSetEditorVersionToSave(MoEditorVersionId id);

// The row of an editor version. An id of num or more is reported as an
// assertion failure and the newest row is given.
const MoFileVersionDesc& MoGetFileVersionDesc(MoEditorVersionId id);

// What the versions after id (up to v6_5) introduced together: what a
// document for id must not contain. Empty for v6_5 and later.
std::set<UnicodeString> MoGetAddedFeaturesAfter(MoEditorVersionId id);
std::set<MoPartType> MoGetAddedPartTypesAfter(MoEditorVersionId id);
std::set<MoAttributeKind> MoGetAddedAttributesAfter(MoEditorVersionId id);
