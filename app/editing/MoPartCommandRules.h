#pragma once
// Which part commands may be applied to a part of the current animation's
// model: per part type, root or not, setup or animation mode, sequence play
// animation and the features of the project's player settings. Nothing is
// cached; every answer reflects the state at the call.

#include "app/foundation/MoEnums.h"

#include <map>
#include <string>

class MoPart;

// The fourteen part commands, each present with its flag. The part must be
// a valid part of the open project.
std::map<std::string, bool> enablePartFunction(MoPart* part);

// Whether the named part command may be applied to the part; false for a
// null part and for any name that is not a part command.
bool isEnablePartFunction(MoPart* part, std::string command);

// Whether a part of the type may be added under (dropped onto) the part.
bool isEnablePartDropFunction(MoPart* part, MoPartType type);
