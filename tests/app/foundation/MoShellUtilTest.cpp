#include "app/foundation/MoShellUtil.h"

#include "app/foundation/MoRecordingMessagePresenter.h"

#include <gtest/gtest.h>

#include <cstdlib>

TEST(MoReplaceAll, ReplacesLeftToRightWithoutRescanning) {
    struct Case { const char16_t* text; const char16_t* from; const char16_t* to; const char16_t* want; };
    const Case cases[] = {
        {u"a$$LANG$$b$$LANG$$", u"$$LANG$$", u"en", u"aenben"},
        {u"aaa", u"a", u"aa", u"aaaaaa"},
        {u"\\n \\n x", u"\\n ", u"\n", u"\n\nx"},
        {u"abc", u"", u"x", u"abc"},
        {u"", u"a", u"b", u""},
    };
    for (const auto& c : cases) {
        UnicodeString text(c.text);
        MoReplaceAll(text, c.from, c.to);
        EXPECT_EQ(text, UnicodeString(c.want)) << UnicodeString(c.text);
    }
}

TEST(MoGetPreferredLanguage, FromTheEnvironment) {
    struct Case { const char* language; const char* lcAll; const char* lang; const char16_t* want; };
    const Case cases[] = {
        {"ja_JP:en", "", "", u"ja-JP"},
        {"", "zh_CN.UTF-8", "de_DE.UTF-8", u"zh-CN"},
        {"", "", "fr_FR.UTF-8@euro", u"fr-FR"},
        {"", "C", "", u"en"},
        {"", "", "", u"en"},
    };
    unsetenv("LC_MESSAGES");
    for (const auto& c : cases) {
        setenv("LANGUAGE", c.language, 1);
        setenv("LC_ALL", c.lcAll, 1);
        setenv("LANG", c.lang, 1);
        EXPECT_EQ(MoGetPreferredLanguage(), UnicodeString(c.want)) << c.language << c.lcAll << c.lang;
    }
}

TEST(MoGetBundleResourcePath, BesideTheProgramUnlessOverridden) {
    unsetenv("MOTILOOM_RES");
    EXPECT_TRUE(MoGetBundleResourcePath(u"locale_texts").EndsWith(u"/bin/Res/locale_texts"));
    setenv("MOTILOOM_RES", "/opt/res", 1);
    EXPECT_EQ(MoGetBundleResourcePath(u"MoHelpIndex.dat"), u"/opt/res/MoHelpIndex.dat");
    unsetenv("MOTILOOM_RES");
}

TEST(MoMessageDlg, OffersStandardButtonsOnly) {
    MoRecordingMessagePresenter presenter(MoQueryResult::No);
    EXPECT_EQ(MoMessageDlg(u"text", MoMsgDlgType::Confirmation,
                           MoMsgDlgBtn::Yes | MoMsgDlgBtn::No | MoMsgDlgBtn::Custom1, 0, MoMsgDlgBtn::No),
              MoQueryResult::No);
    ASSERT_EQ(presenter.requests().size(), 1u);
    EXPECT_EQ(presenter.requests()[0].buttons, MoMsgDlgBtn::Yes | MoMsgDlgBtn::No);
    EXPECT_EQ(presenter.requests()[0].route, MoMessageRoute::SystemDialog);
}
