/*
 * Loads the key bindings, player profiles and text resources from the program's own bundle and
 * checks that they are usable. Nothing is written here, so a failure points at the resource data
 * or at its loader.
 */
#include "app/settings/MoKeyBindings.h"
#include "app/model/MoPlayerSettings.h"
#include "app/foundation/MoShellUtil.h"
#include "tests/app/foundation/MoTestTexts.h"

#include "MoSettingsTestUtil.h"

TEST(MoSettingsResources, ShippedKeyBindingsAndPlayerProfilesLoad) {
    MoKeyBindings bindings;
    ASSERT_TRUE(bindings.loadXML(MoGetBundleResourcePath(u"MoKeyBindings.xml")));
    EXPECT_FALSE(bindings.version.IsEmpty());
    int commands = 0;
    for (const MoKeyBindingsItem& item : bindings.items) {
        // Comment and separator rows carry no command, so they are passed over before the two
        // fields are required.
        if (item.isComment || !item.Separator.IsEmpty()) continue;
        EXPECT_FALSE(item.Command.IsEmpty());
        EXPECT_FALSE(item.Accel.IsEmpty()) << item.Command;
        ++commands;
    }
    // Without this count, a file whose rows were all skipped would pass.
    EXPECT_GT(commands, 0);

    // The profiles are looked up by name after loadAll has run, and the pointers are checked
    // before use.
    ASSERT_TRUE(MoPlayerSettings::loadAll());
    const MoPlayerSettings* standard = MoPlayerSettings::get(u"standard");
    const MoPlayerSettings* ver4 = MoPlayerSettings::get(u"ver4");
    ASSERT_TRUE(standard && ver4);
    EXPECT_EQ(standard->filePath, u"");
    EXPECT_EQ(standard->tags.count(u"official"), 1u);
    EXPECT_EQ(ver4->caption, u"( ! ) Ver.4 Compatible Player");
    EXPECT_EQ(ver4->notification, u"This platform plays the functions of Ver.4 only.");
}

TEST(MoSettingsResources, TextsOfTheSettingsExistInEveryLanguage) {
    for (int language = 0; language < 3; ++language) {
        // The texts are loaded anew for each of the languages 0 to 2, so an id absent from one
        // translation is reported with its number.
        MoTestTexts texts(language);
        ASSERT_TRUE(texts.loaded());
        for (const char* id : {"PlatformAny", "Backup_NowSaving", "Message_FailedToBackupBySomeError",
                               "Message_WarningSameIdShaderExists", "Message_WarningSameNameShaderExists"})
            EXPECT_TRUE(gTextResourceManager->existsText(std::string(id))) << id << " in " << language;
    }
}
