#pragma once
// Kinds of resource files a project refers to, as the extension table and the
// resource lookup by path give them.

#include "app/foundation/MoEnums.h"
#include "platform/rtl/UnicodeString.h"

#include <vector>

enum class MoResourceType : int {
    invalid = -1,
    option = 0,        // preference document and signal settings
    project = 1,
    animePack = 2,
    cellMap = 3,
    image = 4,         // background image
    effect = 7,
    sequencePack = 8,
};

// The kind and format of the file by its extension (exact, case-sensitive),
// or an image kind without format for a supported image file. Both outputs
// are written whenever given, also when the path is not recognised (-1, -1).
bool getResourceTypeFromPath(const UnicodeString& path, MoResourceType* type, MoFileFormat* format);
// The formats offered for animation export; replaces the list.
void availableAnimeExportFormats(std::vector<MoFileFormat>* formats);
// No cell-map export format is offered: empties the list.
void availableCellMapExportFormats(std::vector<MoFileFormat>* formats);
