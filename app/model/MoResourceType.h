#pragma once
// The kind of resource file (MoResourceType, in MoEnums.h) by path, and the
// export formats offered.

#include "app/foundation/MoEnums.h"
#include "platform/rtl/UnicodeString.h"

#include <vector>

// The kind and format of the file by its extension (exact, case-sensitive),
// or an image kind without format for a supported image file. Both outputs
// are written whenever given, also when the path is not recognised (-1, -1).
bool getResourceTypeFromPath(const UnicodeString& path, MoResourceType* type, MoFileFormat* format);
// The formats offered for animation export; replaces the list.
void availableAnimeExportFormats(std::vector<MoFileFormat>* formats);
// No cell-map export format is offered: empties the list.
void availableCellMapExportFormats(std::vector<MoFileFormat>* formats);
