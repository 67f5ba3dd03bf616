/*
 * Classifies a path by its extension, first against the document extension table and then as an
 * image, and fills the lists of export formats.
 */
#include "app/model/MoResourceType.h"

#include "app/foundation/MoPath.h"
#include "app/model/MoBgImage.h"
#include "app/serialization/MoEnumNames.h"

bool getResourceTypeFromPath(const UnicodeString& path, MoResourceType* type, MoFileFormat* format) {
    const UnicodeString extension = MoPath::getExtension(path, false);
    MoResourceType foundType = MoResourceType::invalid;
    MoFileFormat foundFormat = MoFileFormat::invalid;
    const MoDocumentExtension* table = MoDocumentExtensionTable();
    // The first matching row wins, so the order of the table would decide between rows with the
    // same extension.
    for (int i = 0; i < kMoDocumentExtensionCount; ++i) {
        if (*table[i].extension == extension) {
            foundType = table[i].resourceType;
            foundFormat = table[i].fileFormat;
            break;
        }
    }
    // Asked only when the table gave no kind, so a table row outranks the image check. The format
    // is not set here.
    if (foundType == MoResourceType::invalid && MoBgImage::isSupportedImageFile(path)) foundType = MoResourceType::image;
    if (type) *type = foundType;
    if (format) *format = foundFormat;
    // Success is judged by the kind alone; an image can return true with an invalid format.
    return foundType != MoResourceType::invalid;
}

void availableAnimeExportFormats(std::vector<MoFileFormat>* formats) {
    *formats = {MoFileFormat::moax, MoFileFormat::moa, MoFileFormat::cSource, MoFileFormat::moba,
                MoFileFormat::lua, MoFileFormat::js, MoFileFormat::json};
}

void availableCellMapExportFormats(std::vector<MoFileFormat>* formats) { formats->clear(); }
