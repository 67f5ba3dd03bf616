#pragma once
// Which attribute kinds a part of each type may carry keys for.

#include "app/model/MoAttributeKind.h"
#include "app/serialization/MoEnums.h"

// Kinds 0 to 40 only; the later kinds are never set this way. Armature and
// mesh parts also depend on the controller's setup mode.
bool MoCanSetAttribute(MoPartType type, MoAttributeKind kind);
