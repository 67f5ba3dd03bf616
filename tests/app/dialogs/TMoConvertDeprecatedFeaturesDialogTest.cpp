// The conversion dialog of deprecated features: OK carries the controls'
// choices back and saves the options, Cancel and Escape leave both, the
// platform entries and the ids they store.

#include "app/dialogs/TMoConvertDeprecatedFeaturesDialog.h"
#include "app/model/MoPlayerSettings.h"
#include "app/settings/MoOptions.h"
#include "platform/ui/Keys.h"
#include "platform/ui/Shapes.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/UiTest.h"
#include "tests/app/foundation/MoTestTexts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace {

// Keeps one dialog and one settings object per test. Open fills the dialog's controls from the
// settings handed to it, and on OK writes the choices back into that same object, so the tests
// compare its fields before and after. GoogleTest builds a new fixture for each test, so a change
// made in one test does not reach the next.
class ConvertDeprecatedFeaturesDialog : public testing::Test {
protected:
    void SetUp() override {
        // Application outlives a single test, so it is initialized once and a later SetUp skips
        // the call.
        if (!Application->Initialized()) Application->Initialize();
        // The profiles are loaded before the dialog is built and before a test walks
        // MoPlayerSettings::list() to work out the expected ids.
        MoPlayerSettings::loadAll();
        dialog = std::make_unique<TMoConvertDeprecatedFeaturesDialog>(nullptr);
        // Known starting values: one box on and one off, so a single click on either one shows as
        // a changed field after OK.
        settings.flipConvertType = MoFlipConvertType::imageFlip;
        settings.dontPerform = true;
        settings.logFailedOnly = false;
        settings.destPlatform = u"any";
    }
    // Opens the dialog; `during` acts inside it and closes it.
    bool open(const std::function<void()>& during) {
        // Queued before Open, because Open returns only once the dialog has closed; a call placed
        // after it would come too late to press anything.
        MoUiTest::Later(during);
        return dialog->Open(settings);
    }

    // Declared before the dialog, so the texts are set up before it and are still there when it is
    // destroyed.
    MoTestTexts texts;
    std::unique_ptr<TMoConvertDeprecatedFeaturesDialog> dialog;
    MoDeprecatedFeaturesConverterSettings settings;
};

TEST_F(ConvertDeprecatedFeaturesDialog, CancelLeavesTheSettingsAndOkTakesTheChoices) {
    bool shownAsStored = false;
    EXPECT_FALSE(open([&] {
        shownAsStored = dialog->rbFlipType_ImageFlip->IsChecked() && dialog->checkDontPerform->IsChecked() &&
                        !dialog->checkLogFailedOnly->IsChecked();
        // Two controls are changed before Cancel, so unchanged settings mean that the choices were
        // dropped, not that there were none.
        MoUiTest::Click(dialog->checkDontPerform);
        MoUiTest::Click(dialog->rbFlipType_LocalScale);
        MoUiTest::Click(dialog->buttonCancel);
    }));
    EXPECT_TRUE(shownAsStored);
    EXPECT_TRUE(settings.dontPerform) << "Cancel leaves the caller's settings";
    EXPECT_EQ(settings.flipConvertType, MoFlipConvertType::imageFlip);

    // The same dialog opens again and has to load its controls from the settings afresh. The
    // cancelled round left the Don't Perform box unchecked; had that stayed, this click would
    // check it and dontPerform would end up true.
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

TEST_F(ConvertDeprecatedFeaturesDialog, EscapeLeavesTheSettingsAndTheOptionsFileAndOkSavesThem) {
    const std::filesystem::path folder = std::filesystem::path(testing::TempDir()) / "convert_dialog_options";
    // A file left by an earlier run would make the check after Escape fail, so the folder starts
    // empty.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / "options.moop";
    MoOptions* const saved = gOptions;
    MoOptions options;
    options.path = UnicodeString(file.string().c_str());
    // The global points at a local object from here on, so it has to be put back before the test
    // returns. The checks in between are EXPECT ones, which carry on after a failure and so do not
    // skip the restore.
    gOptions = &options;

    EXPECT_FALSE(open([&] {
        MoUiTest::Click(dialog->checkDontPerform);
        MoUiTest::KeyPress(dialog.get(), vkEscape);
    }));
    EXPECT_TRUE(settings.dontPerform);
    EXPECT_FALSE(std::filesystem::exists(file)) << "Escape writes no options";

    EXPECT_TRUE(open([&] {
        MoUiTest::Click(dialog->checkDontPerform);
        MoUiTest::Click(dialog->buttonOK);
    }));
    EXPECT_FALSE(settings.dontPerform);
    EXPECT_TRUE(std::filesystem::exists(file)) << "OK saves the options";
    gOptions = saved;
    std::filesystem::remove_all(folder);
}

// "Do not change", the default, the player profiles, custom; each entry
// stands for its id, and a platform no entry names is shown as "Do not
// change" but kept.
TEST_F(ConvertDeprecatedFeaturesDialog, ThePlatformEntriesAndTheIdsTheyStore) {
    // The expected ids follow the loaded profiles instead of a fixed count: index 0 is the empty
    // id, 1 is "any", the profiles start at 2 and "custom" comes last. With three profiles
    // "custom" is entry 5.
    const auto& profiles = MoPlayerSettings::list();
    std::vector<UnicodeString> ids{UnicodeString(), u"any"};
    for (const MoPlayerSettings& profile : profiles) ids.push_back(profile.id);
    ids.push_back(u"custom");

    struct Case {
        const char16_t* stored;
        int choose;  // entry to choose, -1 none
        const char16_t* shown;
        const char16_t* result;
    };
    // Covers both directions: an entry chosen over a stored id, and a stored id left alone. In the
    // last case no entry matches, so the first one is shown, yet OK hands back the stored text
    // because nothing was chosen.
    const Case cases[] = {
        {u"custom", 0, u"Custom", u""},
        {u"any", -1, u"Default (Basic Items Available)", u"any"},
        {u"", static_cast<int>(ids.size()) - 1, u"Do not change", u"custom"},
        {u"someone else's", -1, u"Do not change", u"someone else's"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(UnicodeString(c.stored).ToUtf8());
        // Set again in each round, since the OK of the round before wrote its result into the same
        // field.
        settings.destPlatform = c.stored;
        UnicodeString shown;
        EXPECT_TRUE(open([&] {
            // Selected() may give null; the text then stays empty and the comparison after the
            // dialog fails instead of the test crashing.
            if (TListBoxItem* item = dialog->comboNewPlatform->Selected()) shown = item->Text();
            // One case is enough for the picture and the hint. Events are processed after the
            // mouse move, so the status text is read once the move has been handled.
            if (UnicodeString(c.stored) == u"custom") {
                const std::filesystem::path folder = std::filesystem::path(MO_ARTIFACT_DIR) / "forms";
                std::filesystem::create_directories(folder);
                MoUiTest::MouseMoveTo(dialog.get(), TPointF(250, 131));
                MoUiTest::ProcessEvents();
                EXPECT_EQ(dialog->Status_Text->Text(), u"Specify the new playback platform if you want to change. "
                                                       u"Default/Custom setting project will not be changed.")
                    << "the hint of the control under the mouse";
                EXPECT_TRUE(MoUiTest::GrabToPng(
                    dialog.get(), UnicodeString((folder / "ConvertDeprecatedFeaturesDialog.png").string().c_str())));
            }
            // Chosen in the list the box drops down.
            if (c.choose >= 0) {
                // Two steps with events run after each: the first click drops the list down, the
                // second picks the entry, and the list must have closed again before OK is
                // pressed.
                MoUiTest::Click(dialog->comboNewPlatform);
                MoUiTest::ProcessEvents();
                MoUiTest::Click(dialog->comboNewPlatform->ListItems(c.choose));
                MoUiTest::ProcessEvents();
                EXPECT_FALSE(dialog->comboNewPlatform->IsDroppedDown());
            }
            MoUiTest::Click(dialog->buttonOK);
        }));
        // platformNames runs parallel to the entries: the id at index i is what entry i stores.
        EXPECT_EQ(dialog->platformNames, ids);
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(settings.destPlatform, c.result);
    }
}

// The platform list left closed and moved by the keys or the wheel: the
// entry it shows is the platform OK stores.
TEST_F(ConvertDeprecatedFeaturesDialog, ThePlatformShownAfterKeysOrTheWheelIsTheOneOkStores) {
    std::vector<UnicodeString> ids{UnicodeString(), u"any"};
    for (const MoPlayerSettings& profile : MoPlayerSettings::list()) ids.push_back(profile.id);
    ids.push_back(u"custom");
    // Index 2 is used below. Even without a profile it exists, as "custom" then follows the two
    // fixed ids.
    ASSERT_GE(ids.size(), 3u);
    struct Case {
        const char* what;
        std::function<void()> move;
        std::size_t shown;  // index into ids
    };
    // Both moves start from "any" at index 1: Down goes to 2, the first id after the fixed ones,
    // and a wheel turn up goes to 0, the empty id.
    const Case cases[] = {
        {"Down from the default", [&] { MoUiTest::KeyPress(dialog.get(), vkDown); }, 2},
        {"the wheel turned up from the default", [&] { MoUiTest::Wheel(dialog->comboNewPlatform, 120); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        settings.destPlatform = u"any";
        EXPECT_TRUE(open([&] {
            // The key press is sent to the dialog, so the box needs the focus for Down to move its
            // entry.
            dialog->comboNewPlatform->SetFocus();
            c.move();
            EXPECT_FALSE(dialog->comboNewPlatform->IsDroppedDown());
            EXPECT_EQ(dialog->comboNewPlatform->ItemIndex(), static_cast<int>(c.shown));
            MoUiTest::Click(dialog->buttonOK);
        }));
        EXPECT_EQ(settings.destPlatform, ids[c.shown]);
    }
}

}  // namespace
