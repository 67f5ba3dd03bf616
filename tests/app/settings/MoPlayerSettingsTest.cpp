/*
 * Checks how player profiles are collected and looked up. MoPlayerSettings::loadAll reads the
 * program's own profiles and then those in the plug-in folder into one shared list, where a later
 * profile replaces an earlier one with the same id. The tests write small XML files to both
 * places, load, and examine the list, the lookups and the log. Because the list outlives a test,
 * each test calls loadAll before relying on its contents.
 */
#include "app/foundation/MoFile.h"
#include "app/foundation/MoPath.h"
#include "app/model/MoAttributeTraits.h"
#include "app/model/MoPlayerSettings.h"

#include "MoSettingsTestUtil.h"

#include <cstdlib>
#include <filesystem>

namespace {

// Wraps the profiles in the root element list. The elements inside may have different names: the
// tests use both profile and p.
std::string profileFile(const std::string& profiles) {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<list>" + profiles + "</list>";
}

// Turns the kinds into their names so that they can be compared with plain text lists.
std::vector<UnicodeString> tags(const std::vector<MoAttributeKind>& kinds) {
    std::vector<UnicodeString> out;
    for (MoAttributeKind kind : kinds) out.push_back(toString(kind));
    return out;
}

// The program's resources point at a folder of the test; the bundle's
// profiles lie beside its key bindings.
class MoPlayerSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(folder.folder() / "Res" / "player_settings");
        moWriteFile(folder.file("Res/MoKeyBindings.xml"), "<MotiloomKeyBindings/>");
        // setenv copies the string, so the temporary path may end with this statement.
        setenv("MOTILOOM_RES", (folder.folder() / "Res").c_str(), 1);
    }
    // Keeps later tests from looking for resources in this test's folder.
    void TearDown() override { unsetenv("MOTILOOM_RES"); }

    MoTestFolder folder;
};

} // namespace

TEST_F(MoPlayerSettingsTest, BundleThenPluginProfiles) {
    // One file with four profiles. web and native are offered; hidden has no available element and
    // malformed has "yes" where a number is needed, so both are left out. The repeated, empty,
    // lower-case and unknown entries in the lists are there for the checks on clean-up.
    moWriteFile(folder.file("Res/player_settings/bundle.mo-playersettings"),
                profileFile("<profile><available>1</available><id>web</id><editorVersion>5</editorVersion>"
                            "<caption>Web</caption><platform>html5</platform>"
                            "<partsSortModes><v>prio</v><v>prio</v></partsSortModes>"
                            "<attributes><v>POSX</v><v>posx</v><v></v><v>ROTZ</v></attributes>"
                            "<boundsTypes><v>quad</v><v>circle</v></boundsTypes>"
                            "<features><v>mask</v></features><enablePMASettings>2</enablePMASettings>"
                            "<tags>official  beta</tags><notification><ja>注意</ja></notification></profile>"
                            "<profile><id>hidden</id></profile>"
                            "<profile><available>yes</available><id>malformed</id></profile>"
                            "<profile><available>1</available><id>native</id><editorVersion>6</editorVersion>"
                            "<caption>Native</caption><partsSortModes><v>zz</v></partsSortModes>"
                            "<boundsTypes><v>none</v></boundsTypes><notification><en>Note</en></notification>"
                            "</profile>"));
    moWriteFile(folder.file("Res/player_settings/ignored.xml"), profileFile(""));
    const UnicodeString plugins = MoPath::combine(getProductDataFolder(false), u"plugins/player_settings");
    ASSERT_TRUE(MoPath::createDirectory(plugins));
    // Uses the id web again with another caption, to show the replacement.
    const UnicodeString pluginFile = MoPath::combine(plugins, u"mine.mo-playersettings");
    moWriteFile(pluginFile.ToUtf8(),
                profileFile("<p><available>1</available><id>web</id><editorVersion>6</editorVersion>"
                            "<caption>Web 2</caption></p>"));
    // Two bad neighbours that must not stop the load: the first is not well-formed and gives the
    // one xml error counted below, the second is valid XML with another root and adds no profile.
    moWriteFile(MoPath::combine(plugins, u"broken.mo-playersettings").ToUtf8(), "<list><p>");
    moWriteFile(MoPath::combine(plugins, u"other.mo-playersettings").ToUtf8(), "<?xml version=\"1.0\"?><x/>");

    MoLogRecorder log;
    ASSERT_TRUE(MoPlayerSettings::loadAll());
    const auto& list = MoPlayerSettings::list();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].id, u"web");   // replaced in place by the plug-in profile
    EXPECT_EQ(list[0].caption, u"Web 2");
    EXPECT_EQ(list[0].filePath, pluginFile);
    EXPECT_EQ(list[1].id, u"native");
    // The file path is recorded for plug-in profiles; one from the bundle has it empty, which
    // tells the two sources apart.
    EXPECT_EQ(list[1].filePath, u"");
    // The only stored mode, "zz", is unknown. It is logged as a warning and the list falls back to
    // prio instead of staying empty.
    EXPECT_EQ(list[1].partsSortModes, std::vector<MoSortMode>{MoSortMode::prio});
    // none is put in front of whatever is stored, so a stored none appears twice.
    EXPECT_EQ(list[1].boundsTypes, (std::vector<MoBoundsType>{MoBoundsType::none, MoBoundsType::none}));
    EXPECT_EQ(list[1].notification, u"Note");
    EXPECT_EQ(MoPlayerSettings::get(u"WEB"), nullptr);
    // The result points into the shared list, so it has to be fetched again after another loadAll.
    EXPECT_EQ(MoPlayerSettings::get(u"native"), &list[1]);
    EXPECT_EQ(log.matching(MoLogLevel::error, u"Failed to load xml.").size(), 1u);
    EXPECT_EQ(log.matching(MoLogLevel::warning, u"Unknown value\tname:zz\tin node\tpartsSortModes").size(), 1u);

    // The bundle's own profile before the plug-in replaced it.
    std::filesystem::remove(pluginFile.ToUtf8());
    ASSERT_TRUE(MoPlayerSettings::loadAll());
    const MoPlayerSettings& web = *MoPlayerSettings::get(u"web");
    // The bundle's web profile has editorVersion 5 and is shown with a mark before its caption;
    // the plug-in's, with 6, kept its caption plain.
    EXPECT_EQ(web.caption, u"( ! ) Web");
    EXPECT_EQ(web.partsSortModes, (std::vector<MoSortMode>{MoSortMode::prio, MoSortMode::prio}));
    // Names must match exactly: "posx" and the empty entry are dropped. Repeated known values are
    // kept, as the two prio entries above show.
    EXPECT_EQ(tags(web.attributes), (std::vector<UnicodeString>{u"POSX", u"ROTZ"}));
    EXPECT_EQ(web.boundsTypes,
              (std::vector<MoBoundsType>{MoBoundsType::none, MoBoundsType::quad, MoBoundsType::circle}));
    // Tags are split at each single space, so the two spaces in "official  beta" leave an empty
    // tag between them.
    EXPECT_EQ(web.tags, (std::set<UnicodeString>{u"", u"beta", u"official"}));
    EXPECT_EQ(web.features, std::set<UnicodeString>{u"mask"});
    EXPECT_TRUE(web.enablePMASettings);
    EXPECT_EQ(web.notification, u"");   // only a Japanese one, and the language is English
    EXPECT_EQ(MoPlayerSettings::get(u"hidden"), nullptr);
    EXPECT_EQ(MoPlayerSettings::get(u"malformed"), nullptr);

    // With both sources gone the load fails and leaves the list empty, not filled with the
    // profiles from before.
    std::filesystem::remove_all(plugins.ToUtf8());
    std::filesystem::remove_all(folder.folder() / "Res");
    EXPECT_FALSE(MoPlayerSettings::loadAll());
    EXPECT_TRUE(MoPlayerSettings::list().empty());
    EXPECT_EQ(log.matching(MoLogLevel::error, u"Failed to load \"player_settings.xml\"").size(), 1u);
}

TEST_F(MoPlayerSettingsTest, ResolvingAnIdGivesACopyWithoutTheRemovedKinds) {
    // Still needed, since it clears profiles that another test may have left in the shared list.
    MoPlayerSettings::loadAll();   // nothing to load
    MoPlayerSettings any;
    getPlayerSettings(u"any", false, any);
    EXPECT_EQ(any.id, u"any");
    EXPECT_EQ(any.caption, u"Default");
    EXPECT_EQ(any.attributes.size(), 36u);
    // None of these six kinds may be among the 36 counted above.
    for (MoAttributeKind gone : {MoAttributeKind::FLPH, MoAttributeKind::FLPV, MoAttributeKind::VCOL,
                                 MoAttributeKind::ANCX, MoAttributeKind::ANCY, MoAttributeKind::IMGX})
        EXPECT_EQ(std::count(any.attributes.begin(), any.attributes.end(), gone), 0) << toString(gone);
    EXPECT_EQ(any.alphaBlendTypes.size(), 8u);
    EXPECT_EQ(any.colorBlendTypes.size(), 4u);
    EXPECT_EQ(any.boundsTypes.size(), 6u);
    EXPECT_EQ(any.features, (std::set<UnicodeString>{u"bone", u"effect", u"mask", u"mesh"}));

    MoPlayerSettings ver4;
    // An id that is not in the list is no error: the caller's object is filled with defaults. With
    // the flag set, 20 kinds remain, against 36 for "any" without it.
    getPlayerSettings(u"unknown id", true, ver4);
    EXPECT_EQ(tags(ver4.attributes),
              (std::vector<UnicodeString>{u"CELL", u"POSX", u"POSY", u"ROTZ", u"SCLX", u"SCLY", u"ALPH", u"PRIO",
                                          u"IFLH", u"IFLV", u"HIDE", u"VERT", u"PVTX", u"PVTY", u"SIZX", u"SIZY",
                                          u"UVTX", u"UVTY", u"USER", u"DEFM"}));
    EXPECT_EQ(ver4.partsSortModes, std::vector<MoSortMode>{MoSortMode::prio});
}
