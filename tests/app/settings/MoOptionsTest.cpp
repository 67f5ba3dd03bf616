#include "app/settings/MoAppVersion.h"
#include "app/settings/MoOptions.h"

#include <gtest/gtest.h>

#include <cstdlib>

TEST(MoOptions, LanguageFollowsTheSystem) {
    struct Case { const char* language; int want; };
    const Case cases[] = {{"ja_JP", 0}, {"zh_TW", 2}, {"en_GB", 1}, {"de", 1}};
    for (const auto& c : cases) {
        setenv("LANGUAGE", c.language, 1);
        EXPECT_EQ(static_cast<int>(MoOptions().language), c.want) << c.language;
    }
    EXPECT_EQ(static_cast<int>(MoCurrentLanguage()), 1) << "English while there are no preferences";
}

TEST(MoAppVersion, BundleVersionAndBuild) {
    EXPECT_EQ(getAppVersionText(false), u"6.5.0");
    EXPECT_EQ(getAppVersionText(true), u"6.5.0.1133");
}
