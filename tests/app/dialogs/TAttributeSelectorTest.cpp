// The attribute selector: the kinds offered (those the player lacks only
// when asked), OK replacing the choice, and the presets: default names,
// names cut to 12, switching keeping the checks left behind, written to the
// project only by a confirmed close.

#include "app/dialogs/TAttributeSelector.h"
#include "app/model/MoProjectSettings.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Keys.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/StdCtrls.h"
#include "tests/app/dialogs/MoDialogTestScene.h"

#include <functional>
#include <memory>

namespace {

using K = MoAttributeKind;

// Opens one selector again and again on one params object, so the choice confirmed in one open()
// is the starting choice of the next. Each test passes its steps as a function that runs while the
// dialog is shown and has to close it, and it checks params and the project settings after open()
// has returned.
class AttributeSelector : public MoDialogScene {
protected:
    void SetUp() override {
        MoDialogScene::SetUp();
        project->updatePlayerSupport();
        // Starts with no preset selected, so that finding 0 after a confirmed close proves that
        // the dialog wrote it.
        project->settings_.selectedAttrSelPreset = -1;
        selector = std::make_unique<TAttributeSelector>(nullptr);
        // Kinds 0 to 40 make 41 entries, the row count expected once unsupported kinds are shown.
        for (int k = 0; k <= 40; ++k) params.attributes.push_back(static_cast<K>(k));
    }
    void TearDown() override {
        // The selector goes first, while the scene it was opened in still exists.
        selector.reset();
        MoDialogScene::TearDown();
    }
    void open(bool presets, int preset, std::function<void(TAttributeSelector&)> act) {
        selector->SetUsePreset(presets);
        selector->SetSelectedPreset(preset);
        // Cleared on each call, so that a true left from an earlier OK cannot pass for the result
        // of this one.
        params.ok = false;
        // Must come before Open, which returns only when the dialog has closed.
        whileShown<TAttributeSelector>(act);
        selector->Open(&params);
    }
    static bool checked(TAttributeSelector& shown, K kind) {
        // A kind without a row has no check box and counts as unchecked, so false does not prove
        // that the row exists.
        TCheckBox* box = shown.checkBoxOf(kind);
        return box && box->IsChecked();
    }

    TAttributeSelectorParams params;
    std::unique_ptr<TAttributeSelector> selector;
};

TEST_F(AttributeSelector, OkReplacesTheChoiceAndCancelLeavesIt) {
    params.selected = {K::POSX, K::ALPH};
    open(false, -1, [](TAttributeSelector& shown) {
        EXPECT_EQ(shown.Caption(), u"Select Attribute");
        EXPECT_FALSE(shown.PresetGroupBox->Visible());
        EXPECT_TRUE(checked(shown, K::POSX));
        EXPECT_FALSE(checked(shown, K::POSY));
        shown.checkBoxOf(K::POSY)->SetIsChecked(true);
        shown.checkBoxOf(K::ALPH)->SetIsChecked(false);
        EXPECT_TRUE(grab(&shown, u"AttributeSelectorFind"));
        MoUiTest::Click(shown.Button_OK);
    });
    EXPECT_TRUE(params.ok);
    // The choice is rebuilt from the checks: POSX stayed, POSY was added and ALPH dropped.
    EXPECT_EQ(params.selected, (std::vector<K>{K::POSX, K::POSY}));

    open(false, -1, [](TAttributeSelector& shown) {
        // Clearing touches the check boxes alone; after Escape the choice is still the one that
        // the first OK made.
        MoUiTest::Click(shown.Button_ClearSelection);
        MoUiTest::KeyPress(&shown, vkEscape);
    });
    EXPECT_FALSE(params.ok);
    EXPECT_EQ(params.selected, (std::vector<K>{K::POSX, K::POSY}));

    // A kind the player lacks has no row unless asked for.
    project->supportedAttributes.fill(MoAttributeKind::invalid);
    // One supported kind remains after the fill with invalid, so the list must come down to a
    // single row.
    project->supportedAttributes[0] = K::CELL;
    open(false, -1, [](TAttributeSelector& shown) {
        EXPECT_EQ(shown.AttributeListBox->Count(), 1);
        shown.Close();
    });
    params.showUnsupported = true;
    open(false, -1, [](TAttributeSelector& shown) {
        EXPECT_EQ(shown.AttributeListBox->Count(), 41);
        shown.Close();
    });
}

TEST_F(AttributeSelector, PresetsKeepTheirChecksAndAreStoredOnlyWhenConfirmed) {
    MoProjectSettings& settings = project->settings_;
    settings.attrSelPresetName[1] = u"TwentyCharactersLong";
    // A kind that preset 0 lacks, so the checks tell which preset is loaded after each switch.
    settings.attrSelPreset[1] = {K::ROTZ};
    project->modified = false;
    open(true, 0, [](TAttributeSelector& shown) {
        EXPECT_TRUE(shown.PresetGroupBox->Visible());
        EXPECT_EQ(shown.presetButton(0)->Text(), u"SettingA");
        EXPECT_EQ(shown.presetButton(1)->Text(), u"TwentyCharac") << "cut to 12";
        EXPECT_EQ(shown.currentPreset(), 0);
        shown.checkBoxOf(K::POSX)->SetIsChecked(true);
        // Checking a preset button is the switch: the checks on screen are kept for the preset
        // being left, then those of the new one are loaded.
        shown.presetButton(1)->SetIsChecked(true);
        EXPECT_TRUE(checked(shown, K::ROTZ));
        EXPECT_FALSE(checked(shown, K::POSX));
        shown.presetButton(0)->SetIsChecked(true);
        EXPECT_TRUE(checked(shown, K::POSX)) << "A's checks as A was left";
        EXPECT_FALSE(checked(shown, K::ROTZ));
        // A rename with an empty field gives the default name.
        shown.RenamePresetExpander->SetIsExpanded(true);
        MoUiTest::ProcessEvents();
        shown.PresetNameEdit->SetText(u"Renamed");
        MoUiTest::Click(shown.ButtonRenamePreset);
        EXPECT_EQ(shown.presetButton(0)->Text(), u"Renamed");
        shown.PresetNameEdit->SetText(u"");
        MoUiTest::Click(shown.ButtonRenamePreset);
        EXPECT_EQ(shown.PresetNameEdit->Text(), u"SettingA");
        EXPECT_EQ(shown.presetButton(0)->Text(), u"SettingA");
        EXPECT_TRUE(grab(&shown, u"AttributeSelector"));
        MoUiTest::KeyPress(&shown, vkEscape);
    });
    EXPECT_FALSE(project->modified) << "a cancelled dialog stores nothing";
    EXPECT_TRUE(settings.attrSelPreset[0].empty());

    open(true, 0, [](TAttributeSelector& shown) {
        EXPECT_FALSE(checked(shown, K::POSX)) << "the presets come from the project again";
        shown.checkBoxOf(K::SCLX)->SetIsChecked(true);
        MoUiTest::Click(shown.Button_OK);
    });
    // A confirmed close writes twice: the current checks go to params.selected, and the presets,
    // their names and the selected index go to the project.
    EXPECT_TRUE(params.ok);
    EXPECT_EQ(params.selected, (std::vector<K>{K::SCLX}));
    EXPECT_TRUE(project->modified);
    EXPECT_EQ(settings.selectedAttrSelPreset, 0);
    EXPECT_EQ(settings.attrSelPreset[0], (std::vector<K>{K::SCLX}));
    EXPECT_EQ(settings.attrSelPresetName[0], u"SettingA");
    // Names are stored for presets that were not current as well: nobody switched to preset 1 this
    // time, yet its 20 characters are now 12.
    EXPECT_EQ(settings.attrSelPresetName[1], u"TwentyCharac") << "stored as shown";
}

}  // namespace
