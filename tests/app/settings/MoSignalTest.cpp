/*
 * Saves, loads and looks up signal settings: commands that name a value set, value sets whose
 * parameters may name a list, and lists of numbered items. loadFromFile fills one global object,
 * and the maps beside its vectors serve the lookups by id. Since that object outlives a call, a
 * test destroys it before loading another file, and the fixture destroys it at the end. Load
 * failures show up as requests in a recording message presenter instead of a dialog.
 */
#include "app/foundation/MoFile.h"
#include "app/foundation/MoPath.h"
#include "app/foundation/MoRecordingMessagePresenter.h"
#include "app/model/MoSignal.h"
#include "tests/app/foundation/MoTestTexts.h"

#include "MoSettingsTestUtil.h"

namespace {

class MoSignalTest : public ::testing::Test {
protected:
    // Runs even when an ASSERT has ended the test early, so the global settings do not reach the
    // next test.
    void TearDown() override { MoSignal::destroy(); }

    // Puts the body inside a valid root, so whatever a test finds wrong comes from the body.
    std::string signalFile(const std::string& body) {
        return "<?xml version=\"1.0\"?>\n<MotiloomSignal version=\"1.00.00\">" + body + "</MotiloomSignal>";
    }

    MoTestTexts texts;
    MoRecordingMessagePresenter presenter{MoQueryResult::OK};
    MoTestFolder folder;
};

MoSignalParamSettings param(const char16_t* id, MoSignalParamType type, const char16_t* listId) {
    MoSignalParamSettings p;
    p.id = id;
    p.name = UnicodeString(u"Name of ") + id;
    p.type = type;
    p.listId = listId;
    return p;
}

} // namespace

TEST_F(MoSignalTest, RoundTripGivesTheSameRecordsAndLookups) {
    // No such file exists yet in the new folder; the call still returns the global object, which
    // is filled by hand below.
    MoSignal* signal = MoSignal::loadFromFile(folder.path("s.mo-signalsettings"));
    ASSERT_EQ(signal, gSignal);
    // "jump" appears twice on purpose, to show what the lookup does with a repeated id. "hit" has
    // no value set.
    signal->commands = {{u"jump", u"Jump", u"jumpArgs"}, {u"hit", u"Hit", u""}, {u"jump", u"Jump again", u""}};
    MoSignalValueSettings args;
    args.id = u"jumpArgs";
    args.params = {param(u"height", MoSignalParamType::floating, u""),
                   param(u"kind", MoSignalParamType::index, u"kinds"),
                   param(u"odd", MoSignalParamType::invalid, u"")};
    signal->values = {args};
    MoSignalListSettings kinds;
    kinds.id = u"kinds";
    // Item 3 is doubled for the same reason as "jump" above.
    kinds.items = {{0, u"low"}, {3, u"three"}, {3, u"later three"}};
    signal->lists = {kinds};
    signal->resetMap();
    ASSERT_TRUE(signal->saveToFile());

    const std::string written = moReadFile(folder.file("s.mo-signalsettings"));
    EXPECT_NE(written.find("<MotiloomSignal version=\"1.00.00\""), std::string::npos);
    EXPECT_NE(written.find("\t<name></name>\n\t<exportPath></exportPath>\n\t<commands>\n\t\t<value>\n"
                           "\t\t\t<id>jump</id>\n\t\t\t<name>Jump</name>\n\t\t\t<valueId>jumpArgs</valueId>\n"),
              std::string::npos);
    EXPECT_NE(written.find("<type>invalid</type>"), std::string::npos);
    EXPECT_NE(written.find("<items>\n\t\t\t\t<value>\n\t\t\t\t\t<id>0</id>\n\t\t\t\t\t<name>low</name>"),
              std::string::npos);

    // Dropped before loading, so that what follows is checked against the file and not against the
    // objects still in memory.
    MoSignal::destroy();
    signal = MoSignal::loadFromFile(folder.path("s.mo-signalsettings"));
    ASSERT_EQ(signal->commands.size(), 3u);
    // The vector keeps all three commands, while the map holds one per id, the last: "jump" leads
    // to "Jump again".
    EXPECT_EQ(signal->commandMap.at(u"jump")->name, u"Jump again");
    // Follows the references by hand: the first command names "jumpArgs", whose parameter "kind"
    // names the list "kinds", where id 3 gives "later three".
    const MoSignalValueSettings* set = signal->valueMap.at(signal->commands[0].valueId);
    EXPECT_EQ(set->paramMap.at(u"odd")->type, MoSignalParamType::invalid);
    const MoSignalListSettings* list = signal->listMap.at(set->paramMap.at(u"kind")->listId);
    EXPECT_EQ(list->itemMap.at(3)->name, u"later three");
    EXPECT_EQ(list->itemMap.at(0)->name, u"low");
    // An empty value id is no key in the map. Code that looks up a command's value set must allow
    // for finding none.
    EXPECT_EQ(signal->valueMap.count(signal->commands[1].valueId), 0u);
    ASSERT_TRUE(signal->saveToFile());
    // Saving what was loaded gives the same bytes, with the repeated ids and the invalid type
    // kept.
    EXPECT_EQ(moReadFile(folder.file("s.mo-signalsettings")), written);
}

TEST_F(MoSignalTest, MissingFileIsCreatedEmptyAndARootOnlyFileIsNotRewritten) {
    const UnicodeString named = MoSignal::filePathForName(u"mine");
    // The folder for named settings is made first, so that the load can create its file there.
    ASSERT_TRUE(MoPath::createDirectory(MoPath::getDirectory(named)));
    MoSignal* signal = MoSignal::loadFromFile(named);
    EXPECT_TRUE(signal->commands.empty());
    const std::string created = moReadFile(named.ToUtf8());
    EXPECT_NE(created.find("<commands />\n\t<values />\n\t<lists />"), std::string::npos);

    MoSignal::destroy();
    // A file with nothing but the root is valid and loads as empty. It must keep its text, without
    // the empty commands, values and lists elements that a newly created file gets.
    moWriteFile(folder.file("root.mo-signalsettings"), signalFile(""));
    signal = MoSignal::loadFromFile(folder.path("root.mo-signalsettings"));
    EXPECT_TRUE(signal->commands.empty() && signal->commandMap.empty());
    EXPECT_EQ(moReadFile(folder.file("root.mo-signalsettings")), signalFile(""));
    EXPECT_TRUE(presenter.requests().empty());
}

TEST_F(MoSignalTest, UnreadableFilesAreReportedAndLeftAlone) {
    // A foreign root is reported as an unknown type. A single item id that is no number makes the
    // whole file invalid; the item is not skipped.
    const struct { const char* name; std::string content; const char16_t* message; } cases[] = {
        {"wrong root", "<?xml version=\"1.0\"?>\n<MotiloomOption version=\"2.00.03\"/>",
         u"Message_ErrorFileUnknownType"},
        {"item id not a number",
         signalFile("<lists><value><id>l</id><items><value><id>twelve</id></value></items></value></lists>"),
         u"Message_ErrorFileLoadFailedInvalid"},
    };
    for (const auto& c : cases) {
        moWriteFile(folder.file("bad.mo-signalsettings"), c.content);
        MoSignal* signal = MoSignal::loadFromFile(folder.path("bad.mo-signalsettings"));
        ASSERT_FALSE(presenter.requests().empty()) << c.name;
        EXPECT_EQ(presenter.requests().back().textId, c.message) << c.name;
        // After a failed load the caller still gets an object, an empty one, and the file on disk
        // keeps its content.
        EXPECT_TRUE(signal->listMap.empty()) << c.name;
        EXPECT_EQ(moReadFile(folder.file("bad.mo-signalsettings")), c.content) << c.name;
        // Destroyed inside the loop so that the next row loads its own file.
        MoSignal::destroy();
    }
}

TEST_F(MoSignalTest, ChildrenAreReadByPositionWhateverTheirNames) {
    // The middle child is named differently from its neighbours and still becomes the second
    // command. The third has no id and is kept with an empty one.
    moWriteFile(folder.file("s.mo-signalsettings"),
                signalFile("<commands><value><id>a</id></value><command><id>b</id><name>B</name></command>"
                           "<value><name>C</name></value></commands>"
                           "<lists><value><items><value><id>12</id></value></items></value></lists>"));
    MoSignal* signal = MoSignal::loadFromFile(folder.path("s.mo-signalsettings"));
    ASSERT_EQ(signal->commands.size(), 3u);
    EXPECT_EQ(signal->commands[1].name, u"B");
    EXPECT_EQ(signal->commands[2].id, u"");
    EXPECT_EQ(signal->lists.at(0).items.at(0).id, 12);
    // Loading fills the item map itself; no resetMap call is needed here.
    EXPECT_EQ(signal->lists[0].itemMap.count(12), 1u);
}

TEST_F(MoSignalTest, ProjectNamesArePlainFileNamesOnly) {
    const UnicodeString data = getProductDataFolder(false);
    EXPECT_EQ(MoSignal::filePathForName(u""), data + u"/default.mo-signalsettings");
    EXPECT_EQ(MoSignal::filePathForName(u"game"), data + u"/plugins/signal_settings/game.mo-signalsettings");
    // Recording starts after the two accepted names, so the count of 6 belongs to the loop alone,
    // one warning per name.
    MoLogRecorder log;
    // Path separators of either kind, "..", and a drive-like colon are refused. Such a name falls
    // back to the default file, so a project cannot point outside the settings folder.
    for (const char16_t* name : {u"../x", u"a/b", u"a\\b", u"..", u"/etc/x", u"c:d"})
        EXPECT_EQ(MoSignal::filePathForName(name), data + u"/default.mo-signalsettings") << UnicodeString(name);
    EXPECT_EQ(log.matching(MoLogLevel::warning, u"Invalid signal settings name").size(), 6u);
}
