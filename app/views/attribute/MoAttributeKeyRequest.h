#pragma once
// The key edit request of the attribute panel for one kind: the parts and
// frames of the timeline selection (selected key cells, else selected
// attribute-line keys of the current part, else the selected parts at the
// current frame), no key created by the value step.

#include "app/editing/MoKeyEditRequest.h"

MoKeyEditRequest MoAttributeKeyRequest(MoAttributeKind kind);
