/*
 * Resolves a resource name to its PNG in the bundle and decodes it, turning both an empty path and
 * a failed decode into exceptions, so no caller gets null.
 */
#include "app/imaging/MoBitmapResource.h"

#include "app/foundation/MoShellUtil.h"
#include "app/imaging/qdimg/QdiLoadImage.h"
#include "platform/rtl/Exceptions.h"

#include <cstdint>

TBitmap* MoLoadBitmapResource(const UnicodeString& name) {
    const UnicodeString path = MoGetBundleResourcePath(name + ".png");
    if (path.IsEmpty()) throw EResNotFound(u"Resource " + name + u" not found");
    std::int32_t result = 0;
    TBitmap* bitmap = QDILoadImage(path, result);
    if (!bitmap) throw EFOpenError(u"Resource " + name + u" is no readable image");
    return bitmap;
}
