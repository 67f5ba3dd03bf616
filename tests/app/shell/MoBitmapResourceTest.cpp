/*
 * Loads a built-in bitmap and checks its width, then expects an exception, not a null result, for
 * an unknown name.
 */
#include "app/imaging/MoBitmapResource.h"

#include "platform/ui/Bitmap.h"
#include "platform/ui/Forms.h"
#include "platform/ui/ResourceParser.h"

#include <gtest/gtest.h>

#include <memory>

TEST(MoLoadBitmapResource, RaisesForAMissingResource) {
    Application->Initialize();
    std::unique_ptr<TBitmap> font(MoLoadBitmapResource(u"GLFont"));
    EXPECT_EQ(font->Width(), 128);
    EXPECT_THROW(MoLoadBitmapResource(u"NoSuchImage"), EResNotFound);
}
