/*
 * Writes anime packs to disk or builds their XML by hand, reads them back and checks what arrives,
 * and also rewrites the cell keys of an animation through undo commands. The fixture sets up a
 * project that is reachable through the global controller, and a pack whose keys show cells of
 * that project's maps. Reads go two ways: createFromFile works inside the project and resolves map
 * names to its maps, while loadFromFileIndependently leaves the stored indexes and names in the
 * keys. Log recorders and message presenters stand in scope before a read, so that they catch what
 * it reports.
 */
#include "app/editing/MoController.h"
#include "app/foundation/MoPath.h"
#include "app/foundation/MoRecordingMessagePresenter.h"
#include "app/model/MoAnimeRewriteUndo.h"
#include "app/model/MoCell.h"
#include "app/model/MoCellMap.h"
#include "app/model/MoCellRef.h"
#include "app/model/MoModel.h"
#include "app/project/MoProject.h"
#include "app/selection/MoFrameControlSelection.h"

#include "tests/app/foundation/MoFixtureRead.h"
#include "tests/app/model/MoAnimeTestUtil.h"
#include "tests/app/model/MoModelTestUtil.h"

#include <memory>

using K = MoAttributeKind;
using T = MoInterpolationType;

namespace {

// A project in a scratch folder with two registered cell maps, and a pack
// of two parts whose walk animation shows a cell of each map.
class MoAnimePackFileTest : public ::testing::Test {
protected:
    // The project is set on the controller before the pack exists, because reads and saves look it
    // up there. The arm's key is made first and lies on the earlier frame, yet map a is expected
    // at index 0. A test that sees a before b therefore knows that neither the order of key
    // creation nor the frame decides the index.
    MoAnimePackFileTest() {
        folder = moScratchPath("-dir");
        std::filesystem::create_directories(folder);
        project = new MoProject();
        project->projectDirectory = UnicodeString(folder);
        gController.project = project;
        mapA = addMap(u"maps/a.moce", u"hand");
        mapB = addMap(u"maps/b.moce", u"foot");
        pack = std::make_unique<MoAnimePack>();
        pack->path = UnicodeString(file("hero.moae"));
        pack->name = u"hero";
        body = addPart(u"body");
        arm = addPart(u"arm");
        setup = pack->createAnime(u"Setup", true, true);
        walk = pack->createAnime(u"walk", true, false);
        cellKey(walk, arm, 0, mapB->findCellByName(u"foot"));
        cellKey(walk, body, 2, mapA->findCellByName(u"hand"));
    }
    // The order matters: the pack goes first, while the cells its keys show are still alive, then
    // the controller lets go of the project before that is deleted. The loading version is static,
    // so it is put back to keep a read in one test from influencing the next.
    ~MoAnimePackFileTest() override {
        MoAnimePack::loadingFileVersion = versionBefore;
        pack.reset();
        gController.project = nullptr;
        delete project;
        std::filesystem::remove_all(folder);
    }

    std::string file(const std::string& name) const { return folder + "/" + name; }

    // The map passes to the project, and the returned pointer is only for looking things up. A
    // test that unregisters a map has to delete it itself.
    MoCellMap* addMap(const char16_t* mapPath, const char16_t* cellName) {
        auto* map = new MoCellMap();
        map->path = mapPath;
        auto* cell = new MoCell();
        cell->name = cellName;
        map->addCell(cell, nullptr);
        project->addCellMap(map);
        return map;
    }
    MoPart* addPart(const char16_t* partName) {
        auto* part = new MoPart();
        part->name = partName;
        pack->model->addPart(nullptr, part, 3);
        return part;
    }
    // Makes the part animation on first use, so a test can add a key to a part that has none yet.
    // The key's interpolation is none, as a cell can't be blended into another.
    void cellKey(MoAnime* anime, MoPart* part, int time, MoCell* cell) {
        anime->getOrCreatePartAnime(part, -1)->addKeyframe(K::CELL, moMakeKey(K::CELL, time, MoCellRef(cell), T::none));
    }
    // Returns null both for a part without an animation and for a key whose cell is lost. The
    // animation and the key themselves must exist, since they are dereferenced unchecked.
    MoCell* cellAt(MoAnimePack* p, const char16_t* animeName, const char16_t* partName, int time) {
        const MoPartAnime* pa = p->anime(animeName)->anime(p->model->findPart(partName));
        return pa ? pa->keyframe(K::CELL, time)->value->get<MoCellRef>().getCell() : nullptr;
    }

    // Initialized before the constructor's body runs, so it holds the value from before any read
    // of the test.
    const MoVersionNumber versionBefore = MoAnimePack::loadingFileVersion;
    std::string folder;
    MoProject* project;
    MoCellMap* mapA;
    MoCellMap* mapB;
    std::unique_ptr<MoAnimePack> pack;
    MoPart* body;
    MoPart* arm;
    MoAnime* setup;
    MoAnime* walk;
};

const char* kHead = "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?>\n";

// The same root name closes the document, so a different one still gives well-formed XML and only
// the type of file is wrong. The part list is empty; tests that need parts replace the literal
// <partList/> in the result.
std::string packText(const std::string& animes, const std::string& root = "MotiloomAnimePack") {
    return std::string(kHead) + "<" + root + " version=\"2.00.00\"><name>p</name><Model><partList/></Model>" +
           "<animeList>" + animes + "</animeList></" + root + ">";
}

// Leaving out withParts drops the partAnimes element altogether, which makes the animation
// unreadable. An empty element, in contrast, reads as an animation without part animations.
std::string animeText(const std::string& name, bool setup, bool withParts = true) {
    return "<anime><name>" + name + "</name><settings><fps>30</fps><frameCount>5</frameCount></settings><labels/>" +
           (setup ? "<isSetup>1</isSetup>" : "") + (withParts ? "<partAnimes/>" : "") + "</anime>";
}

} // namespace

// A round trip has to be exact: reading a saved pack and saving it again must give the same bytes,
// or files would change just by being opened.
TEST_F(MoAnimePackFileTest, SavedPacksReadBackAndSaveIdentically) {
    ASSERT_TRUE(pack->saveToFile(UnicodeString(file("hero.moae"))));
    const std::string first = moReadText(file("hero.moae"));
    EXPECT_NE(first.find("<MotiloomAnimePack"), std::string::npos);
    EXPECT_NE(first.find("<value>maps/a.moce</value>"), std::string::npos);
    EXPECT_LT(first.find("maps/a.moce"), first.find("maps/b.moce"));
    EXPECT_EQ(pack->cellMapIndexes_[mapA], 0);
    EXPECT_EQ(pack->cellMapIndexes_[mapB], 1);

    std::unique_ptr<MoAnimePack> read(MoAnimePack::createFromFile(UnicodeString(file("hero.moae"))));
    EXPECT_FALSE(read->loadFailed);
    EXPECT_FALSE(read->modified);
    // Neither map was ever written to disk, so the names in the file can only have been resolved
    // to the objects registered in the project.
    EXPECT_EQ(read->cellMaps_, (std::vector<MoCellMap*>{mapA, mapB}));
    EXPECT_EQ(cellAt(read.get(), u"walk", u"arm", 0), mapB->findCellByName(u"foot"));
    EXPECT_EQ(cellAt(read.get(), u"walk", u"body", 2), mapA->findCellByName(u"hand"));
    EXPECT_TRUE(read->anime(u"Setup")->isSetup);
    ASSERT_TRUE(read->saveToFile(UnicodeString(file("again.moae"))));
    // Compared inside EXPECT_TRUE so that a mismatch doesn't print both files in full. The second
    // file has another name, so equal text also shows that a pack's own path leaves no trace in
    // it.
    EXPECT_TRUE(moReadText(file("again.moae")) == first);
}

TEST_F(MoAnimePackFileTest, LostCellsKeepTheirMapIndex) {
    // Read with the names x and y; a key still holds index 1 while its cell
    // was deleted from y, another key uses y, a third a map z.
    pack->cellmapNames_ = {u"x", u"maps/b.moce"};
    MoCell* foot = mapB->findCellByName(u"foot");
    // The reference is taken from a living cell that is then deleted, so it ends up with no cell
    // while its index and name remain. These two are all that a save has left to write for such a
    // key.
    auto lost = std::make_unique<MoCell>();
    MoCellRef lostRef(lost.get());
    lost.reset();
    lostRef.mapId = 1;
    lostRef.name = u"gone";
    walk->anime(arm)->addKeyframe(K::CELL, moMakeKey(K::CELL, 3, lostRef, T::none));
    MoCellMap* mapZ = addMap(u"maps/z.moce", u"z");
    // Moves the body's only key from map a to map z, so map a is no longer in use and must not
    // appear in the list.
    walk->anime(body)->getAttribute(K::CELL)->findKeyframe(2)->value->get<MoCellRef>().setCell(
        mapZ->findCellByName(u"z"));
    // Map b is in the old list at 1 and keeps that index, which the lost key holds too. Nothing
    // uses x at 0 any more, so the new map z takes its place instead of being appended at 2. If b
    // moved, the lost key would silently point to another map.
    EXPECT_EQ(pack->makeCellmapNames(), (std::vector<UnicodeString>{u"maps/z.moce", u"maps/b.moce"}));
    EXPECT_EQ(pack->cellMapIndexes_[mapB], 1);
    EXPECT_EQ(pack->cellMapIndexes_[mapZ], 0);
    (void)foot;
}

TEST_F(MoAnimePackFileTest, KeptIndexesAboveAGapStayInPlace) {
    // Only a lost key at index 2 and one map in use: the list keeps index 2
    // where CELL keys look for it.
    pack->cellmapNames_ = {u"p", u"q", u"r"};
    // Takes map a out of use, which leaves map b as the one map that is shown by a living key.
    walk->anime(body)->removeAllKeyframes(K::CELL);
    MoCellRef lostRef;
    lostRef.mapId = 2;
    lostRef.name = u"gone";
    walk->anime(arm)->addKeyframe(K::CELL, moMakeKey(K::CELL, 3, lostRef, T::none));
    const std::vector<UnicodeString> names = pack->makeCellmapNames();
    // Map b isn't in the old list and takes the first free index, 0. Index 2 is held by the lost
    // key, so r stays there, and index 1 remains as a filler even though no key uses it. Closing
    // the gap would put r at 1, where the key with index 2 wouldn't find it.
    ASSERT_EQ(names.size(), 3u);
    EXPECT_EQ(names[0], UnicodeString(u"maps/b.moce"));
    EXPECT_EQ(names[2], UnicodeString(u"r"));
}

// A pack without a setup animation is still a successful read, but it differs from its file
// afterwards and so has to count as modified.
TEST_F(MoAnimePackFileTest, AMissingSetupIsRepairedAndOpensModified) {
    moWriteText(file("nosetup.moae"), packText(animeText("walk", false)));
    MoLogRecorder log;
    std::unique_ptr<MoAnimePack> read(MoAnimePack::createFromFile(UnicodeString(file("nosetup.moae"))));
    EXPECT_FALSE(read->loadFailed);
    ASSERT_NE(read->anime(u"Setup"), nullptr);
    EXPECT_TRUE(read->anime(u"Setup")->isSetup);
    EXPECT_TRUE(read->modified);
    // The message may arrive under its text id or as the finished text. The sum accepts either
    // form and still demands that it is logged exactly once.
    EXPECT_EQ(log.count(MoLogLevel::info, u"InfoAddedSetupInAnimeFile") +
                  log.count(MoLogLevel::info, u"Setup data was added for Ver.6 compatible."),
              1);
    // Every animation got its root HIDE key.
    EXPECT_NE(read->anime(u"walk")->anime(read->model->rootPart), nullptr);
}

TEST_F(MoAnimePackFileTest, AWrongRootReports2014) {
    moWriteText(file("wrong.moae"), packText(animeText("walk", true), "MotiloomCellMap"));
    // Answers the error message with OK and records it, so the test needs nobody to close a
    // dialog.
    MoRecordingMessagePresenter presenter(MoQueryResult::OK);
    std::unique_ptr<MoAnimePack> read(MoAnimePack::createFromFile(UnicodeString(file("wrong.moae"))));
    EXPECT_TRUE(read->loadFailed);
    ASSERT_EQ(presenter.requests().size(), 1u);
    // Pos counts from 1 and gives 0 when the text isn't found.
    EXPECT_NE(presenter.requests()[0].textId.Pos(u"ErrorFileUnknownType"), 0);

    // Outside a project the name is not checked.
    MoAnimePack independent;
    EXPECT_TRUE(independent.loadFromFileIndependently(UnicodeString(file("wrong.moae"))));
}

// The two animations called walk differ in their setup mark, which tells afterwards which one
// survived. As the first is itself the setup, no repair adds another animation and the count stays
// at one.
TEST_F(MoAnimePackFileTest, DuplicateAnimationNamesKeepTheFirst) {
    const std::string first = "<anime><name>walk</name><settings><frameCount>7</frameCount></settings><labels/>"
                              "<isSetup>1</isSetup><partAnimes/></anime>";
    moWriteText(file("dup.moae"), packText(first + animeText("walk", false)));
    std::unique_ptr<MoAnimePack> read(MoAnimePack::createFromFile(UnicodeString(file("dup.moae"))));
    ASSERT_EQ(read->animes_.size(), 1u);
    EXPECT_TRUE(read->anime(u"walk")->isSetup);
}

// The animation b lacks its partAnimes element. The read reports failure as a whole but goes on
// past b, so c, which follows it, is still there.
TEST_F(MoAnimePackFileTest, AnUnreadableAnimationFailsTheReadButNotTheOthers) {
    moWriteText(file("bad.moae"),
                packText(animeText("a", true) + animeText("b", false, false) + animeText("c", false)));
    MoLogRecorder log;
    MoAnimePack read;
    EXPECT_FALSE(read.loadFromFileIndependently(UnicodeString(file("bad.moae"))));
    EXPECT_NE(read.anime(u"a"), nullptr);
    EXPECT_EQ(read.anime(u"b"), nullptr);
    EXPECT_NE(read.anime(u"c"), nullptr);
    // The number in the message matches how many animations stand before the failing one: here it
    // is 1, for a.
    EXPECT_EQ(log.count(MoLogLevel::error, u"Failed to read animation: count:1"), 1);
    EXPECT_EQ(log.count(MoLogLevel::error, u"Failed to read anime file"), 1);
}

// A part whose flag is not text at all (bytes that are no UTF-8) ends the
// read; the parts read before it are freed (LeakSanitizer watches this under
// make test-asan).
TEST_F(MoAnimePackFileTest, APartWithABrokenValueFailsTheReadAndFreesTheOthers) {
    // Index 0 becomes the root, with the type null, and any other index a normal part. The locked
    // text goes in unescaped, which lets a caller plant raw bytes there.
    const auto part = [](const std::string& name, int index, int parent, const std::string& locked) {
        return "<value><name>" + name + "</name><arrayIndex>" + std::to_string(index) + "</arrayIndex><parentIndex>" +
               std::to_string(parent) + "</parentIndex><type>" + (index ? "normal" : "null") +
               "</type><boundsType>none</boundsType><inheritType>parent</inheritType>"
               "<alphaBlendType>mix</alphaBlendType><show>1</show><locked>" + locked + "</locked></value>";
    };
    // The byte 0xBC is a UTF-8 continuation byte with no lead byte before it. It sits in the last
    // part, so root and arm have already been read when the failure comes.
    const std::string parts = part("root", 0, -1, "0") + part("arm", 1, 0, "0") + part("leg", 2, 0, "\xbc");
    std::string text = packText(animeText("walk", true));
    // The 11 is the length of <partList/>. The literal has to be in the text, since replace throws
    // when find returns npos.
    text.replace(text.find("<partList/>"), 11, "<partList>" + parts + "</partList>");
    moWriteText(file("broken.moae"), text);
    MoRecordingMessagePresenter presenter(MoQueryResult::OK);
    MoAnimePack read;
    EXPECT_FALSE(read.loadFromFileIndependently(UnicodeString(file("broken.moae"))));
    // The parts read before the failure don't reach the model either: it is all of the list or
    // nothing.
    EXPECT_EQ(read.model->findPart(u"arm"), nullptr);
}

// Part animations join their animation once its list is read; whatever
// the order of their parts, each part keeps the last one stored for it, one
// of a missing part is dropped, and a list that fails part way frees what
// it read (LeakSanitizer watches this under make test-asan).
TEST_F(MoAnimePackFileTest, PartAnimationsKeepTheLastOneOfEachPartInAnyOrder) {
    const auto part = [](const std::string& name, int index) {
        return "<value><name>" + name + "</name><arrayIndex>" + std::to_string(index) + "</arrayIndex><parentIndex>" +
               std::to_string(index ? 0 : -1) + "</parentIndex><type>" + (index ? "normal" : "null") +
               "</type><boundsType>none</boundsType><inheritType>parent</inheritType>"
               "<alphaBlendType>mix</alphaBlendType><show>1</show><locked>0</locked></value>";
    };
    // The time of the single key serves as a mark: it tells which of several entries for one part
    // was kept.
    const auto partAnime = [](const std::string& name, int time) {
        return "<partAnime><partName>" + name + "</partName><attributes><attribute tag=\"POSX\"><key time=\"" +
               std::to_string(time) + "\"><value>1</value></key></attribute></attributes></partAnime>";
    };
    const std::string parts = part("root", 0) + part("arm", 1) + part("leg", 2) + part("tail", 3);
    // An empty kept list means that the read has to fail. In the second case the tail comes with
    // frame 1 and later with frame 3, so 3 is expected, and the ghost has no part in the model and
    // so no entry here.
    const struct {
        const char* what;
        std::string list;
        std::vector<std::pair<const char16_t*, int>> kept;   // part, its key's frame
    } cases[] = {
        {"in part order", partAnime("arm", 1) + partAnime("leg", 2) + partAnime("tail", 3),
         {{u"arm", 1}, {u"leg", 2}, {u"tail", 3}}},
        {"out of order, twice for one part, one missing",
         partAnime("tail", 1) + partAnime("leg", 2) + partAnime("ghost", 0) + partAnime("tail", 3) + partAnime("arm", 4),
         {{u"arm", 4}, {u"leg", 2}, {u"tail", 3}}},
        {"failing part way", partAnime("leg", 1) + partAnime("arm", 2) + "<partAnime><partName>tail</partName></partAnime>",
         {}},
    };
    for (const auto& c : cases) {
        std::string text = packText(animeText("Setup", true) +
                                    "<anime><name>walk</name><settings><fps>30</fps><frameCount>5</frameCount>"
                                    "</settings><labels/><partAnimes>" + c.list + "</partAnimes></anime>");
        text.replace(text.find("<partList/>"), 11, "<partList>" + parts + "</partList>");
        moWriteText(file("order.moae"), text);
        MoLogRecorder log;
        MoAnimePack read;
        EXPECT_EQ(read.loadFromFileIndependently(UnicodeString(file("order.moae"))), !c.kept.empty()) << c.what;
        if (c.kept.empty()) {
            // Two entries, leg and arm, were read before the tail failed for lack of its
            // attributes, hence the 2.
            EXPECT_EQ(log.count(MoLogLevel::error, u"Failed to read partAnime: count:2"), 1) << c.what;
            continue;
        }
        const MoAnime* anime = read.anime(u"walk");
        ASSERT_NE(anime, nullptr) << c.what;
        // The root's own one comes from the read's repairs.
        EXPECT_EQ(anime->animes.size() - anime->animes.count(read.model->rootPart), c.kept.size()) << c.what;
        for (const auto& [name, frame] : c.kept) {
            const MoPartAnime* kept = anime->anime(read.model->findPart(name));
            ASSERT_NE(kept, nullptr) << c.what;
            EXPECT_EQ(kept->part, read.model->findPart(name)) << c.what;
            EXPECT_EQ(kept->animation, anime) << c.what;
            ASSERT_NE(kept->getAttribute(K::POSX), nullptr) << c.what;
            // A single key shows that a later entry replaces an earlier one rather than merging
            // with it: the tail has frame 3 but not frame 1.
            EXPECT_EQ(kept->getAttribute(K::POSX)->keyframeDic_.size(), 1u) << c.what;
            EXPECT_NE(kept->keyframe(K::POSX, frame), nullptr) << c.what;
        }
        EXPECT_EQ(log.count(MoLogLevel::warning, u"Part anime of a missing part was dropped. anime: walk"),
                  c.list.find("ghost") != std::string::npos ? 1 : 0)
            << c.what;
    }
}

// Without a project there are no maps to resolve against, so the indexes have to pass through the
// pack unchanged for the copy to match.
TEST_F(MoAnimePackFileTest, IndependentRoundTripsKeepStoredIndexes) {
    ASSERT_TRUE(pack->saveToFile(UnicodeString(file("hero.moae"))));
    gController.project = nullptr;
    // This flag is global, so it is switched off again right after the read to keep it from
    // reaching other tests.
    gIgnoreCellmapValidationInCellAnimeLoader = true;
    MoAnimePack read;
    MoAnimePack::loadFromFileIndependentlyResult result;
    EXPECT_TRUE(read.loadFromFileIndependently(UnicodeString(file("hero.moae")), &result));
    gIgnoreCellmapValidationInCellAnimeLoader = false;
    EXPECT_EQ(result.cellmapNames, (std::vector<UnicodeString>{u"maps/a.moce", u"maps/b.moce"}));
    EXPECT_TRUE(read.cellMaps_.empty());
    const MoCellRef& ref =
        read.anime(u"walk")->anime(read.model->findPart(u"arm"))->keyframe(K::CELL, 0)->value->get<MoCellRef>();
    // The reference holds just what the file says: index 1, which is maps/b.moce in the returned
    // names, and the cell's name.
    EXPECT_EQ(ref.mapId, 1);
    EXPECT_EQ(ref.name, UnicodeString(u"foot"));
    // The pack holds no maps from which a name list could be built, so the caller hands back the
    // list it got from the read. Its order has to be unchanged, because the keys refer to it by
    // index.
    ASSERT_TRUE(read.saveToFileIndependently(UnicodeString(file("copy.moae")), &result.cellmapNames));
    gController.project = project;
    EXPECT_TRUE(moReadText(file("copy.moae")) == moReadText(file("hero.moae")));
}

TEST_F(MoAnimePackFileTest, MissingMapsLoadWithoutChangingTheCurrentFolder) {
    ASSERT_TRUE(pack->saveToFile(UnicodeString(file("hero.moae"))));
    std::filesystem::create_directories(file("maps"));
    // The scratch folder is the project's directory, so the relative path in the pack leads to
    // this file. It holds no cells, which is enough here because the test looks at the maps and
    // not at what the keys show.
    moWriteText(file("maps/b.moce"), "<?xml version=\"1.0\"?>\n<MotiloomCellMap version=\"1.00.00\"/>");
    // This ends only the registration. The map object lives on because the pack's key still shows
    // its cell, and the test deletes it at the end.
    project->cellmaps_.erase(u"maps/b.moce");
    const UnicodeString before = MoPath::currentDirectory();
    MoRecordingMessagePresenter presenter(MoQueryResult::Yes);
    std::unique_ptr<MoAnimePack> read(MoAnimePack::createFromFile(UnicodeString(file("hero.moae"))));
    EXPECT_EQ(MoPath::currentDirectory(), before);
    ASSERT_EQ(read->cellMaps_.size(), 2u);
    EXPECT_EQ(read->cellMaps_[0], mapA);
    ASSERT_NE(read->cellMaps_[1], nullptr);
    // The map read from disk takes the slot of its index and is also registered in the project, so
    // later lookups find this same object.
    EXPECT_EQ(project->findCellMap(u"maps/b.moce"), read->cellMaps_[1]);
    delete mapB;   // no longer registered
}

TEST_F(MoAnimePackFileTest, CellKeysMoveToAnotherMap) {
    // Two keys of the arm show "foot" of map b; map c has no such cell yet.
    cellKey(walk, arm, 5, mapB->findCellByName(u"foot"));
    auto* mapC = new MoCellMap();
    mapC->path = u"maps/c.moce";
    project->addCellMap(mapC);
    // Starts from an unmodified map, so that the mark checked later can only come from the
    // command.
    mapC->setDirty(false);
    MoCellmapReferenceChange change;
    change.replaceMap[mapB] = mapC;
    const auto cellOf = [&](MoPart* part, int time) {
        return walk->anime(part)->keyframe(K::CELL, time)->value->get<MoCellRef>().getCell();
    };

    // This copy is made before the adding of cells is switched on. As map c has no "foot", the
    // keys have no target and stay on map b.
    MoCellmapReferenceChange keepMissing = change;
    std::unique_ptr<MoChangeCellmapReferenceUndo> none(MoAnime::createChangeCellmapReferenceUndo(walk, keepMissing));
    none->perform();
    EXPECT_EQ(cellOf(arm, 0), mapB->findCellByName(u"foot"));

    change.addCellIfDstDoesntHave = true;
    std::unique_ptr<MoChangeCellmapReferenceUndo> command(MoAnime::createChangeCellmapReferenceUndo(walk, change));
    EXPECT_EQ(mapC->findCellByName(u"foot"), nullptr);   // nothing changes before it is performed
    command->perform();
    MoCell* copy = mapC->findCellByName(u"foot");
    ASSERT_NE(copy, nullptr);
    // Both keys of the arm want the same cell, so one copy serves them both.
    EXPECT_EQ(mapC->cells.size(), 1u);
    EXPECT_EQ(cellOf(arm, 0), copy);
    EXPECT_EQ(cellOf(arm, 5), copy);
    EXPECT_EQ(cellOf(body, 2), mapA->findCellByName(u"hand"));
    EXPECT_TRUE(mapC->modified);
    // Undoing goes back past the keys: the copied cell leaves map c and its modified mark is
    // cleared as well.
    command->revert();
    EXPECT_EQ(cellOf(arm, 0), mapB->findCellByName(u"foot"));
    EXPECT_EQ(mapC->findCellByName(u"foot"), nullptr);
    EXPECT_FALSE(mapC->modified);

    // With every wanted cell there, no cell is made and the mark stays.
    command->perform();
    mapC->setDirty(false);
    std::unique_ptr<MoChangeCellmapReferenceUndo> back(MoAnime::createChangeCellmapReferenceUndo(walk, change));
    EXPECT_TRUE(back->cellCmds.empty());
    EXPECT_TRUE(back->dirtyCmds.empty());

    // A locked part keeps its keys.
    arm->locked = true;
    std::unique_ptr<MoChangeCellmapReferenceUndo> locked(MoAnime::createChangeCellmapReferenceUndo(walk, change));
    EXPECT_TRUE(locked->keyCmds.empty());
}

TEST_F(MoAnimePackFileTest, CellKeysOfLostCellsAreRemovedOnRequest) {
    MoCellRef lostRef;
    lostRef.mapId = 1;
    lostRef.name = u"gone";
    walk->anime(arm)->addKeyframe(K::CELL, moMakeKey(K::CELL, 7, lostRef, T::none));
    MoCellmapReferenceChange change;
    change.removeInvalidCellRef = true;
    change.selectedOnly = true;
    MoFrameControlSelection selection;
    selection.selectPartKey(arm, 7);
    // The key on frame 0 is selected too but shows a living cell, so only the one on frame 7 may
    // end up in the command.
    selection.selectPartKey(arm, 0);
    std::unique_ptr<MoChangeCellmapReferenceUndo> command(
        MoAnime::createChangeCellmapReferenceUndo(walk, change, &selection));
    ASSERT_EQ(command->keyCmds.size(), 1u);
    command->perform();
    EXPECT_EQ(walk->anime(arm)->keyframe(K::CELL, 7), nullptr);
    EXPECT_NE(walk->anime(arm)->keyframe(K::CELL, 0), nullptr);
    command->revert();
    EXPECT_NE(walk->anime(arm)->keyframe(K::CELL, 7), nullptr);
}

TEST_F(MoAnimePackFileTest, ACycleOfInstanceReferencesEndsTheWalk) {
    const char* data = std::getenv("MOTILOOM_TEST_DATA");
    const std::string fixtures = std::string(data ? data : "tests/data") + "/model/anipack/";
    MoAnimePack *a = nullptr, *b = nullptr;
    const bool read = moReadFixture([&] {
        a = MoAnimePack::createFromFile(UnicodeString(fixtures + "cycle_a.moae"));
        b = MoAnimePack::createFromFile(UnicodeString(fixtures + "cycle_b.moae"));
        return !a->loadFailed && !b->loadFailed;
    });
    // The packs go to the project before the result is asserted, because a failed ASSERT leaves
    // the test at once and nobody would free them.
    project->addResource(a);
    project->addResource(b);
    ASSERT_TRUE(read);
    // Neither pack leads to this one: the walk goes a, b, a and stops.
    EXPECT_FALSE(pack->isReferencedBy(a));
    EXPECT_EQ(pack->referenceWalkCount_, 2);
    EXPECT_TRUE(a->isReferencedBy(b));
    // The question is whether b leads to a. It does so directly, so the walk ends at its first
    // pack and doesn't go round the cycle.
    EXPECT_EQ(a->referenceWalkCount_, 1);
}
