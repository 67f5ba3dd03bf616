// The compatibility page over fixture player profiles: the player list,
// what choosing a player says and switches, the Ver.4 limit over the
// custom attribute rows, premultiplied alpha, the image limits, and what
// the Misc and New Animation pages make of the choice.

#include "app/dialogs/TProjectOptionPage4.h"
#include "app/dialogs/TProjectOptionPage5.h"
#include "app/dialogs/TProjectOptionPage6.h"
#include "app/imaging/moimglib/MoImgLib.h"
#include "app/imaging/qdimg/QdiLoadImage.h"
#include "app/model/MoAttributeTraits.h"
#include "app/project/MoProject.h"
#include "platform/ui/Edit.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/ScrollBox.h"
#include "platform/ui/StdCtrls.h"
#include "tests/app/dialogs/projectoption/ProjectOptionScene.h"

#include <algorithm>

namespace {

// Builds small player profiles as XML text, installs them for each test and runs the project
// option dialog on its compatibility page. A test usually stores settings in the project, opens
// the dialog, chooses a player by its key and reads the page's controls along with the messages
// the presenter collected. onPage is for checks inside the dialog, which is then cancelled; tests
// that need the stored result call run themselves and press Button1. The last test also follows
// the choice into two other pages of the same dialog.
std::string profile(const std::string& id, int version, const std::string& features, const std::string& extra = "",
                    const std::string& modes = "<v>prio</v><v>z</v>",
                    const std::string& pma = "<enablePMASettings>1</enablePMASettings>") {
    // The attribute list is the same for all the fixture players and has POSX but not POSZ; the
    // test of the Misc page depends on that difference.
    return "<profile><available>1</available><id>" + id + "</id><editorVersion>" + std::to_string(version) +
           "</editorVersion><caption>" + id + " player</caption><platform>any</platform>"
           "<partsSortModes>" + modes + "</partsSortModes>"
           "<attributes><v>CELL</v><v>POSX</v><v>POSY</v><v>ROTZ</v><v>SCLX</v><v>SCLY</v><v>ALPH</v><v>PRIO</v>"
           "<v>HIDE</v></attributes><features>" + features + "</features>" +
           pma + extra + "</profile>\n";
}

// The full feature set. The profile v6 leaves out effect alone, which makes it the one to choose
// when a feature has to be missing.
const std::string kAll = "<v>bone</v><v>effect</v><v>mask</v><v>mesh</v>";

class Compatibility : public ProjectOptionScene {
protected:
    void SetUp() override {
        ProjectOptionScene::SetUp();
        // The profiles differ in one trait each where possible: v4 and v5 in version, v6 in the
        // missing effect feature, note in its notification, onemode in its single sort mode. fixed
        // has an official tag and sets the premultiplied alpha options itself. The notification
        // reads "Hi" in all three languages, so the expected text does not depend on the language
        // in use.
        installProfiles(
            profile("v4", 4, kAll) + profile("v5", 5, kAll) + profile("v6", 6, "<v>bone</v><v>mask</v><v>mesh</v>") +
            profile("note", 6, kAll, "<notification><ja>Hi</ja><en>Hi</en><zh>Hi</zh></notification>") +
            profile("fixed", 6, kAll, "<tags>official</tags>", "<v>prio</v><v>z</v>",
                    "<enablePMASettings>0</enablePMASettings><convertImageToPMA>1</convertImageToPMA>"
                    "<blendImageAsPMA>1</blendImageAsPMA><unpremultiplyAlpha>0</unpremultiplyAlpha>") +
            profile("onemode", 6, kAll, "", "<v>prio</v>"));
    }
    // Runs the dialog on the compatibility page with the step; Cancel after it.
    void onPage(const std::function<void(TProjectOption&, TProjectOptionPage4&)>& step) {
        run(TProjectOptionMode::Project, ProjectOptionPage::Compatibility, [&](TProjectOption& d) {
            auto* page = dynamic_cast<TProjectOptionPage4*>(d.page(ProjectOptionPage::Compatibility));
            // A failed ASSERT leaves just this lambda, so the step is skipped and the dialog still
            // gets to close.
            ASSERT_NE(page, nullptr);
            // Records the help key in place of the page's own handler, so a test can check which
            // help was asked for.
            page->openHelp = [this](const UnicodeString& key) { helpOpened.push_back(key); };
            step(d, *page);
        });
    }
    // Relies on playerKeys running parallel to the popup's items: the position of the key is the
    // index to select. Setting the index is what makes the page react as to a user's choice. On an
    // unknown key the ASSERT returns from this helper alone and the calling test goes on with the
    // old player.
    static void choose(TProjectOptionPage4& page, const UnicodeString& key) {
        const auto& keys = page.playerKeys();
        const auto found = std::find(keys.begin(), keys.end(), key);
        ASSERT_NE(found, keys.end());
        page.PlayerPopupBox->SetItemIndex(static_cast<int>(found - keys.begin()));
    }

    std::vector<UnicodeString> helpOpened;
};

}  // namespace

TEST_F(Compatibility, PlayerListAndAnUnknownStoredPlayer) {
    // A key that no installed profile has; the page then falls back to the first entry without a
    // message.
    project->settings_.player = u"gone";
    onPage([&](TProjectOption& d, TProjectOptionPage4& page) {
        std::vector<UnicodeString> texts;
        for (int i = 0; i < page.PlayerPopupBox->Items()->Count(); ++i)
            texts.push_back(page.PlayerPopupBox->Items()->Strings(i));
        // Official profiles first; the loader marks those of older versions.
        EXPECT_EQ(texts, (std::vector<UnicodeString>{u"Default (Basic Items Available)", u"Standard Player",
                                                      u"( ! ) Ver.4 Compatible Player", u"fixed player",
                                                      u"( ! ) v4 player", u"( ! ) v5 player", u"v6 player",
                                                      u"note player", u"onemode player", u"Custom"}));
        EXPECT_EQ(page.PlayerPopupBox->ItemIndex(), 0);
        EXPECT_TRUE(asked().empty()) << "opening says nothing";
        EXPECT_FALSE(page.customFileOpenButton->Enabled()) << "no file for \"any\"";
        choose(page, u"v6");
        EXPECT_TRUE(page.customFileOpenButton->Enabled()) << "a plug-in profile has its file";
        std::vector<UnicodeString> opened;
        // Replaced before the click, so the path is collected here and not opened.
        page.openFile = [&](const UnicodeString& path) { opened.push_back(path); };
        page.customFileOpenButton->Click();
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_TRUE(opened[0].EndsWith(u"plugins/player_settings/fixture.mo-playersettings"));
        auto* box = dynamic_cast<TVertScrollBox*>(page.FindComponent(u"EntireScrollBox"));
        // Asks for a position far below the content and reads back what the box accepted; a page
        // that was not scrollable would stay near 0.
        box->SetViewportPosition(TPointF(0, 10000));
        EXPECT_GT(box->ViewportPosition().Y, 200) << "the page scrolls inside the dialog";
        grab(&d, "ProjectOption-Compatibility-Player");
        // Chosen explicitly so that accepting the dialog replaces the stored "gone" with "any".
        choose(page, u"any");
        d.Button1->Click();
    });
    EXPECT_EQ(project->settings_.player, u"any");
}

TEST_F(Compatibility, WhatChoosingAPlayerSays) {
    // The version decides before the feature list does: v5 has every feature and still gives the
    // notice, while v6 gives it just when the missing effect feature was checked. For note, the
    // one message is the profile's own notification.
    struct Case {
        const char* what;
        const char16_t* player;
        bool effectChecked;
        std::vector<UnicodeString> said;
        bool strictAfter;
        bool effectAfter;
    } cases[] = {
        {"version 4: the Ver.4 warning, strict checked", u"v4", false, {u"Message_WarningNoVer5Player"}, true, false},
        {"version 5: the turned-off notice every time", u"v5", false,
         {u"Message_WarningTurnedOffNotAvailableFeature"}, false, false},
        {"version 6 lacking a checked feature: unchecked, the notice", u"v6", true,
         {u"Message_WarningTurnedOffNotAvailableFeature"}, false, false},
        {"version 6 with every feature: silent", u"note", true, {u"Hi"}, false, true},
        {"version 6 lacking an unchecked feature: silent", u"v6", false, {}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // onPage ends with Cancel, so a case does not pass its player or its check boxes on to the
        // next.
        onPage([&](TProjectOption&, TProjectOptionPage4& page) {
            page.CB_EnableEffectFeature->SetIsChecked(c.effectChecked);
            // Taken after the check box is set, so a message caused by that preparation is not
            // counted as one from choosing the player.
            const size_t before = presenter->requests().size();
            choose(page, c.player);
            const std::vector<UnicodeString> all = asked();
            // The presenter keeps its requests from all the runs of the test; the slice from
            // before holds the new ones.
            EXPECT_EQ(std::vector<UnicodeString>(all.begin() + static_cast<long>(before), all.end()), c.said);
            EXPECT_EQ(page.CB_StrictV4->IsChecked(), c.strictAfter);
            EXPECT_EQ(page.CB_EnableEffectFeature->IsChecked(), c.effectAfter);
        });
    }
}

// Compare with the choosing test: the notification of note and the Ver.4 warning appear when the
// player is chosen, but not when a project that already has it is opened.
TEST_F(Compatibility, OpeningSaysOnlyTheVersion5Notice) {
    const std::pair<const char16_t*, std::vector<UnicodeString>> cases[] = {
        {u"v5", {u"Message_WarningTurnedOffNotAvailableFeature"}}, {u"note", {}}, {u"v4", {}}};
    for (const auto& [player, said] : cases) {
        project->settings_.player = player;
        const size_t before = presenter->requests().size();
        // The step is empty because the opening itself is what is being checked.
        onPage([&](TProjectOption&, TProjectOptionPage4&) {});
        const std::vector<UnicodeString> all = asked();
        EXPECT_EQ(std::vector<UnicodeString>(all.begin() + static_cast<long>(before), all.end()), said)
            << UnicodeString(player).ToUtf8();
    }
}

TEST_F(Compatibility, HelpOfTheNoticesAndFeatureWarning) {
    onPage([&](TProjectOption&, TProjectOptionPage4& page) {
        // Queued ahead of the choice, because the message is asked and answered while choose is
        // still running.
        presenter->queuePress(MoMsgDlgBtn::Help);
        choose(page, u"v5");
        EXPECT_EQ(helpOpened, std::vector<UnicodeString>{u"ProjectSetting_CompatibilityWarning"});
        choose(page, u"v6");
        // Unchecked first so that the next check is a real change; setting the state it already
        // had might raise no warning.
        page.CB_EnableEffectFeature->SetIsChecked(false);
        presenter->queuePress(MoMsgDlgBtn::Help);
        page.CB_EnableEffectFeature->SetIsChecked(true);
        EXPECT_EQ(asked().back(), u"Message_WarningNotAvailableFeature");
        EXPECT_TRUE(page.CB_EnableEffectFeature->IsChecked()) << "the warning never blocks";
        // One help for each of the two queued presses; choosing v6 in between must not have added
        // another.
        EXPECT_EQ(helpOpened.size(), 2u);
    });
}

// The limit shows in whether a row is enabled, not in whether it is checked: POSZ comes from the
// stored list and still shows its check.
TEST_F(Compatibility, CustomWithTheVer4LimitDisablesTheNonVer4Rows) {
    project->settings_.player = u"custom";
    project->settings_.strictVer4 = true;
    project->settings_.availableAttributes = {MoAttributeKind::POSX, MoAttributeKind::POSZ};
    onPage([&](TProjectOption&, TProjectOptionPage4& page) {
        int disabled = 0;
        for (int kind = 0; kind < TProjectOptionPage4::kAttributeRows; ++kind) {
            // The expectation is taken from the same traits table that describes the attributes,
            // row by row.
            const bool ver4 = MoAttributeTraitsTable::get(kind).availableInStrictVer4;
            EXPECT_EQ(page.attributeRow(kind)->Enabled(), ver4) << kind;
            disabled += ver4 ? 0 : 1;
        }
        // Fixes the total as well, since the loop alone would follow any change of the traits
        // table. An attribute added without Ver.4 support changes this number.
        EXPECT_EQ(disabled, 18);
        EXPECT_TRUE(page.attributeBox(static_cast<int>(MoAttributeKind::POSZ))->IsChecked());
        // With the limit on, the effect feature is both off and out of reach; choosing v6 below
        // makes the box available again.
        EXPECT_FALSE(page.CB_EnableEffectFeature->Enabled());
        EXPECT_FALSE(page.CB_EnableEffectFeature->IsChecked());
        // Unchecking every custom row stores an empty list.
        for (int kind = 0; kind < TProjectOptionPage4::kAttributeRows; ++kind)
            page.attributeBox(kind)->SetIsChecked(false);
        // An empty choice has to stay empty and must not turn back into a default set.
        EXPECT_TRUE(page.customAttributes().empty());
        choose(page, u"v6");
        EXPECT_FALSE(page.CB_StrictV4->IsChecked()) << "choosing a player lifts the limit";
        EXPECT_TRUE(page.CB_EnableEffectFeature->Enabled());
        EXPECT_FALSE(page.attributeRow(1)->Enabled()) << "only custom rows can be changed";
    });
}

TEST_F(Compatibility, PremultipliedAlphaAndImageLimits) {
    // Neither size is one the popups offer. 5000 goes up to 8192 although 4096 is nearer, so an
    // image that was allowed stays allowed; 100 goes up to 4096.
    project->settings_.maxLoadableImageWidth = 5000;
    project->settings_.maxLoadableImageHeight = 100;
    ASSERT_TRUE(run(TProjectOptionMode::Project, ProjectOptionPage::Compatibility, [&](TProjectOption& d) {
        auto& page = *dynamic_cast<TProjectOptionPage4*>(d.page(ProjectOptionPage::Compatibility));
        EXPECT_EQ(page.ImageWidthMaxPopupBox->Text(), u"8192");
        EXPECT_EQ(page.ImageHeightMaxPopupBox->Text(), u"4096");
        // Checks the unpremultiply box first, so that the unchecked state after choosing fixed is
        // proved to come from the profile.
        page.Btn_setPMAforVer5->Click();
        EXPECT_TRUE(page.CB_unpremultiplyAlpha->IsChecked());
        choose(page, u"fixed");
        EXPECT_FALSE(page.CB_convertImageToPMA->Enabled()) << "the profile decides";
        EXPECT_FALSE(page.Btn_setPMAforVer5->Enabled());
        EXPECT_TRUE(page.CB_blendImageAsPMA->IsChecked());
        EXPECT_FALSE(page.CB_unpremultiplyAlpha->IsChecked());
        // Left empty on purpose; the accepted settings must still hold a number, here 1.
        page.Edit_InstanceStackMax->SetText(u"");
        d.Button1->Click();
    }));
    const MoProjectSettings& s = project->settings_;
    EXPECT_EQ(s.maxLoadableImageWidth, 8192);
    EXPECT_EQ(s.maxLoadableImageHeight, 4096);
    // The image libraries keep limits of their own apart from the project settings, so accepting
    // the dialog has to update these too.
    EXPECT_EQ(moimglib::MAX_LOADABLE_WIDTH.load(), 8192) << "the image library loads by the new limits";
    EXPECT_EQ(QDI_MAX_LOADABLE_WIDTH.load(), 8192);
    EXPECT_EQ(moimglib::MAX_LOADABLE_HEIGHT.load(), 4096);
    // Values set by the profile are stored like the user's own, even though their boxes were
    // disabled.
    EXPECT_TRUE(s.convertImageToPMA);
    EXPECT_TRUE(s.blendImageAsPMA);
    EXPECT_EQ(s.instanceStackMax, 1) << "an empty stack limit is the nearest bound";
    EXPECT_EQ(s.player, u"fixed");
}

TEST_F(Compatibility, MiscAndNewAnimationFollowThePlayer) {
    // Follows the sort mode through the whole test: z is stored, onemode has just prio and forces
    // it, and the later players offer both modes without bringing z back. Accepting therefore
    // stores prio.
    project->animeSettings_.sortMode = MoSortMode::z;
    project->settings_.interpolationType = MoInterpolationType::acceleration;
    project->settings_.defaultSetAttributes.clear();
    ASSERT_TRUE(run(TProjectOptionMode::Project, ProjectOptionPage::Compatibility, [&](TProjectOption& d) {
        auto& page = *dynamic_cast<TProjectOptionPage4*>(d.page(ProjectOptionPage::Compatibility));
        // All the pages belong to one open dialog, so a choice on the compatibility page must
        // reach them before anything is stored.
        auto& misc = *dynamic_cast<TProjectOptionPage5*>(d.page(ProjectOptionPage::Others));
        auto& animation = *dynamic_cast<TProjectOptionPage6*>(d.page(ProjectOptionPage::DefaultAnimation));
        EXPECT_TRUE(animation.PartsSortModePopupBox->Enabled());
        EXPECT_EQ(animation.PartsSortModePopupBox->ItemIndex(), 1);
        choose(page, u"onemode");
        EXPECT_FALSE(animation.PartsSortModePopupBox->Enabled()) << "one mode: nothing to choose";
        EXPECT_EQ(animation.PartsSortModePopupBox->Text(), u"By Priority");
        choose(page, u"v6");
        EXPECT_TRUE(animation.PartsSortModePopupBox->Enabled()) << "two modes again: a choice again";

        // The Ver.4 player: four interpolation types, the stored one not offered.
        presenter->queuePress(MoMsgDlgBtn::OK);
        choose(page, u"v4");
        EXPECT_EQ(misc.interpolationValues().size(), 4u);
        // With no item selected, accepting must leave the stored type alone, which is why
        // acceleration is still expected at the end.
        EXPECT_EQ(misc.InterpolationTypePopupBox->ItemIndex(), -1);
        EXPECT_FALSE(misc.attributeRow(MoAttributeKind::POSZ)->item->Enabled());
        // Code can check the box even though its row is disabled, which a user could not do. This
        // way the filter applied when storing is tested, and not just the disabled row.
        misc.attributeRow(MoAttributeKind::POSZ)->box->SetIsChecked(true);
        misc.attributeRow(MoAttributeKind::POSX)->box->SetIsChecked(true);
        d.Button1->Click();
    }));
    EXPECT_EQ(project->settings_.interpolationType, MoInterpolationType::acceleration);
    EXPECT_EQ(project->settings_.defaultSetAttributes, std::vector<MoAttributeKind>{MoAttributeKind::POSX})
        << "a checked row the player cannot play is not stored";
    EXPECT_EQ(project->animeSettings_.sortMode, MoSortMode::prio);
}
