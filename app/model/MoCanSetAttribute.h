#pragma once
// Which attribute kinds a part of each type may carry keys for.

#include "app/foundation/MoAttributeKind.h"
#include "app/foundation/MoEnums.h"

// Kinds 0 to 40 only; the later kinds are never set this way. Armature and
// mesh parts also depend on the editor's setup mode (through the view sink).
bool MoCanSetAttribute(MoPartType type, MoAttributeKind kind);
