#include "app/foundation/MoShellUtil.h"

#include "app/foundation/MoRecordingMessagePresenter.h"
#include "platform/os/MoLaunch.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// In the "aaa" case each of the three original letters turns into two, giving six. Searching the
// inserted text again would keep finding "a" and never end. An empty search text matches nothing
// and leaves the input as it was.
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

// LANGUAGE wins over LC_ALL, and LC_ALL over LANG. From a list such as "ja_JP:en" the first entry
// is taken, the underscore becomes a hyphen, and anything from the dot on is cut, so
// "fr_FR.UTF-8@euro" gives "fr-FR". The "C" locale and a fully empty environment both end in "en".
TEST(MoGetPreferredLanguage, FromTheEnvironment) {
    struct Case { const char* language; const char* lcAll; const char* lang; const char16_t* want; };
    const Case cases[] = {
        {"ja_JP:en", "", "", u"ja-JP"},
        {"", "zh_CN.UTF-8", "de_DE.UTF-8", u"zh-CN"},
        {"", "", "fr_FR.UTF-8@euro", u"fr-FR"},
        {"", "C", "", u"en"},
        {"", "", "", u"en"},
    };
    // In the POSIX order this variable ranks between LC_ALL and LANG, so a value inherited from
    // the calling shell could decide the rows where LC_ALL is empty.
    unsetenv("LC_MESSAGES");
    for (const auto& c : cases) {
        setenv("LANGUAGE", c.language, 1);
        setenv("LC_ALL", c.lcAll, 1);
        setenv("LANG", c.lang, 1);
        EXPECT_EQ(MoGetPreferredLanguage(), UnicodeString(c.want)) << c.language << c.lcAll << c.lang;
    }
}

TEST(MoGetBundleResourcePath, BesideTheProgramUnlessOverriddenAndEmptyWhenMissing) {
    // An inherited override would send the first lookups away from the folder beside the program.
    unsetenv("MOTILOOM_RES");
    EXPECT_TRUE(MoGetBundleResourcePath(u"locale_texts").EndsWith(u"/bin/Res/locale_texts"));
    EXPECT_TRUE(MoGetBundleResourcePath(u"forms/MainForm.form").EndsWith(u"/bin/Res/forms/MainForm.form"));
    EXPECT_EQ(MoGetBundleResourcePath(u"NoSuchResource.png"), u"");
    EXPECT_EQ(MoGetBundleResourcePath(u""), u"");
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "mo_bundle_res";
    std::filesystem::create_directories(folder);
    // The file has to exist before the lookup, since a resource that is missing comes back as an
    // empty path.
    std::ofstream(folder / "MoHelpIndex.dat") << "x";
    setenv("MOTILOOM_RES", folder.c_str(), 1);
    EXPECT_EQ(MoGetBundleResourcePath(u"MoHelpIndex.dat"), UnicodeString((folder / "MoHelpIndex.dat").string()));
    // The override replaces the program's own folder and doesn't add to it: this name was found
    // above, but is not looked for there now.
    EXPECT_EQ(MoGetBundleResourcePath(u"locale_texts"), u"");
    // The variable would outlive the test and point later lookups at a folder that is about to be
    // deleted.
    unsetenv("MOTILOOM_RES");
    std::filesystem::remove_all(folder);
}

TEST(MoGetBundleVersion, ReadsThreeNumbers) {
    struct Case { const char* what; const char16_t* text; bool read; int major, minor, release; };
    const Case cases[] = {
        {"the build's form", u"6.5.0", true, 6, 5, 0},
        {"two numbers", u"6.2", false, 0, 0, 0},
        {"words", u"six", false, 0, 0, 0},
        {"empty", u"", false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        int major = 0, minor = 0, release = 0;
        EXPECT_EQ(MoGetBundleVersion(c.text, major, minor, release), c.read) << c.what;
        // After a failed read the three numbers are left unchecked, so callers should go by the
        // return value.
        if (c.read) {
            EXPECT_EQ((std::vector<int>{major, minor, release}), (std::vector<int>{c.major, c.minor, c.release}));
        }
    }
    int major = 0, minor = 0, release = 0;
    EXPECT_TRUE(MoGetBundleVersion(major, minor, release)) << "the build's own version";
}

// The host itself must end in the domain with a dot in front. That is why "notmotiloom.example"
// fails although its last letters match, and why the bare domain fails too. With user information
// the host is what follows the "@", here evil.example.
TEST(MoIsOwnDomainUrl, MatchesSubDomainsByteForByte) {
    struct Case { const char* what; const char16_t* url; bool own; };
    const Case cases[] = {
        {"sub-domain", u"https://www.motiloom.example/news", true},
        {"deeper sub-domain", u"http://a.b.motiloom.example", true},
        {"bare domain", u"https://motiloom.example/", false},
        {"letter case differs", u"https://www.Motiloom.example/", false},
        {"suffix of another name", u"https://notmotiloom.example/", false},
        {"domain in the path", u"https://evil.example/www.motiloom.example", false},
        {"user information", u"https://www.motiloom.example@evil.example/", false},
        {"no host", u"mailto:me@www.motiloom.example", false},
        {"not a URL", u"www.motiloom.example", false},
    };
    for (const Case& c : cases) EXPECT_EQ(MoIsOwnDomainUrl(c.url), c.own) << c.what;
}

// Revealing hands the opener a folder only: a launcher or script beside it
// must never run, and a folder shows itself, not the one above it (a render
// shows the folder it wrote).
TEST(MoOpenURL, OpensWhatItIsGivenAndRevealsOnlyFolders) {
    std::vector<std::string> opened;
    // Stands in for the real opener, so no program starts while the test runs. The lambda refers
    // to the local list, so the earlier opener must be back in place before that list goes away.
    MoDefaultHandlerOpener previous = moSetDefaultHandlerOpener([&](const std::string& target) {
        opened.push_back(target);
        return true;
    });
    struct Case { const char* what; const char16_t* url; bool open; std::vector<std::string> want; };
    // For a reveal, a path ending in "/" is the folder itself and is passed on without the slash,
    // while from ".../Desktop/tool.desktop" the last name is cut. File URLs arrive as plain paths
    // with "%20" turned back into a space. An empty list means the opener was not called.
    const Case cases[] = {
        {"reveal a launcher", u"/home/me/Desktop/tool.desktop", false, {"/home/me/Desktop"}},
        {"reveal a file URL", u"file:///home/me/a%20b/run.sh", false, {"/home/me/a b"}},
        {"reveal a folder", u"/home/me/Projects/", false, {"/home/me/Projects"}},
        {"reveal a web address", u"https://www.motiloom.example/", false, {}},
        {"open a web address", u"https://www.motiloom.example/", true, {"https://www.motiloom.example/"}},
        {"open a file", u"/home/me/log.txt", true, {"/home/me/log.txt"}},
        {"open a file URL", u"file:///home/me/a%20b.txt", true, {"/home/me/a b.txt"}},
        {"not a URL", u"not a url", true, {}},
        {"relative path", u"docs/readme.txt", true, {}},
        {"empty", u"", true, {}},
    };
    for (const Case& c : cases) {
        opened.clear();
        MoOpenURL(c.url, c.open);
        EXPECT_EQ(opened, c.want) << c.what;
    }
    // A folder that exists, named without the closing "/", and a file in it.
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "mo_reveal_output";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "frame_0000.png") << "x";
    // Both items must yield the same folder: the first because it is a directory on disk, the
    // second because it is a file inside it.
    for (const auto& [item, want] : {std::pair{folder, folder}, std::pair{folder / "frame_0000.png", folder}}) {
        opened.clear();
        MoOpenURL(UnicodeString(item.string()), false);
        EXPECT_EQ(opened, std::vector<std::string>{want.string()}) << item;
    }
    std::filesystem::remove_all(folder);
    moSetDefaultHandlerOpener(previous);
}

// A page or folder that could not be opened is named to the user, once per
// target: a Help item chosen again says nothing more.
TEST(MoReportFailedOpen, NamesTheTargetOncePerTarget) {
    MoRecordingMessagePresenter presenter;
    // Four calls leave two boxes: the third repeats the first target, and the empty target reports
    // nothing.
    for (const char16_t* target : {u"https://example.com/help/", u"/home/someone/logs", u"https://example.com/help/",
                                   u""})
        MoReportFailedOpen(target);
    const auto& boxes = presenter.requests();
    // Stops the test here on a wrong count, as the lines below index both boxes.
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].textId, u"Message_ErrorOpenFailed");
    EXPECT_EQ(boxes[0].type, MoMsgDlgType::Error);
    EXPECT_EQ(boxes[0].arguments, std::vector<UnicodeString>{u"https://example.com/help/"});
    EXPECT_EQ(boxes[1].arguments, std::vector<UnicodeString>{u"/home/someone/logs"});
}

TEST(MoMessageDlg, OffersStandardButtonsOnly) {
    // The presenter answers No to each request, and that answer must come back as the result of
    // the call. Custom1 is asked for as well, but must be gone from the recorded buttons.
    MoRecordingMessagePresenter presenter(MoQueryResult::No);
    EXPECT_EQ(MoMessageDlg(u"text", MoMsgDlgType::Confirmation,
                           MoMsgDlgBtn::Yes | MoMsgDlgBtn::No | MoMsgDlgBtn::Custom1, 0, MoMsgDlgBtn::No),
              MoQueryResult::No);
    ASSERT_EQ(presenter.requests().size(), 1u);
    EXPECT_EQ(presenter.requests()[0].buttons, MoMsgDlgBtn::Yes | MoMsgDlgBtn::No);
    EXPECT_EQ(presenter.requests()[0].route, MoMessageRoute::SystemDialog);
}
