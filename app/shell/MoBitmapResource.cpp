/*
 * Builds the bundle path for the name and decodes that file, dropping the loader's result code.
 */
#include "app/shell/MoBitmapResource.h"

#include "app/imaging/qdimg/QdiLoadImage.h"
#include "app/foundation/MoShellUtil.h"

#include <cstdint>

TBitmap* MoLoadBitmapResource(const UnicodeString& name) {
    std::int32_t result = 0;
    return QDILoadImage(MoGetBundleResourcePath(name + ".png"), result);
}
