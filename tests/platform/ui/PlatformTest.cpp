// Platform services of the layer: the clipboard and window levels.
#include "platform/ui/Forms.h"
#include "platform/ui/Platform.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(Platform, ClipboardKeepsTextAndTypedData) {
    MoClipboardSetText(u"Ebene \u00fc 1");
    EXPECT_TRUE(MoClipboardHasText());
    EXPECT_EQ(MoClipboardGetText(), u"Ebene \u00fc 1");
    const std::string bytes("\0\x01part\xff", 7);
    MoClipboardSetData("application/x-motiloom-test", bytes);
    std::string back;
    ASSERT_TRUE(MoClipboardGetData("application/x-motiloom-test", back));
    EXPECT_EQ(back, bytes);
    EXPECT_FALSE(MoClipboardGetData("application/x-other", back));
    MoClipboardClear();
    EXPECT_FALSE(MoClipboardHasText());
}

TEST(Platform, AWindowLevelBelongsToItsFormAlone) {
    auto form = std::make_unique<TForm>(nullptr);
    EXPECT_EQ(MoGetWindowLevel(form.get()), TMoWindowLevel::Normal);
    MoSetWindowLevel(form.get(), TMoWindowLevel::Floating);
    EXPECT_EQ(MoGetWindowLevel(form.get()), TMoWindowLevel::Floating);
    TForm other(nullptr);
    EXPECT_EQ(MoGetWindowLevel(&other), TMoWindowLevel::Normal);
    // A form made where a floating one was starts at the normal level.
    form.reset();
    form = std::make_unique<TForm>(nullptr);
    EXPECT_EQ(MoGetWindowLevel(form.get()), TMoWindowLevel::Normal);
    EXPECT_EQ(MoGetWindowLevel(nullptr), TMoWindowLevel::Normal);
}

}  // namespace
