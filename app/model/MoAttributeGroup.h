#pragma once
// Named groups of related attribute kinds (the curve editor arranges a part
// animation's kinds under them), the kinds each part type may carry, and
// the normal-parts lock of the layout canvas.

#include "app/foundation/MoAttributeKind.h"
#include "app/foundation/MoEnums.h"
#include "platform/rtl/UnicodeString.h"

#include <deque>
#include <vector>

class MoDocumentOwner;

class MoAttributeGroup {
public:
    // The display name is the UI text "AttributeGroup" + name, looked up now.
    explicit MoAttributeGroup(const UnicodeString& groupName);

    UnicodeString name;
    UnicodeString displayName;
    std::vector<MoAttributeKind> kinds;
};

// The twenty groups, built on the first call (in the UI language of then).
std::vector<MoAttributeGroup>& getAttributeGroups();
// The group holding the kind, or null (always null before the groups exist).
const MoAttributeGroup* findAttributeGroup(MoAttributeKind kind);

// The kinds CELL to DEFM that a part of the type may carry, in kind order;
// with strictVer4 only those of the version-4 runtime.
void MoGetAvailableAttrsForPartType(MoPartType type, bool strictVer4, std::vector<MoAttributeKind>* out);
// Appends, in the order of the project's default kinds, those the project
// supports and the part type may carry.
void MoOmitUnavailableAttrs(const MoDocumentOwner* project, MoPartType type, std::deque<MoAttributeKind>* out);
// Whether the normal-parts lock keeps the canvas from picking such a part.
bool MoIsNormalPartsLockType(MoPartType type);
