// The project optimiser over project files: a small "hero" project (cell
// maps body and face with pattern images, a pack keying cells, an effect
// emitting one) optimised combined and per map, reopened and compared
// with its source pixel by pixel; the paths it must not write to; and the
// editor state it must give back.

#include "MoProjectCommandScene.h"
#include "tests/app/editing/MoEditingTestUtil.h"
#include "tests/app/editing/MoOptimizerFixtureFiles.h"

#include "app/compat/MoProjectTools.h"
#include "app/effects/MoEffectFile.h"
#include "app/effects/MoEffectModel.h"
#include "app/effects/MoEffectNode.h"
#include "app/export/MoProjectOptimizerSheets.h"
#include "app/foundation/MoRecordingShellHost.h"
#include "app/model/MoAttribute.h"
#include "app/model/MoBgImage.h"
#include "app/model/MoCell.h"
#include "app/model/MoCellMapTexture.h"
#include "app/model/MoCellRef.h"
#include "app/model/MoKeyValue.h"
#include "app/model/MoKeyframe.h"
#include "app/model/MoPartAnime.h"
#include "app/progress/TLoadProgressDlg.h"
#include "app/undo/MoUndoRecording.h"
#include "platform/bitmap/Bitmap.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using namespace optimizerfixture;

// Part -> frame -> cell of the hero pack's one cell map body.
using CellKeys = std::vector<std::tuple<const char*, int, const char*>>;

// The project hero in the folder, with its documents and pattern images:
// cell maps body (torso, arm with hand inside it, leg unused) and face (eye
// drawn by the effect, nose unused), a pack keying cells, the effect.
void writeHero(const fs::path& in, const CellKeys& keys, bool effect, const std::string& animeFolder,
               const std::string& bodyImage) {
    // Both cell maps are listed whatever the keys are, so a map can be in the project without
    // being used. The effect is listed only when its file is written below.
    write(in / "hero.mopj", projectXml(animeFolder, {"body.moce", "face.moce"}, effect));
    // The hand at 210,10 with size 20 x 20 lies wholly within the arm, which covers 200 to 350
    // across and 0 to 150 down. A packer has to keep that overlap.
    write(in / "cellmaps/body.moce", cellMapXml("body", bodyImage, 400, 200,
                                                {{"torso", 0, 0, 200, 200},
                                                 {"arm", 200, 0, 150, 150},
                                                 {"hand", 210, 10, 20, 20},
                                                 {"leg", 200, 150, 20, 20}}));
    write(in / "cellmaps/face.moce",
          cellMapXml("face", "face.png", 64, 64, {{"eye", 0, 0, 16, 16}, {"nose", 16, 0, 16, 16}}));
    // An absolute folder is used as it stands and a relative one goes below the project, so the
    // pack lands where the project file says it is.
    const fs::path anime = fs::path(animeFolder).is_absolute() ? fs::path(animeFolder) : in / animeFolder;
    std::vector<CellKey> cellKeys;
    for (const auto& [part, frame, cell] : keys) cellKeys.push_back({part, frame, 0, cell});
    // The pack names body.moce alone, so the effect is what makes a cell of face count as used.
    write(anime / "hero.moae", packXml({"torso", "arm"}, {"body.moce"}, cellKeys));
    if (effect) write(in / "effects/spark.moee", effectXml("face.moce", "eye"));
    // The image path is resolved against the images folder because it may climb out of it:
    // ../../victim.png from in/hero/images ends up as in/victim.png. A failed assertion here
    // leaves this function but not the test that called it.
    ASSERT_TRUE(writePattern(
        fs::path(MoPath::makeAbsolute(UnicodeString((in / "images").string()), UnicodeString(bodyImage)).ToUtf8()),
        400, 200, 11));
    ASSERT_TRUE(writePattern(in / "images/face.png", 64, 64, 97));
}

// Every file and folder below the folder (but skip) with a hash of its bytes.
std::map<std::string, std::size_t> snapshot(const fs::path& folder, const fs::path& skip = {}) {
    std::map<std::string, std::size_t> files;
    // A folder that was never made gives an empty map; the directory iterator would throw on it.
    if (!fs::exists(folder)) return files;
    for (auto it = fs::recursive_directory_iterator(folder); it != fs::recursive_directory_iterator(); ++it) {
        // The skipped folder is neither recorded nor entered. Stopping the descent needs the
        // iterator itself, hence the explicit loop instead of a range-based one.
        if (!skip.empty() && it->path() == skip) {
            it.disable_recursion_pending();
            continue;
        }
        std::ostringstream bytes;
        // Folders are hashed as empty text, so they still get an entry and a newly made empty
        // folder shows up as a difference.
        if (it->is_regular_file()) bytes << std::ifstream(it->path(), std::ios::binary).rdbuf();
        files[it->path().lexically_relative(folder).string()] = std::hash<std::string>()(bytes.str());
    }
    return files;
}

// Reads one pixel as its four raw bytes. A map without a texture or bitmap, or one that cannot be
// mapped, gives a fixed marker value instead of a crash.
std::uint32_t pixelOf(MoCellMap& map, int x, int y) {
    TBitmap* bitmap = map.texture ? map.texture->bitmap : nullptr;
    TBitmapData data;
    if (!bitmap || !bitmap->Map(TMapAccess::Read, data)) return 0xDEADBEEF;
    std::uint32_t v = 0;
    // The bounds are checked against the mapped bitmap, so a cell reaching past its image reads as
    // 0 and not as foreign memory. Pixels are four bytes wide: x = 3 starts at byte 12 of the row.
    if (x >= 0 && y >= 0 && x < data.Width && y < data.Height)
        std::memcpy(&v, static_cast<const std::uint8_t*>(data.GetScanline(y)) + 4 * x, 4);
    bitmap->Unmap(data);
    return v;
}

// Input and output projects live in separate trees, in/hero and out/hero, so a test can compare
// either one as a whole. The usual course is makeHero, optimize, then reopen on both project files
// to compare what was written with its source.
class MoProjectOptimizerRun : public MoEditingTest {
protected:
    // Takes the body image path from the member, so a test that wants another path has to set
    // bodyImage before calling this.
    void makeHero(const CellKeys& keys, bool effect = true, const std::string& animeFolder = "anime") {
        writeHero(input(), keys, effect, animeFolder, bodyImage);
    }
    fs::path input() const { return folder.folder() / "in/hero"; }
    fs::path output() const { return folder.folder() / "out/hero"; }
    bool optimize(const MoProjectOptimizer::Option& option, const fs::path& to) {
        return MoGetProjectTools().optimizeProject(UnicodeString((input() / "hero.mopj").string()),
                                                   UnicodeString(to.string()), option);
    }
    bool optimize(const MoProjectOptimizer::Option& option) { return optimize(option, output() / "hero.mopj"); }

    // The project as the editor opens it, with its images as bitmaps.
    std::unique_ptr<MoProject> reopen(const fs::path& file) {
        auto reopened = std::make_unique<MoProject>(UnicodeString(file.string()));
        // The project being read is made the current one for the length of the load and the former
        // one is put back afterwards, so reopening does not disturb the tests that check
        // gController.project.
        MoProject* current = gController.project;
        gController.project = reopened.get();
        bool loaded = false;
        {
            // The load option holds for this block only, which ends as soon as the project has
            // been read.
            MoBgImage::LoadOptionSetObject bitmapsOnly(1);
            loaded = reopened->loadFromFile();
        }
        gController.project = current;
        // A failed load is reported but the project is still returned; the lookups in the test
        // then find nothing.
        EXPECT_TRUE(loaded) << file;
        return reopened;
    }
    // The cell a part's CELL key shows at the frame: "cell@map".
    static std::string keyed(MoProject& project, const char* part, int frame) {
        // Each step that can fail returns its own words, so a failed comparison shows how far the
        // lookup got: no pack, no part, no key or no cell.
        MoAnimePack* pack = project.findAnimePack(u"hero.moae");
        if (!pack) return "no pack";
        for (const auto& [p, partAnime] : pack->animes_.at(u"Walk")->animes) {
            if (p->name != UnicodeString(part)) continue;
            const MoKeyframe* key = partAnime->keyframe(MoAttributeKind::CELL, frame);
            if (!key || !key->value) return "no key";
            const MoCell* cell = static_cast<const MoKeyValue*>(key->value)->get<MoCellRef>().getCell();
            return cell ? toUtf8String(cell->name) + "@" + toUtf8String(cell->cellMap->name) : "no cell";
        }
        return "no part";
    }
    // Every pixel of the source cell is where the output cell lies.
    void expectSamePixels(MoCellMap& source, const char* sourceCell, MoCellMap& target, const UnicodeString& cellName) {
        // The two cells are found by separate names because a combined run renames them: torso in
        // the source is torso[body] in the output.
        const MoCell* from = source.findCellByName(UnicodeString(sourceCell));
        const MoCell* to = target.findCellByName(cellName);
        ASSERT_TRUE(from && to) << sourceCell;
        EXPECT_EQ(to->size.x, from->size.x);
        EXPECT_EQ(to->size.y, from->size.y);
        // Differences are counted and reported once; a misplaced torso of 200 x 200 could
        // otherwise give 40000 failures. Positions are relative to each cell: pixel 0,0 of hand is
        // read at 210,10 in the source and at the packed position in the output.
        int wrong = 0;
        for (int y = 0; y < from->size.y; ++y)
            for (int x = 0; x < from->size.x; ++x)
                if (pixelOf(source, from->pos.x + x, from->pos.y + y) != pixelOf(target, to->pos.x + x, to->pos.y + y))
                    ++wrong;
        EXPECT_EQ(wrong, 0) << sourceCell << " in " << toUtf8String(target.name);
    }

    std::string bodyImage = "body.png";
    // The arm shows two cells over time, arm at frame 0 and hand at frame 5, so a cell used by a
    // later key alone must survive too. No key names leg or nose.
    const CellKeys heroKeys{{"torso", 0, "torso"}, {"arm", 0, "arm"}, {"arm", 5, "hand"}};
};

// The default limit of 256 keeps torso and arm apart: side by side they need 350 pixels, and one
// above the other 350 as well. A combined run therefore needs two sheets.
MoProjectOptimizer::Option option(bool combined, int limit = 256) {
    MoProjectOptimizer::Option o;
    o.combineCellMap = combined;
    o.limitSize = limit;
    return o;
}

TEST_F(MoProjectOptimizerRun, ACombinedRunMovesTheUsedCellsIntoSheetsNamedAfterTheProject) {
    makeHero(heroKeys);
    // Taken before the run and compared after it, by path and content, so a changed, added or
    // removed input file would show.
    const auto before = snapshot(input());
    MoProject* current = gController.project;
    ASSERT_TRUE(optimize(option(true)));
    // The optimiser works on projects of its own, and afterwards the editor must have its former
    // current project and undo recording back.
    EXPECT_EQ(gController.project, current);
    EXPECT_TRUE(MoIsUndoRecording());
    EXPECT_EQ(snapshot(input()), before) << "the input is only read";

    std::unique_ptr<MoProject> source = reopen(input() / "hero.mopj");
    std::unique_ptr<MoProject> out = reopen(output() / "hero.mopj");
    // torso and the effect's eye on the first sheet, arm with the hand inside it on the second.
    MoCellMap* sheet0 = out->getCellMapByName(u"hero_0");
    MoCellMap* sheet1 = out->getCellMapByName(u"hero_1");
    ASSERT_TRUE(sheet0 && sheet1);
    // In a combined run the source maps are gone from the project, replaced by the numbered
    // sheets.
    EXPECT_EQ(out->getCellMapByName(u"body"), nullptr);
    EXPECT_EQ(out->getCellMapByName(u"face"), nullptr);
    EXPECT_EQ(sheet1->imagePath, u"hero_1.png");
    EXPECT_TRUE(fs::exists(output() / "images/hero_1.png"));
    EXPECT_TRUE(fs::exists(output() / "cellmaps/hero_1.moce"));
    // Cells carry the name of their source map in brackets, which keeps cells of the same name
    // from different maps apart on one sheet. The keys must follow both changes, the new cell name
    // and the new map.
    EXPECT_EQ(keyed(*out, "torso", 0), "torso[body]@hero_0");
    EXPECT_EQ(keyed(*out, "arm", 0), "arm[body]@hero_1");
    EXPECT_EQ(keyed(*out, "arm", 5), "hand[body]@hero_1");
    EXPECT_EQ(sheet1->findCellByName(u"leg[body]"), nullptr) << "unused cells stay behind";
    EXPECT_EQ(sheet0->findCellByName(u"nose[face]"), nullptr);
    MoCellMap& body = *source->getCellMapByName(u"body");
    expectSamePixels(body, "torso", *sheet0, u"torso[body]");
    expectSamePixels(body, "arm", *sheet1, u"arm[body]");
    expectSamePixels(body, "hand", *sheet1, u"hand[body]");
    expectSamePixels(*source->getCellMapByName(u"face"), "eye", *sheet0, u"eye[face]");

    MoEffectFile* spark = out->getEffectByName(u"spark");
    ASSERT_TRUE(spark && spark->effectData);
    // The node list is brought up to date before the emitter is taken from it by index.
    spark->effectData->updateNodeList();
    const MoEffectBehavior* emitter = spark->effectData->getNodeList().at(1)->getBehavior();
    ASSERT_NE(emitter, nullptr);
    // The effect refers to the map by file name with its extension, while getCellMapByName above
    // takes the bare name; both have to lead to the same sheet.
    EXPECT_EQ(emitter->CellMapName, u"hero_0.moce");
    EXPECT_EQ(emitter->CellName, u"eye[face]");
    // Sheets no larger than 256 leave the loadable size at 4096; it is not lowered to fit them.
    EXPECT_EQ(out->settings_.maxLoadableImageWidth, 4096);
    EXPECT_EQ(out->settings_.maxLoadableImageHeight, 4096);
}

// Here each map keeps its own sheet, so cells need no bracketed map name and references such as
// hand@body stay as they were. Only the positions and the set of cells change.
TEST_F(MoProjectOptimizerRun, APerMapRunKeepsNamesAndImagePathsAndDropsUnusedCells) {
    makeHero(heroKeys);
    ASSERT_TRUE(optimize(option(false, 1024)));
    std::unique_ptr<MoProject> source = reopen(input() / "hero.mopj");
    std::unique_ptr<MoProject> out = reopen(output() / "hero.mopj");
    MoCellMap* body = out->getCellMapByName(u"body");
    MoCellMap* face = out->getCellMapByName(u"face");
    ASSERT_TRUE(body && face);
    EXPECT_EQ(body->imagePath, u"body.png");
    EXPECT_EQ(face->imagePath, u"face.png");
    EXPECT_EQ(body->findCellByName(u"leg"), nullptr);
    EXPECT_EQ(face->findCellByName(u"nose"), nullptr);
    EXPECT_EQ(keyed(*out, "arm", 5), "hand@body");
    expectSamePixels(*source->getCellMapByName(u"body"), "torso", *body, u"torso");
    expectSamePixels(*source->getCellMapByName(u"body"), "hand", *body, u"hand");
    expectSamePixels(*source->getCellMapByName(u"face"), "eye", *face, u"eye");
    // The packed size is the image's: torso and arm side by side, 374 x 216
    // with their paddings, in powers of two.
    TBitmap* image = body->texture ? body->texture->bitmap : nullptr;
    // The width is 200 + 150 and 24 of padding, 374, which goes up to 512; the height is 200 and
    // 16 of padding, 216, which goes up to 256. The hand adds nothing, as it lies inside the arm.
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->Width(), 512);
    EXPECT_EQ(image->Height(), 256);
    // The size stored in the map has to agree with the image, since cell positions are given in
    // its pixels.
    EXPECT_EQ(body->pixelSize.x, 512);
    EXPECT_EQ(body->pixelSize.y, 256);
}

// With no keys and no effect nothing refers to a cell, so both maps are dropped along with their
// images, while the pack itself remains.
TEST_F(MoProjectOptimizerRun, AProjectUsingNoCellLosesEveryCellMapInBothRuns) {
    makeHero({}, false);
    for (const bool combined : {true, false}) {
        SCOPED_TRACE(combined ? "combined" : "per map");
        // Both runs write to the same place, so the output of the combined run is removed before
        // the per-map run is judged.
        fs::remove_all(output());
        ASSERT_TRUE(optimize(option(combined)));
        std::unique_ptr<MoProject> out = reopen(output() / "hero.mopj");
        EXPECT_TRUE(out->cellmaps_.empty());
        EXPECT_NE(out->findAnimePack(u"hero.moae"), nullptr);
        // An images folder may be made, but it must be empty.
        EXPECT_FALSE(fs::exists(output() / "images") && !fs::is_empty(output() / "images"));
        EXPECT_EQ(out->settings_.maxLoadableImageWidth, 4096);
    }
}

TEST_F(MoProjectOptimizerRun, AnImageWiderThan4096RaisesTheLoadableWidth) {
    // One used cell of 4081: with its paddings the sheet is 4097 wide.
    makeHero({{"torso", 0, "torso"}}, false);
    // Replaces the map and, below, the image that makeHero wrote, keeping their names so that the
    // project and the pack still find them.
    write(input() / "cellmaps/body.moce", cellMapXml("body", "body.png", 4081, 2, {{"torso", 0, 0, 4081, 2}}));
    ASSERT_TRUE(writePattern(input() / "images/body.png", 4081, 2, 3));
    MoProjectOptimizer::Option o = option(true, 8192);
    // With this off the sheet keeps its exact size, 4081 and 16 of padding, and is not brought to
    // a power of two.
    o.adjustSafeSize = false;
    ASSERT_TRUE(optimize(o));
    std::unique_ptr<MoProject> out = reopen(output() / "hero.mopj");
    MoCellMap* sheet = out->getCellMapByName(u"hero_0");
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->pixelSize.x, 4097);
    // The sheet is one pixel wider than 4096, so the loadable width has to grow or the program
    // could not load its own output. The height stays, as the sheet is only a few pixels tall.
    EXPECT_EQ(out->settings_.maxLoadableImageWidth, 8192);
    EXPECT_EQ(out->settings_.maxLoadableImageHeight, 4096);
}

TEST_F(MoProjectOptimizerRun, FailuresWriteNothingAndGiveTheEditorStateBack) {
    makeHero(heroKeys);
    MoProject* current = gController.project;
    struct Case {
        const char* what;
        std::function<bool()> run;
    };
    const Case cases[] = {
        {"no such project",
         [&] {
             return MoGetProjectTools().optimizeProject(folder.path("in/none.mopj"),
                                                        UnicodeString((output() / "hero.mopj").string()), option(true));
         }},
        // torso with its padding is wider than 128 - 2 x 4.
        {"a cell larger than a sheet", [&] { return optimize(option(true, 128)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(c.run());
        // Looks for the whole out folder, so even an empty folder left by a failed run counts as
        // something written.
        EXPECT_FALSE(fs::exists(folder.folder() / "out")) << "nothing is written";
        EXPECT_EQ(gController.project, current);
        EXPECT_TRUE(MoIsUndoRecording());
    }
    // Recording that was off stays off.
    MoUndoRecordingGuard off;
    // The same input now succeeds with the default limit, so the failed runs left nothing behind
    // that stops a later one. Recording is off beforehand and must be off afterwards: the run
    // restores the former state instead of switching it on.
    EXPECT_TRUE(optimize(option(true)));
    EXPECT_FALSE(MoIsUndoRecording());
}

TEST_F(MoProjectOptimizerRun, NothingIsWrittenOutsideTheOutputProjectsFolder) {
    struct Case {
        const char* what;
        std::string bodyImage, animeFolder;
        bool combined;
        fs::path output;
    };
    // An absolute path below the test's own folder, so that the snapshot covers it and it is
    // cleared with the rest.
    const std::string elsewhere = (folder.folder() / "elsewhere").string();
    const Case cases[] = {
        // The per-map image goes where the map stores it: out/victim.png.
        {"an image path with ..", "../../victim.png", "anime", false, output() / "hero.mopj"},
        // The packs would replace the input's own.
        {"an absolute base folder", "body.png", elsewhere, true, output() / "hero.mopj"},
        {"an output beside the input", "body.png", "anime", true, input() / "copy.mopj"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from an empty folder, so files of the case before cannot hide or cause
        // a difference.
        fs::remove_all(folder.folder());
        fs::create_directories(folder.folder());
        bodyImage = c.bodyImage;
        makeHero(heroKeys, true, c.animeFolder);
        const fs::path out = folder.folder() / "out";
        // Takes in everything except out: the input, the folder elsewhere and anything beside
        // them. In the third case a written copy.mopj would appear here as a new entry.
        const auto before = snapshot(folder.folder(), out);
        EXPECT_FALSE(optimize(option(c.combined), c.output));
        EXPECT_EQ(snapshot(folder.folder(), out), before);
        // Inside out, each path must begin with hero: hero/images passes and victim.png does not.
        // If the run was refused before out was made, the list is empty and the check passes.
        const auto made = snapshot(out);
        EXPECT_TRUE(std::all_of(made.begin(), made.end(), [](const auto& entry) { return entry.first.rfind("hero", 0) == 0; }))
            << "only the output project's folder is made in out/";
        EXPECT_FALSE(fs::exists(output() / "hero.mopj")) << "no project file after a refused document";
    }
}

// The command as the user runs it, with the dialog answered: a folder of
// projects reaches the real optimiser, one project per folder.
class MoOptimizeProjectCommand : public MoProjectCommandScene {
protected:
    void SetUp() override {
        MoProjectCommandScene::SetUp();
        // The progress window is replaced by a plain view once the scene is set up. TearDown puts
        // the former view back first, before progress_ is destroyed with the fixture.
        previousView_ = TLoadProgressDlg::SetView(&progress_);
    }
    void TearDown() override {
        TLoadProgressDlg::SetView(previousView_);
        MoProjectCommandScene::TearDown();
    }

private:
    MoRecordingShellHost shell_;
    MoProgressDialogView progress_;
    MoProgressDialogView* previousView_ = nullptr;
};

TEST_F(MoOptimizeProjectCommand, AFolderRunCountsWhatWasOptimisedAndWhatFailed) {
    const fs::path in = folder.folder() / "in";
    // Written below in/, apart from the scene's own project hero, which stays open during the run.
    writeHero(in / "hero", {{"torso", 0, "torso"}}, false, "anime", "body.png");
    write(in / "broken/broken.mopj", "not a project");
    MoProject* current = gController.project;
    // Stands in for the user filling in the dialog and is called while the command runs.
    // Subfolders have to be included because both projects lie one level below the chosen folder.
    hosts.toolDialogs.optimizeWith = [&](MoProjectOptimizer::Option& option) {
        option.inputIsFolder = true;
        option.procSubFolders = true;
        option.inputPath = UnicodeString(in.string());
        option.outputPath = folder.path("out");
        option.limitSize = 1024;
    };
    // Answers the closing result message, which the command shows after the last project.
    messages.queuePress(MoMsgDlgBtn::OK);
    run(u"OptimizeProject");
    const MoMessageRequest& result = messages.requests().back();
    EXPECT_EQ(result.textId, u"Message_InfoConversionResult");
    // One project optimised and one failed: the broken one is counted and does not stop the run.
    EXPECT_EQ(result.arguments, (std::vector<UnicodeString>{u"1", u"1"}));
    EXPECT_TRUE(fs::exists(folder.folder() / "out/hero/hero.mopj"));
    EXPECT_TRUE(fs::exists(folder.folder() / "out/hero/images/hero_0.png"));
    // The failed project leaves no folder of its own in the output.
    EXPECT_FALSE(fs::exists(folder.folder() / "out/broken"));
    EXPECT_EQ(gController.project, current) << "the open project stays open";
    // The settings entered in the dialog are kept in the preferences, here the limit of 1024.
    EXPECT_EQ(options.projectOptimizerOption.limitSize, 1024);
}

}  // namespace
