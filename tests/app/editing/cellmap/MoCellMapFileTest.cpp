/*
 * Writes cell maps to files, reads them back and checks the bytes, the fields and the reported
 * problems. Saving tests build a map in memory, save it into a temporary folder and compare the
 * text with a stored file, with a second save or with expected fragments. Reading tests put XML
 * together with moCellMapXml, load it through moReadCellMap and look at the resulting map. A log
 * recorder or message presenter is set up before the read, because it has to be in place when the
 * problem is reported. The editor version to save is shared by the whole process, so the test that
 * changes it does so through a guard.
 */
#include "app/serialization/MoEditorVersion.h"
#include "tests/app/editing/cellmap/MoCellMapTestUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace {

// MOTILOOM_TEST_DATA must be set: getenv returns null otherwise, and a std::string cannot be built
// from null.
std::string fixture(const std::string& name) {
    return std::string(std::getenv("MOTILOOM_TEST_DATA")) + "/cellmap/" + name;
}

// Restores the editor version to save on every exit.
struct VersionToSave {
    // The old version is read in the initializer, before the body sets the new one; the other way
    // round the guard would restore the value it had just set.
    explicit VersionToSave(MoEditorVersionId id) : previous(MoGetEditorVersionToSave()) {
        MoSetEditorVersionToSave(id);
    }
    ~VersionToSave() { MoSetEditorVersionToSave(previous); }
    MoEditorVersionId previous;
};

// c, a, b in list order; b carries a box-divided mesh.
void fillThreeCells(MoCellMap& map) {
    map.name = u"three";
    map.imagePath = u"sheet.png";
    map.pixelSize = {100, 60};
    // A negative margin shows that the sign survives the file.
    map.texPackSettings.margin = -2;
    // The names are added out of alphabetical order, so a writer or reader that sorted them would
    // change the list and the bytes.
    MoCell* c = moAddCell(map, u"c");
    c->pos = {10, 20};
    c->size = {30, 40};
    c->pivot = {0.25f, -0.5f};
    c->tags.insert(u"face");
    moAddCell(map, u"a");
    MoCell* b = moAddCell(map, u"b");
    b->rotated = true;
    b->ismesh = true;
    b->divtype = MoMeshDivType::boxdiv;
    b->divw = 2;
    b->divh = 3;
    b->outerPoint = {{0, 0}, {8, 0}, {0, 8}};
    // The last point is 8.5 where the outline has 8, so the mesh points and the outline cannot be
    // mistaken for each other.
    b->meshPointList = {{0, 0}, {8, 0}, {0, 8.5f}};
    // The numbers are indexes into meshPointList.
    b->meshTriList = {MoTriangle(0, 1, 2)};
}

// The comparison is exact, with no tolerance. Passing both end iterators makes std::equal return
// false when the lengths differ, so a lost point is noticed too.
bool samePoints(const std::vector<MoVector2>& a, const std::vector<MoVector2>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const MoVector2& p, const MoVector2& q) { return p.x == q.x && p.y == q.y; });
}

} // namespace

TEST(MoCellMapFile, ListOrderAndBytesAreStableThroughARoundTrip) {
    MoTestFolder folder;
    MoCellMap map;
    fillThreeCells(map);
    ASSERT_TRUE(map.saveToFileIndependently(folder.path("three.moce")));
    EXPECT_EQ(moReadFile(folder.file("three.moce")), moReadFile(fixture("three.moce")));

    // The stored file is read here, not the one just saved, so reading is checked independently of
    // the writer.
    const std::unique_ptr<MoCellMap> back(MoCellMap::createFromFile(UnicodeString(fixture("three.moce")),
                                                                     MoSerializable(false)));
    ASSERT_FALSE(back->loadFailed);
    ASSERT_EQ(back->cellList.size(), 3u);
    EXPECT_EQ(back->cellList[0]->name, u"c");
    EXPECT_EQ(back->cellList[1]->name, u"a");
    EXPECT_EQ(back->cellList[2]->name, u"b");
    EXPECT_TRUE(back->cellList[2]->ismesh);
    EXPECT_EQ(back->texPackSettings.margin, -2);
    // Cell c ends at 20 + 40 = 60, and 60 / 64 = 0.9375: the divisor is the power of two above the
    // height of 60. Dividing by 60 itself would give 1.
    EXPECT_EQ(back->cellList[0]->uv[3].y, 0.9375f);   // UV follow the read
    // Saving what was read must give the same bytes again, so opening and saving a file leaves it
    // unchanged.
    ASSERT_TRUE(back->saveToFileIndependently(folder.path("again.moce")));
    EXPECT_EQ(moReadFile(folder.file("again.moce")), moReadFile(fixture("three.moce")));
}

// A mesh made in the mesh editor keeps its outline on the mesh's own
// vertices: the outline and inner points read back as they were written.
TEST(MoCellMapFile, FractionalOutlinePointsReadBackOnTheMesh) {
    MoTestFolder folder;
    MoCellMap map;
    map.name = u"first";   // a read map is named by its file
    map.pixelSize = {16, 16};
    MoCell* cell = moAddCell(map, u"leaf");
    cell->size = {10, 10};
    cell->ismesh = true;
    // Values such as 0.6 and 8.9 have no exact binary form, so the text needs enough digits to
    // lead back to the same float.
    cell->outerPoint = {{0.6f, 0.4f}, {8.9f, 0.5f}, {0.5f, 8.75f}};
    cell->innerPoint = {{2.25f, 3.5f}};
    // Vertices 0 to 2 repeat the outline and vertex 3 is the inner point; the three triangles
    // below meet in vertex 3.
    cell->meshPointList = {{0.6f, 0.4f}, {8.9f, 0.5f}, {0.5f, 8.75f}, {2.25f, 3.5f}};
    cell->meshTriList = {MoTriangle(0, 1, 3), MoTriangle(1, 2, 3), MoTriangle(2, 0, 3)};
    ASSERT_TRUE(map.saveToFileIndependently(folder.path("first.moce")));

    const std::unique_ptr<MoCellMap> back(
        MoCellMap::createFromFile(folder.path("first.moce"), MoSerializable(false)));
    ASSERT_FALSE(back->loadFailed);
    const MoCell* leaf = back->findCellByName(u"leaf");
    ASSERT_NE(leaf, nullptr);
    EXPECT_TRUE(leaf->ismesh);
    EXPECT_TRUE(samePoints(leaf->outerPoint, cell->outerPoint));
    EXPECT_TRUE(samePoints(leaf->innerPoint, cell->innerPoint));
    EXPECT_TRUE(samePoints(leaf->meshPointList, cell->meshPointList));
    // The map read from the first file is saved under another file name; equal bytes show that
    // nothing drifted in the round trip.
    ASSERT_TRUE(back->saveToFileIndependently(folder.path("second.moce")));
    EXPECT_EQ(moReadFile(folder.file("second.moce")), moReadFile(folder.file("first.moce")));
}

TEST(MoCellMapFile, SavingForTheOldEditorLeavesOutMeshes) {
    MoTestFolder folder;
    // A named object, so the old version stays in force until the test ends, also when an ASSERT
    // leaves early.
    const VersionToSave old(MoEditorVersionId::v5_8);
    MoCellMap map;
    fillThreeCells(map);
    // The dirty mark and the path are set before the save to show, at the end, that an independent
    // save changes neither.
    map.setDirty(true);
    map.path = u"elsewhere.moce";
    ASSERT_TRUE(map.saveToFileIndependently(folder.path("old.moce")));
    const std::string text = moReadFile(folder.file("old.moce"));
    EXPECT_NE(text.find("version=\"1.00.02\""), std::string::npos);
    // Cell b does carry a mesh, so these elements are absent because of the version. Two of the
    // texts lack the closing bracket and so also match a tag with attributes.
    for (const char* meshElement : {"<ismesh>", "<divtype>", "<outerPoint", "<meshTriList"})
        EXPECT_EQ(text.find(meshElement), std::string::npos) << meshElement;
    EXPECT_NE(text.find("<posStable>0</posStable>"), std::string::npos);
    EXPECT_TRUE(map.modified);
    EXPECT_EQ(map.path, u"elsewhere.moce");
}

TEST(MoCellMapFile, TextureModeTextsAndDefaults) {
    MoTestFolder folder;
    struct Case {
        std::string extra;
        MoTexWrapMode wrap;
        MoTexFilterMode filter;
        size_t warnings;
        // Tells whether the element was present in the file, not what it said: a value of 0 still
        // gives true.
        bool overrideLoaded;
    };
    // The spellings matter. The text "nearlest" is the one that reads as nearest, while "nearest"
    // leaves the filter at linear; "wrap" gives the invalid mode. The third case has both odd
    // texts and still expects one warning.
    const Case cases[] = {
        {"", MoTexWrapMode::clamp, MoTexFilterMode::linear, 0, false},
        {"<overrideTexSettings>0</overrideTexSettings>", MoTexWrapMode::clamp, MoTexFilterMode::linear, 0, true},
        {"<wrapMode>wrap</wrapMode><filterMode>nearest</filterMode>", MoTexWrapMode::invalid,
         MoTexFilterMode::linear, 1, false},
        {"<wrapMode>mirror</wrapMode><filterMode>nearlest</filterMode>", MoTexWrapMode::mirror,
         MoTexFilterMode::nearest, 0, false},
    };
    for (const Case& c : cases) {
        MoLogRecorder log;
        const auto map = moReadCellMap(folder, moCellMapXml(c.extra, ""));
        EXPECT_FALSE(map->loadFailed) << c.extra;
        EXPECT_EQ(map->wrapMode, c.wrap) << c.extra;
        EXPECT_EQ(map->filterMode, c.filter) << c.extra;
        EXPECT_EQ(map->overrideTexSettingsLoaded, c.overrideLoaded) << c.extra;
        EXPECT_EQ(log.matching(MoLogLevel::warning, u"Unknown enum string: ").size(), c.warnings) << c.extra;
        EXPECT_EQ(map->generator, u"Motiloom");
    }
}

TEST(MoCellMapFile, DuplicateCellsAreDroppedOnce) {
    MoTestFolder folder;
    MoLogRecorder log;
    // Both <cell> and <item> are read as cells and share one set of names. The second "eye" is
    // dropped, so the position stays 1 1 and two cells remain.
    const auto map = moReadCellMap(folder, moCellMapXml("", "<cell><name>eye</name><pos>1 1</pos></cell>"
                                                            "<item><name>eye</name><pos>2 2</pos></item>"
                                                            "<item><name>nose</name></item>"));
    EXPECT_FALSE(map->loadFailed);
    ASSERT_EQ(map->cellList.size(), 2u);
    EXPECT_EQ(map->findCellByName(u"eye")->pos, MoIntPoint(1, 1));
    EXPECT_EQ(log.matching(MoLogLevel::error, u"The cell named \"eye\" already exists, ignored.").size(), 1u);
}

TEST(MoCellMapFile, MissingRequiredElementsFailButKeepTheCells) {
    MoTestFolder folder;
    MoLogRecorder log;
    std::string xml = moCellMapXml("", "<cell><name>kept</name></cell>");
    // The element must be in the generated text: erase throws when find returns npos.
    xml.erase(xml.find("<packInfoFilePath/>"), std::string("<packInfoFilePath/>").size());
    const auto map = moReadCellMap(folder, xml);
    // A failed load still hands back a map with the cells it could read, so callers have to look
    // at loadFailed and not at whether cells exist.
    EXPECT_TRUE(map->loadFailed);
    EXPECT_FALSE(map->modified);
    EXPECT_NE(map->findCellByName(u"kept"), nullptr);
    EXPECT_EQ(log.matching(MoLogLevel::error, u"Failed to read cell structure in cell map: ").size(), 1u);
}

TEST(MoCellMapFile, WrongRootAndNewerVersions) {
    MoTestFolder folder;
    {
        // The inner block ends this presenter before the loop below sets up its own.
        MoRecordingMessagePresenter presenter(MoQueryResult::OK);
        const auto map = moReadCellMap(folder, moCellMapXml("", "", "MotiloomAnimePack"));
        EXPECT_TRUE(map->loadFailed);
        EXPECT_FALSE(map->modified);
        ASSERT_EQ(presenter.requests().size(), 1u);
        EXPECT_EQ(presenter.requests()[0].textId, u"Message_ErrorFileUnknownType");
    }
    struct Case {
        std::string version;
        int answer;
        size_t questions;
        bool fails;
    };
    // A newer version asks once: No fails the load and leaves no cells, Yes reads the file as
    // usual. Version 1.00.02 asks nothing, so the No prepared there has no effect.
    for (const Case& c : {Case{"2.00.01", MoQueryResult::No, 1, true}, Case{"2.00.01", MoQueryResult::Yes, 1, false},
                          Case{"1.00.02", MoQueryResult::No, 0, false}}) {
        MoRecordingMessagePresenter presenter(c.answer);
        const auto map = moReadCellMap(folder, moCellMapXml("", "<cell><name>x</name></cell>", "MotiloomCellMap",
                                                            c.version));
        EXPECT_EQ(map->loadFailed, c.fails) << c.version;
        EXPECT_EQ(presenter.requests().size(), c.questions) << c.version;
        EXPECT_EQ(map->cells.size(), c.fails ? 0u : 1u) << c.version;
    }
}

TEST(MoTexPackSettings, DefaultsTextFormAndPartialRead) {
    MoTestFolder folder;
    const MoTexPackSettings defaults;
    EXPECT_EQ(defaults.ToString(), u"maxSize: x: 4096 y: 4096  \nforcePo2: true \nforceSquare: false \n"
                                   u"margin: 0 \npadding: 1 \n\n");
    MoCellMap map;
    ASSERT_TRUE(map.saveToFileIndependently(folder.path("d.moce")));
    EXPECT_NE(moReadFile(folder.file("d.moce"))
                  .find("<texPackSettings>\n\t\t<maxSize>4096 4096</maxSize>\n\t\t<forcePo2>1</forcePo2>\n\t\t"
                        "<forceSquare>0</forceSquare>\n\t\t<margin>0</margin>\n\t\t<padding>1</padding>\n\t"
                        "</texPackSettings>"),
              std::string::npos);

    MoLogRecorder log;
    std::string xml = moCellMapXml("", "");
    // Only margin and forcePo2 are given; the other settings must keep their defaults.
    xml.replace(xml.find("<texPackSettings/>"), std::string("<texPackSettings/>").size(),
                "<texPackSettings><margin>3</margin><forcePo2>2</forcePo2></texPackSettings>");
    const auto read = moReadCellMap(folder, xml);
    EXPECT_FALSE(read->loadFailed);
    EXPECT_EQ(read->texPackSettings.margin, 3);
    EXPECT_TRUE(read->texPackSettings.forcePo2);
    EXPECT_EQ(read->texPackSettings.maxSize, MoIntPoint(4096, 4096));
    EXPECT_EQ(read->texPackSettings.padding, 1);
    // A missing maxSize passes silently while a missing padding is warned about; both end up with
    // the default.
    EXPECT_EQ(log.matching(MoLogLevel::warning, u"maxSize").size(), 0u);
    EXPECT_GE(log.matching(MoLogLevel::warning, u"padding").size(), 1u);
}
