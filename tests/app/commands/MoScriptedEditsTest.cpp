// A working session through the edit facade on the fixture project, with
// the controller, its view sink and the preview player as the program has
// them, then Undo until nothing is left: every document, the project file
// included, writes exactly the bytes it wrote before the session; Redo of
// everything writes the edited documents again.
#include "tests/app/editing/MoEditingTestUtil.h"
#include "tests/app/editing/MoRecordingHosts.h"
#include "tests/app/editing/MoTimelineSelectionFake.h"

#include "app/commands/MoCommandDispatcher.h"
#include "app/editing/MoAnimePlayerHost.h"
#include "app/editing/MoController.h"
#include "app/editing/MoControllerHosts.h"
#include "app/editing/MoEditOperations.h"
#include "app/editing/hosts/MoCellListHost.h"
#include "app/editing/hosts/MoDialogHost.h"
#include "app/editing/hosts/MoMainWindowHost.h"
#include "app/editing/hosts/MoPreviewPlayerHost.h"
#include "app/editing/hosts/MoSourceListHost.h"
#include "app/foundation/MoClipboard.h"
#include "app/foundation/MoFile.h"
#include "app/foundation/MoPath.h"
#include "app/foundation/MoRecordingMessagePresenter.h"
#include "app/foundation/MoRecordingShellHost.h"
#include "app/globalundo/MoGlobalUndoBuffer.h"
#include "app/model/MoAnimePack.h"
#include "app/model/MoAnimeRewriteUndo.h"
#include "app/model/MoAttributeUndo.h"
#include "app/model/MoBgImage.h"
#include "app/model/MoCell.h"
#include "app/model/MoCellMap.h"
#include "app/model/MoCellMapTexture.h"
#include "app/model/MoModel.h"
#include "app/model/MoPart.h"
#include "app/model/MoPartAnime.h"
#include "app/playback/MoAnimePlayer.h"
#include "app/project/MoProject.h"
#include "app/project/MoSequence.h"
#include "app/project/MoSequencePack.h"
#include "platform/rtl/SysUtils.h"
#include "tests/app/foundation/MoTestClipboardBlock.h"
#include "tests/app/project/MoFixtureProject.h"
#include "tests/app/serialization/MoSerializationTestUtil.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>

namespace {

using K = MoAttributeKind;
using Pos = MoTreeInsertPosition;
using Written = std::map<std::string, std::string>;

class MoScriptedEditsTest : public ::testing::Test {
protected:
    MoTestClipboardBlock clipboardBlock_{"MoScriptedEditsTest"};

    void SetUp() override {
        MoGetControllerHosts().player = MoAnimePlayerHost::shared();
        std::filesystem::copy(std::string(std::getenv("MOTILOOM_TEST_DATA")) + "/project/hero", folder.file("hero"),
                              std::filesystem::copy_options::recursive);
        MoPath::createDirectory(getProductDataFolder(false));
        auto* project = new MoProject(folder.path("hero/hero.mopj"));
        ASSERT_TRUE(moLoadFixtureProject(*project));
        gController.SetCurrentProject(project, false);
    }
    void TearDown() override {
        gController.SetCurrentProject(nullptr, false);
        MoAnimePlayer::instance()->change(nullptr);
        MoClipboard::instance().clear();
    }

    // Every document as it would be written now, by its path.
    Written written() {
        MoProject& p = *gController.getProject();
        p.makeSerializerCache(p.serializerCache_);
        std::vector<MoDocumentBase*> documents{&p};
        p.getResources(documents);
        Written out;
        const UnicodeString file = folder.path("written.xml");
        for (MoDocumentBase* document : documents) {
            // The base's save alone: the project writes no resource here.
            EXPECT_TRUE(document->MoDocumentBase::saveToFile(file, MoDocumentIoOptions(false), false));
            std::ifstream in(file.ToUtf8(), std::ios::binary);
            std::stringstream text;
            text << in.rdbuf();
            out[document == &p ? std::string("project") : document->path.ToUtf8()] = text.str();
        }
        return out;
    }
    static void expectSame(const Written& now, const Written& expected) {
        ASSERT_EQ(now.size(), expected.size());
        for (const auto& [path, text] : expected) EXPECT_EQ(now.at(path), text) << path;
    }
    // A document's file as it stands on disk.
    static std::string onDisk(const MoDocumentBase* document) {
        return moReadFile(document->absolutePath().ToUtf8());
    }
    // A new map without cells, as New Cell Map makes it (the dialogs answer
    // with the sheet and the file): on disk and saved.
    MoCellMap* newEmptyCellMap(MoRecordingFileDialogs& dialogs) {
        dialogs.answers = {folder.path("hero/images/sheet.png"), folder.path("hero/cellmaps/spare.moce")};
        return gEditOperations->CreateCellMapFile(folder.path("hero/cellmaps/NewCellMap"));
    }
    static int walkHistory(bool back) {
        int steps = 0;
        while (back ? gUndoBuffer->isUndoable() && gUndoBuffer->undo() : gUndoBuffer->isRedoable() && gUndoBuffer->redo())
            ++steps;
        return steps;
    }
    // The state before a session: "walk" with the parts torso and arm and
    // their keys, made by the same operations, outside the history that the
    // session then undoes.
    MoAnime* buildBaseline() {
        gController.SetCurrentAnime(hero()->getSetupAnimation());
        gEditOperations->AddAnimation(u"walk");
        MoAnime* walk = MoEditOperations::findAnime(u"hero", u"walk");
        if (!walk) return nullptr;
        gController.SetCurrentAnime(walk);
        create(u"torso", MoPartType::normal, u"c");
        create(u"arm", MoPartType::normal, u"a");
        gEditOperations->setKeyValue(K::POSX, 5.0f, true, part(u"torso"), 2, nullptr, walk);
        gEditOperations->setKeyValue(K::ROTZ, 30.0f, true, part(u"arm"), 6, nullptr, walk);
        gController.ClearUndo();
        return part(u"torso") && part(u"arm") ? walk : nullptr;
    }
    // Undo of everything writes what was written before; Redo of everything
    // writes the edited documents again (the selection, which the project
    // file names, is then the last step's).
    void expectHistoryRestores(const Written& before, const Written& after) {
        EXPECT_NE(after, before);
        const int steps = walkHistory(true);
        EXPECT_GT(steps, 0);
        expectSame(written(), before);
        EXPECT_EQ(walkHistory(false), steps);
        Written again = written();
        again.erase("project");
        Written edited = after;
        edited.erase("project");
        expectSame(again, edited);
    }
    MoPart* part(const char16_t* name) { return hero()->model->findPart(name); }
    MoAnimePack* hero() { return gController.getProject()->animepacks_.at(u"hero.moae"); }
    MoCellMap* body() { return gController.getProject()->cellmaps_.at(u"body.moce"); }
    MoPart* create(const char16_t* name, MoPartType type, const char16_t* cell) {
        MoCreatePartParams params;
        params.name = name;
        params.type = type;
        params.cell = cell ? body()->findCellByName(cell) : nullptr;
        return gEditOperations->CreatePart(params);
    }

    MoTestFolder folder;
    MoRecordingShellHost shell;
    MoGlobalUndoBuffer undoOrder{0};
    MoRecordingHosts hosts;
    MoTimelineSelectionFake timeline;
    MoRecordingMessagePresenter messages{MoQueryResult::Yes};
};

TEST_F(MoScriptedEditsTest, UndoingAWholeSessionWritesEveryDocumentAsBefore) {
    MoEditOperations& ops = *gEditOperations;
    MoProject& p = *gController.getProject();

    MoAnime* walk = buildBaseline();
    ASSERT_NE(walk, nullptr);
    const Written before = written();

    // The session: create parts, key them, move, paste, rename, delete, resize.
    MoPart* leg = create(u"leg", MoPartType::normal, u"a");
    ASSERT_NE(leg, nullptr);
    MoPart* bone = create(u"bone", MoPartType::armature, nullptr);
    ASSERT_NE(bone, nullptr);
    {
        MoPart copy(*bone);
        copy.boneLength = 12.0f;
        copy.bonePosition = MoVector2(3.0f, 8.0f);
        gController.SetCurrentPart(bone, K::invalid, false);
        ops.ChangePartInfo(bone, &copy);
    }
    ops.setKeyValue(K::POSX, 7.5f, true, leg, 3, nullptr, walk);
    ops.setKeyValue(K::POSY, -4.0f, true, leg, 8, nullptr, walk);
    ops.setKeyValue(K::POSX, 9.0f, true, part(u"torso"), 2, nullptr, walk);
    ops.setKeyValue(K::SIZX, 2.0f, true, part(u"arm"), 4, nullptr, walk);

    ops.MoveParts(part(u"torso"), Pos::LastChild, {leg});
    ASSERT_EQ(leg->parentPart(), part(u"torso"));

    timeline.rows = {part(u"arm")};
    timeline.active = part(u"arm");
    gController.SetCurrentPart(part(u"arm"), K::invalid, false);
    ops.CopyParts(false, true, false);
    ASSERT_TRUE(ops.PasteParts(nullptr, nullptr, nullptr, Pos(-1), true));
    timeline.rows.clear();
    timeline.active = nullptr;

    gController.SetCurrentPart(leg, K::invalid, false);
    ASSERT_TRUE(ops.renameItem(leg, u"shin", nullptr));
    ASSERT_TRUE(ops.renameItem(walk, u"stroll", nullptr));
    gController.SetCurrentCellMap(body(), true);
    gController.SetCurrentCell(body()->findCellByName(u"b"), true);
    ASSERT_TRUE(ops.renameItem(p.currentCell_, u"boot", nullptr));
    ops.ChangeCanvasSize(MoIntPoint(400, 300));

    std::vector<MoProjectItem*> doomed{part(u"arm")};
    ops.DeleteParts(&doomed, walk);
    ASSERT_EQ(part(u"arm"), nullptr);
    ops.DeleteFrames(4, 2);
    ops.ResizeAnimationAndBoneParts(&p, {walk}, MoVector3(2.0f, 0.5f, 1.0f), true);
    EXPECT_EQ(bone->boneLength, 24.0f);

    const Written after = written();
    EXPECT_NE(after.at("hero.moae"), before.at("hero.moae"));
    EXPECT_NE(after.at("body.moce"), before.at("body.moce"));

    expectHistoryRestores(before, after);
}

TEST_F(MoScriptedEditsTest, UndoingEditsOfEveryKindWritesEveryDocumentAsBefore) {
    MoEditOperations& ops = *gEditOperations;
    MoProject& p = *gController.getProject();
    MoAnime* walk = buildBaseline();
    ASSERT_NE(walk, nullptr);
    MoSequencePack* moves = p.sequencepacks_.at(u"moves.moqe");
    MoSequence* intro = moves->sequence(u"intro");
    ASSERT_NE(intro, nullptr);
    const Written before = written();
    MoPart* torso = part(u"torso");
    MoPart* arm = part(u"arm");

    // Frames, labels, settings and part switches of the animation.
    ops.InsertFrames(3, 2);
    ops.addLabel(nullptr, u"step", 5);
    ops.moveLabel(nullptr, 5, 7);
    ops.ChangeAnimationFps(24);
    ops.ChangeAnimationPivot(MoVector2(1.0f, 2.0f));
    ops.ChangePartShow(arm, false);
    ops.ToggleHideKey(torso, 3);

    // Keys through the clipboard, then moved.
    timeline.partKeys = {{torso, 2}};
    gController.SetCurrentPart(torso, K::invalid, false);
    ops.CopyKeyframe(false, false, nullptr);
    ops.PasteKeyframe(false, torso, 9);
    ops.moveSelectedKeys(2, 4, false, false);
    timeline.partKeys.clear();

    // Parts duplicated and cut.
    timeline.rows = {torso};
    timeline.active = torso;
    ops.DuplicateParts(true);
    timeline.rows = {arm};
    timeline.active = arm;
    gController.SetCurrentPart(arm, K::invalid, false);
    ops.CopyParts(true, true, true);
    ASSERT_EQ(part(u"arm"), nullptr);
    timeline.rows.clear();
    timeline.active = nullptr;

    // Cells and the cell-map references of the keys.
    gController.SetCurrentCellMap(body(), true);
    ASSERT_NE(ops.AddCell(body()->findCellByName(u"c"), body(), nullptr), nullptr);
    ASSERT_TRUE(ops.DeleteCell(body()->findCellByName(u"b"), body()));
    ASSERT_TRUE(ops.SortCellList(body(), nullptr));
    MoCellmapReferenceChange repoint;
    repoint.replaceMap[body()] = p.cellmaps_.at(u"face.moce");
    EXPECT_TRUE(ops.ChangeCellmapReference({walk}, repoint));
    EXPECT_TRUE(ops.OptimizeKey({walk}, MoKeyOptimizerParams()));

    // Animations and sequences.
    ops.DuplicateAnimation(walk);
    ops.AddAnimation(u"run");
    // An instance in the other pack shows "run"; deleting "run" unlinks it.
    MoAnimePack* villain = p.animepacks_.at(u"villain.moae");
    gController.SetCurrentAnime(villain->getSetupAnimation());
    MoPart* ghost = create(u"ghost", MoPartType::instance, nullptr);
    ASSERT_NE(ghost, nullptr);
    ASSERT_EQ(ghost->ownerModel, villain->model);
    ops.ChangePartRefAnimeName(ghost, u"hero", u"run");
    ASSERT_NE(ghost->getRefAnime_(), nullptr);
    gController.SetCurrentAnime(walk);
    ASSERT_TRUE(ops.DeleteAnimation(MoEditOperations::findAnime(u"hero", u"run")));
    EXPECT_EQ(ghost->getRefAnime_(), nullptr);
    p.currentSequencePack_ = moves;
    p.currentSequence_ = intro;
    ops.AddSequence(u"outro");
    ops.DuplicateSequence(intro);
    MoSequence changed(*intro);
    changed.name = u"opening";
    changed.list.clear();
    ops.UpdateSequence(intro, changed);

    const Written after = written();
    for (const char* path : {"hero.moae", "villain.moae", "body.moce", "moves.moqe"}) EXPECT_NE(after.at(path), before.at(path)) << path;
    expectHistoryRestores(before, after);
}

// A document is unmodified only while it holds what its file holds. The
// steps here change a document kept outside their own history (cells added
// to a map by an animation's step, packs whose keys or instance parts name
// what changed): an Undo or Redo past a Save marks the document modified,
// one back to the saved state does not, and Save All writes it.
TEST_F(MoScriptedEditsTest, UndoAndRedoPastASaveMarkWhatDiffersFromTheFile) {
    MoEditOperations& ops = *gEditOperations;
    MoProject& p = *gController.getProject();
    MoAnime* walk = buildBaseline();
    ASSERT_NE(walk, nullptr);
    MoAnimePack* villain = p.animepacks_.at(u"villain.moae");
    MoRecordingFileDialogs dialogs;
    MoCommandDispatcher dispatcher;
    const auto run = [&dispatcher](const char16_t* command) { dispatcher.dispatchCommand(command); };

    MoCellMap* spare = newEmptyCellMap(dialogs);
    ASSERT_NE(spare, nullptr);
    ASSERT_TRUE(spare->cells.empty());
    // An instance part of the other pack shows walk.
    gController.SetCurrentAnime(villain->getSetupAnimation());
    MoPart* walker = create(u"walker", MoPartType::instance, nullptr);
    ASSERT_NE(walker, nullptr);
    ops.ChangePartRefAnimeName(walker, u"hero", u"walk");
    gController.SetCurrentAnime(walk);

    struct Case {
        const char* what;
        MoDocumentBase* document;   // changed from outside its own history
        std::function<void()> edit;
    };
    const std::vector<Case> cases{
        {"a pack whose keys show a renamed cell", hero(),
         [&] {
             gController.SetCurrentCellMap(body(), true);
             gController.SetCurrentCell(body()->findCellByName(u"a"), true);
             ASSERT_TRUE(ops.renameItem(body()->findCellByName(u"a"), u"hand", nullptr));
         }},
        {"cells a cell-map reference change adds to a new map", spare,
         [&] {
             MoCellmapReferenceChange change;
             change.replaceMap[body()] = spare;
             change.addCellIfDstDoesntHave = true;
             ASSERT_TRUE(ops.ChangeCellmapReference({walk}, change));
             ASSERT_EQ(spare->cells.size(), 2u);
         }},
        {"a pack whose instance part shows a renamed animation", villain,
         [&] { ASSERT_TRUE(ops.renameItem(walk, u"stroll", nullptr)); }},
    };
    for (const Case& c : cases) {
        run(u"SaveAll");
        const std::string saved = onDisk(c.document);
        ASSERT_FALSE(c.document->modified) << c.what;
        c.edit();
        EXPECT_TRUE(c.document->modified) << c.what;
        run(u"SaveAll");
        const std::string edited = onDisk(c.document);
        EXPECT_TRUE(edited != saved) << c.what;
        EXPECT_FALSE(c.document->modified) << c.what;

        run(u"Undo");
        EXPECT_TRUE(c.document->modified) << c.what << ": undone past the save";
        run(u"Redo");
        EXPECT_FALSE(c.document->modified) << c.what << ": redone to the saved state";
        run(u"Undo");
        run(u"SaveAll");
        EXPECT_TRUE(onDisk(c.document) == saved) << c.what << ": Save All after the Undo";
        run(u"Redo");
        EXPECT_TRUE(c.document->modified) << c.what << ": redone past the save";
        run(u"SaveAll");
        EXPECT_TRUE(onDisk(c.document) == edited) << c.what << ": Save All after the Redo";
    }
}

// What an Undo does not take back keeps its mark: a map's own edit undone
// leaves the cells another pack's step added; an image change undone leaves
// the project settings changed outside the history (as the Project Settings
// dialog changes them). Save All then writes them.
TEST_F(MoScriptedEditsTest, AnUndoKeepsTheMarkOfWhatItDoesNotTakeBack) {
    MoEditOperations& ops = *gEditOperations;
    MoProject& p = *gController.getProject();
    MoAnime* walk = buildBaseline();
    ASSERT_NE(walk, nullptr);
    MoRecordingFileDialogs dialogs;
    MoCommandDispatcher dispatcher;
    const auto run = [&dispatcher](const char16_t* command) { dispatcher.dispatchCommand(command); };
    MoCellMap* spare = newEmptyCellMap(dialogs);
    ASSERT_NE(spare, nullptr);
    std::filesystem::copy_file(folder.file("hero/images/sheet.png"), folder.file("hero/images/other.png"));
    const MoBgImage::LoadOptionSetObject bitmapsOnly(1);   // no GL texture queue runs here

    struct Case {
        const char* what;
        MoDocumentBase* document;
        std::function<void()> before;   // saved before the edits
        std::function<void()> edits;    // the last one is undone
        const char* kept;               // in the file after Save All
    };
    const std::vector<Case> cases{
        {"a map's own edit undone, the cells a pack's step added kept", spare,
         [&] {
             MoCell named;
             named.name = u"spot";
             ASSERT_NE(ops.AddCell(&named, spare, nullptr), nullptr);
         },
         [&] {
             MoCellmapReferenceChange change;
             change.replaceMap[body()] = spare;
             change.addCellIfDstDoesntHave = true;
             ASSERT_TRUE(ops.ChangeCellmapReference({walk}, change));
             ASSERT_TRUE(ops.renameItem(spare->findCellByName(u"spot"), u"dot", nullptr));
         },
         "<name>a</name>"},
        {"an image change undone, the project settings kept", &p, [] {},
         [&] {
             bool created = false;
             MoCellMapTexture* other = p.findOrLoadImage(folder.path("hero/images/other.png"), &created, false);
             ASSERT_NE(other, nullptr);
             ASSERT_TRUE(ops.ChangeCellMapImage(other, body()));
             p.settings_.exportBaseDirectory = u"Delivered";
             p.setDirty(true);
         },
         "Delivered"},
    };
    for (const Case& c : cases) {
        c.before();
        run(u"SaveAll");
        ASSERT_FALSE(c.document->modified) << c.what;
        c.edits();
        run(u"Undo");
        EXPECT_TRUE(c.document->modified) << c.what;
        run(u"SaveAll");
        EXPECT_NE(onDisk(c.document).find(c.kept), std::string::npos) << c.what;
    }
}

// The same kind of session as the user gives it: command names through the
// dispatcher, with the windows and dialogs answering, then "Undo" until
// nothing is left and "Redo" until everything is back.
TEST_F(MoScriptedEditsTest, UndoingASessionOfCommandsWritesEveryDocumentAsBefore) {
    MoProject& p = *gController.getProject();
    MoAnime* walk = buildBaseline();
    ASSERT_NE(walk, nullptr);
    MoSequencePack* moves = p.sequencepacks_.at(u"moves.moqe");
    MoPart* torso = part(u"torso");
    MoPart* arm = part(u"arm");
    gController.SetCurrentPart(torso, K::invalid, false);
    const Written before = written();
    MoCommandDispatcher dispatcher;
    const auto run = [&dispatcher](const char16_t* command) { dispatcher.dispatchCommand(command); };
    const auto runDeferred = [&](const char16_t* command, const char16_t* entered) {
        hosts.dialogs.inputText = entered;
        run(command);
        hosts.mainWindow.drainDeferred();
    };

    // Parts and keys.
    run(u"AddPart");
    timeline.partKeys = {{torso, 3}, {arm, 8}};
    run(u"AddKeyframe");
    timeline.partKeys = {{torso, 2}};
    run(u"CopyKeyframe");
    timeline.partKeys = {{arm, 9}};
    run(u"PasteKeyframe");
    timeline.partKeys.clear();
    timeline.rows = {arm};
    timeline.active = arm;
    gController.SetCurrentPart(arm, K::invalid, false);
    run(u"CopyPart");
    run(u"PastePart");
    run(u"HidePart");
    run(u"LockPart");
    run(u"SetPartColorLabelGreen");
    timeline.rows.clear();
    timeline.active = nullptr;

    // Names, through the deferred name box.
    gController.SetCurrentPart(torso, K::invalid, false);
    runDeferred(u"RenamePart", u"chest");
    hosts.sourceList.selected = walk;
    runDeferred(u"RenameAnimation", u"stroll");
    gController.SetCurrentCellMap(body(), true);
    gController.SetCurrentCell(body()->findCellByName(u"b"), true);
    runDeferred(u"RenameCell", u"boot");

    // Cells, frames, labels, the animation and sequences.
    hosts.cellList.selection = {body()->findCellByName(u"a")};
    run(u"DuplicateCell");
    timeline.partKeys = {{torso, 4}, {torso, 5}};
    run(u"DeleteFrame");
    timeline.partKeys.clear();
    run(u"InsertFrame");
    hosts.dialogs.inputText = u"step";
    run(u"AddLabel");
    hosts.dialogs.scale = MoVector3(2.0f, 0.5f, 1.0f);
    run(u"ResizeAnimation");
    run(u"DuplicateAnimation");
    run(u"AddAnimation");
    p.currentSequencePack_ = moves;
    p.currentSequence_ = moves->sequence(u"intro");
    run(u"AddSequence");
    run(u"DuplicateSequence");

    const Written after = written();
    for (const char* path : {"hero.moae", "body.moce", "moves.moqe"}) EXPECT_NE(after.at(path), before.at(path)) << path;
    EXPECT_EQ(walk->name, u"stroll");

    int steps = 0;
    for (; gUndoBuffer->isUndoable() && steps < 200; ++steps) run(u"Undo");
    EXPECT_EQ(steps, 19);   // one for each command that edits
    expectSame(written(), before);
    for (int redone = 0; redone < steps; ++redone) run(u"Redo");
    EXPECT_FALSE(gUndoBuffer->isRedoable());
    Written again = written();
    again.erase("project");
    Written edited = after;
    edited.erase("project");
    expectSame(again, edited);
}

} // namespace
