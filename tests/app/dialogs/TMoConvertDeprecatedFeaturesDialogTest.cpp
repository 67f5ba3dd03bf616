// The conversion dialog of deprecated features: OK carries the controls'
// choices back, Cancel leaves the caller's settings, the platforms are the
// player profiles' and the chosen one is named by its id.

#include "app/dialogs/TMoConvertDeprecatedFeaturesDialog.h"
#include "app/model/MoPlayerSettings.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/UiTest.h"
#include "tests/app/foundation/MoTestTexts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace {

class ConvertDeprecatedFeaturesDialog : public testing::Test {
protected:
    void SetUp() override {
        if (!Application->Initialized()) Application->Initialize();
        MoPlayerSettings::loadAll();
        dialog = std::make_unique<TMoConvertDeprecatedFeaturesDialog>(nullptr);
        settings.flipConvertType = MoFlipConvertType::imageFlip;
        settings.dontPerform = true;
        settings.logFailedOnly = false;
        settings.destPlatform = u"any";
    }
    // Opens the dialog; `during` acts inside it and closes it.
    bool open(const std::function<void()>& during) {
        MoUiTest::Later(during);
        return dialog->Open(settings);
    }

    MoTestTexts texts;
    std::unique_ptr<TMoConvertDeprecatedFeaturesDialog> dialog;
    MoDeprecatedFeaturesConverterSettings settings;
};

TEST_F(ConvertDeprecatedFeaturesDialog, CancelLeavesTheSettingsAndOkTakesTheChoices) {
    bool shownAsStored = false;
    EXPECT_FALSE(open([&] {
        shownAsStored = dialog->rbFlipType_ImageFlip->IsChecked() && dialog->checkDontPerform->IsChecked() &&
                        !dialog->checkLogFailedOnly->IsChecked();
        MoUiTest::Click(dialog->checkDontPerform);
        MoUiTest::Click(dialog->rbFlipType_LocalScale);
        MoUiTest::Click(dialog->buttonCancel);
    }));
    EXPECT_TRUE(shownAsStored);
    EXPECT_TRUE(settings.dontPerform) << "Cancel leaves the caller's settings";
    EXPECT_EQ(settings.flipConvertType, MoFlipConvertType::imageFlip);

    EXPECT_TRUE(open([&] {
        MoUiTest::Click(dialog->checkDontPerform);
        MoUiTest::Click(dialog->checkLogFailedOnly);
        MoUiTest::Click(dialog->rbFlipType_ImageFlipOrLocalScale);
        MoUiTest::Click(dialog->buttonOK);
    }));
    EXPECT_FALSE(settings.dontPerform);
    EXPECT_TRUE(settings.logFailedOnly);
    EXPECT_EQ(settings.flipConvertType, MoFlipConvertType::imageFlipOrLocalScale);
    EXPECT_EQ(settings.destPlatform, u"any") << "no other platform chosen";
}

TEST_F(ConvertDeprecatedFeaturesDialog, ThePlatformsAreThePlayerProfilesNamedByTheirIds) {
    const auto& profiles = MoPlayerSettings::list();
    ASSERT_FALSE(profiles.empty());
    int selected = -2;
    EXPECT_TRUE(open([&] {
        selected = dialog->comboNewPlatform->ItemIndex();
        dialog->comboNewPlatform->SetItemIndex(static_cast<int>(profiles.size()) - 1);
        dialog->OnTagFilterChangeAtPopupClose(dialog->comboNewPlatform);
        const std::filesystem::path folder = std::filesystem::path(MO_ARTIFACT_DIR) / "forms";
        std::filesystem::create_directories(folder);
        MoUiTest::ProcessEvents();
        EXPECT_TRUE(MoUiTest::GrabToPng(
            dialog.get(), UnicodeString((folder / "ConvertDeprecatedFeaturesDialog.png").string().c_str())));
        MoUiTest::Click(dialog->buttonOK);
    }));
    EXPECT_EQ(dialog->platformNames.size(), profiles.size());
    int stored = -1;
    for (std::size_t i = 0; i < profiles.size(); ++i)
        if (profiles[i].id == u"any") stored = static_cast<int>(i);
    EXPECT_EQ(selected, stored) << "the stored platform is selected";
    EXPECT_EQ(settings.destPlatform, profiles.back().id);
}

}  // namespace
