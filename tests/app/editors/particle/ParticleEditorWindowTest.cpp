// The particle editor window on a copy of the hero project and the effect
// fire.moee (Fire with the sub-emitter Spark below its particle, and Smoke;
// Fire draws body.moce's cell "c"), driven through the UI layer's test API
// with the preview drawn off screen (EGL): the tree and its limits, the
// element panel, the value controls, the clipboard, the editor's own undo,
// the preview's controls and what closing marks.

#include "app/commands/MoCommandDispatcher.h"
#include "app/dialogs/TCellReferenceForm.h"
#include "app/editing/MoController.h"
#include "app/editing/MoControllerHosts.h"
#include "app/editors/particle/MoEffectValueControls.h"
#include "app/editors/particle/TParticleEditor.h"
#include "app/effectrender/MoEffectRenderV3.h"
#include "app/effects/MoEffectElementBase.h"
#include "app/effects/MoEffectFile.h"
#include "app/effects/MoEffectModel.h"
#include "app/effects/MoEffectNode.h"
#include "app/effects/MoEffectNodeNamer.h"
#include "app/foundation/MoGLContextLock.h"
#include "app/gl/MoGLHosts.h"
#include "app/gl/MoGLTexture.h"
#include "app/gl/MoGLViewManager.h"
#include "app/model/MoProjectSettings.h"
#include "app/project/MoProject.h"
#include "app/settings/MoWindowSettings.h"
#include "app/shell/MoWindowUtil.h"
#include "app/undo/MoUndoBuffer.h"
#include "platform/gl/MoGLPlatform.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Keys.h"
#include "platform/ui/ScrollBox.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Shapes.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/UiTest.h"
#include "tests/app/editing/MoCommandTestSupport.h"
#include "tests/app/foundation/MoFixtureRead.h"
#include "tests/app/shell/GxShellSeam.h"
#include "tests/app/shell/GxShellTestSupport.h"
#include "tests/app/shell/HeroShellScene.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <limits>
#include <set>
#include <thread>

namespace {

// Fixture that gives each test its own copy of the effect, an editor that is built but not yet
// open, and an off-screen GL setup in which slot 0 is the main view and slot 1 the preview. The
// helpers find nodes, items and rows by their text, because Undo re-creates nodes and the panel,
// and pointers kept from before it no longer hold.
class ParticleEditorWindow : public HeroShellScene {
protected:
    void SetUp() override {
        HeroShellScene::SetUp();
        // A fatal failure in the base class leaves just the base's SetUp, so it has to be asked
        // for here before going on.
        ASSERT_FALSE(HasFatalFailure());
        // The backend is chosen before Init, which creates the first context with it. The view is
        // then opened and drawn once before the texture manager is made.
        MoGLPlatform::UseBackend(MoGLBackend::Egl);
        ASSERT_TRUE(MoGLViewManager::Init(&mainView, [] { return false; }, [] {}, [](int, int) {}, [] {}));
        gGLViewManager->OpenView(0);
        gGLViewManager->RenderView(0, false);
        MoGLTextureManager::instance();
        // Commands that the shell sends go to this fixture's dispatcher, the same one the tests
        // call directly for Undo and Redo.
        gxDispatchCommandsTo([this](const UnicodeString& command) {
            dispatcher.dispatchCommand(command);
        });
        mainWindow.form = MoWindowId::particleEditor;
        const std::string source = std::string(std::getenv("MOTILOOM_TEST_DATA")) + "/effects/fire.moee";
        // The effect is copied into the test's own folder, so nothing a test does to it reaches
        // the shared data.
        std::filesystem::copy(source, folder.file("hero/effects/fire.moee"));
        ASSERT_TRUE(moReadFixture([&] {
            effect = MoEffectFile::createFromFile(folder.path("hero/effects/fire.moee"), MoDocumentIoOptions(false),
                                                  project);
            return effect != nullptr;
        }));
        ASSERT_NE(effect->undoBuffer(), nullptr);
        // Starts the document as saved, so that a later isModified tells what the editor did.
        effect->undoBuffer()->markSaved();
        // The window at its designed size (the first opening's 400 x 600
        // leaves the preview no room).
        TParticleEditor::ParticleEditor_GetSettings(&savedSettings);
        // These settings are static and outlive the editor, so every test sets the same size
        // before opening and TearDown puts the saved ones back.
        MoEffectEditorWindowSettings settings;
        settings.size = MoRectOf<int>(0, 0, 1186, 787);
        settings.isFullScreen = false;
        TParticleEditor::ParticleEditor_SetSettings(&settings);
        editor = new TParticleEditor(nullptr, nullptr);
        counter = std::make_unique<MoInstalledBeepCounter>();
    }
    // Undoes SetUp and has to cope with one that stopped halfway, hence the checks of the editor
    // and the view manager. The editor is closed and deleted while the effect still exists, since
    // closing may mark the document. The settings are restored after closing, because closing
    // stores the window's placement in them.
    void TearDown() override {
        counter.reset();
        if (editor && editor->isOpen()) editor->Close();
        delete editor;
        TParticleEditor::ParticleEditor_SetSettings(&savedSettings);
        delete effect;
        if (gGLViewManager) {
            gGLViewManager->RenderView(0, true);
            gGLViewManager->Destroy();
        }
        MoGLTextureManager::destroy();
        HeroShellScene::TearDown();
    }

    MoEffectModel* model() const { return effect->effectData; }
    MoEffectNode* rootNode() const { return model()->getRoot(); }
    // The node list is brought up to date on each call, since tests add and delete nodes directly.
    // The first node with the name is returned, or null when there is none, which tests use to
    // show that a node has gone.
    MoEffectNode* named(const UnicodeString& name) const {
        model()->updateNodeList();
        for (MoEffectNode* node : model()->getNodeList())
            if (node->name == name) return node;
        return nullptr;
    }
    void open() {
        editor->Open(effect);
        editor->Show();
        MoUiTest::ProcessEvents();
    }
    void close() {
        editor->Close();
        MoUiTest::ProcessEvents();
    }
    // Makes the node current as a click on its item does.
    void select(MoEffectNode* node) {
        // The item is found by its text, so the names in the tree have to differ. The last check
        // makes sure that the click handler really took this node; a failure in here ends the
        // helper and not the test.
        ASSERT_TRUE(editor->setSelectItem(editor->nodeToItemText(node))) << node->name.ToUtf8();
        editor->TreeView1Click(nullptr);
        ASSERT_EQ(editor->currentNode, node);
    }
    // Lists the items depth first, a parent before its children, collapsed or not, so one
    // comparison covers names, order and count. Nesting is not shown in the result.
    std::vector<UnicodeString> items() const {
        std::vector<UnicodeString> texts;
        std::function<void(TTreeViewItem*)> walk = [&](TTreeViewItem* item) {
            texts.push_back(item->Text());
            for (int i = 0; i < item->Count(); ++i) walk(item->Items(i));
        };
        for (int i = 0; i < editor->TreeView1->Count(); ++i) walk(editor->TreeView1->Items(i));
        return texts;
    }
    // Looks for the exact text, including an "[X]" mark if there is one. The pointer is good until
    // the tree is built again.
    TTreeViewItem* item(const UnicodeString& text) const {
        for (const auto& [treeItem, node] : editor->itemNodeMap)
            if (treeItem->Text() == text) return treeItem;
        return nullptr;
    }
    // The row whose caption reads the text.
    EffectEditorAttributeRowObject* row(const UnicodeString& caption) {
        // Rows exist for the current emitter's panel and are replaced with it, so the pointer must
        // be fetched again after an Undo. A row may lack a label, hence the check before its text
        // is read.
        for (EffectEditorAttributeRowObject& r : editor->attributeRows)
            if (r.label && r.label->Text() == caption) return &r;
        return nullptr;
    }
    std::vector<UnicodeString> asked() const {
        std::vector<UnicodeString> ids;
        for (const MoMessageRequest& request : presenter.requests()) ids.push_back(request.textId);
        return ids;
    }
    // One pass of slot 1, then its picture as a bitmap.
    bool drawFrames(int count, TBitmap& shown) {
        // The short sleep lets time pass between two draws, as the preview advances by elapsed
        // time and would otherwise show nearly the same frame.
        for (int i = 0; i < count; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            gGLViewManager->RenderView(1, false);
        }
        // The slot's context is used directly below, outside RenderView, so the lock is held until
        // the function returns.
        MoGLContextLock lock;
        OpenGLContext& slot = gGLViewManager->Slot(1);
        const int width = slot.width, height = slot.height;
        // Activate is reached just when the slot has a size. The failure text gives the size and
        // whether the context was made, which tells the two causes apart.
        if (width <= 0 || height <= 0 || !slot.Activate()) {
            ADD_FAILURE() << "slot 1: " << width << " x " << height << ", made " << slot.subCreated;
            return false;
        }
        std::vector<std::uint8_t> pixels(std::size_t(width) * height * 4);
        glFinish();
        // Rows are packed without padding, as the index computed below assumes.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        slot.Deactivate();
        shown.SetSize(width, height);
        TBitmapData data;
        if (!shown.Map(TMapAccess::Write, data)) return false;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                // GL delivers the bottom row first and the bitmap starts at the top, so y = 0
                // reads row height - 1.
                const std::uint8_t* p = &pixels[(std::size_t(height - 1 - y) * width + x) * 4];
                // The bytes come as red, green, blue, alpha and are packed as alpha, red, green,
                // blue. Bytes 16, 32, 48 become 0xFF102030: the alpha read is replaced by full
                // opacity, so the saved picture does not show through.
                data.SetPixel(x, y, 0xFF000000u | TAlphaColor(p[0]) << 16 | TAlphaColor(p[1]) << 8 | p[2]);
            }
        shown.Unmap(data);
        return true;
    }

    MoGLOffscreenHost mainView{64, 64};
    MoCommandDispatcher dispatcher;
    // Every question is answered with OK and each request is kept, so no dialog waits for a user
    // and tests can look at what was asked.
    MoRecordingMessagePresenter presenter{MoQueryResult::OK};
    std::unique_ptr<MoInstalledBeepCounter> counter;
    MoEffectFile* effect = nullptr;
    TParticleEditor* editor = nullptr;
    MoEffectEditorWindowSettings savedSettings;
};

TEST_F(ParticleEditorWindow, OpensOnTheEffectDrawsItsPreviewAndUndoesItsOwnEdits) {
    open();
    EXPECT_EQ(editor->Caption(), u"fire.moee - Effect Editor");
    EXPECT_EQ(items(), (std::vector<UnicodeString>{u"root", u"Fire[Emitter]", u"Particle_1[Particle]",
                                                   u"Spark[Emitter]", u"Particle_2[Particle]", u"Smoke[Emitter]",
                                                   u"Particle_3[Particle]"}));
    EXPECT_EQ(editor->currentNode, named(u"Fire")) << "the first top-level emitter";
    EXPECT_EQ(editor->elementExpanders.size(), 17u);
    EXPECT_TRUE(editor->ExpandImage->Visible());
    ASSERT_NE(editor->previewRenderer(), nullptr);
    EXPECT_EQ(editor->previewRenderer()->getVersion(), 2);
    EXPECT_TRUE(editor->previewRenderer()->isplay());

    // 30 frames of the preview with its overlay, shown in the image for the grab.
    TBitmap shown;
    // Fatal, because the bitmap is mapped and read right after and would have no picture in it.
    ASSERT_TRUE(drawFrames(30, shown));
    std::set<TAlphaColor> colours;
    TBitmapData data;
    ASSERT_TRUE(shown.Map(TMapAccess::Read, data));
    // Every third pixel in both directions is enough to count colours and reads about a ninth of
    // the picture.
    for (int y = 0; y < shown.Height(); y += 3)
        for (int x = 0; x < shown.Width(); x += 3) colours.insert(data.GetPixel(x, y));
    shown.Unmap(data);
    EXPECT_GT(colours.size(), 5u) << "background, grid, overlay and particles";
    editor->GLDrawer->SetBitmap(&shown);
    MoUiTest::ProcessEvents(30);
    EXPECT_TRUE(MoUiTest::GrabToPng(editor, gxArtifactPath(u"forms/ParticleEditor.png")));

    // An edit through the element panel, then the program's Undo while the
    // editor is the active window.
    EffectEditorAttributeRowObject* priority = row(u"Draw Priority");
    ASSERT_NE(priority, nullptr);
    // Setting the value counts as an edit: it writes through row->value into the document, adds
    // one undo record and puts the star into the caption.
    priority->spinBox->SetValue(100);
    EXPECT_EQ(*static_cast<int*>(priority->value), 100);
    EXPECT_EQ(editor->undoCount(), 1);
    EXPECT_EQ(editor->Caption(), u"* fire.moee - Effect Editor");
    dispatcher.dispatchCommand(u"Undo");
    // The row fetched above may be gone, as Undo builds the panel anew, so the value is read
    // through the current behavior. 64 is the priority the file was loaded with.
    EXPECT_EQ(*static_cast<int*>(editor->currentBehavior->getBasicElement()->attributeTable()[0].field), 64);
    EXPECT_EQ(editor->Caption(), u"fire.moee - Effect Editor");
    dispatcher.dispatchCommand(u"Redo");
    EXPECT_EQ(*static_cast<int*>(editor->currentBehavior->getBasicElement()->attributeTable()[0].field), 100);
    close();
    // The last step was Redo, so the content differs from the saved one when the window closes.
    EXPECT_TRUE(effect->isModified());
}

TEST_F(ParticleEditorWindow, TheTreeNamesNewNodesAndKeepsItsLimits) {
    while (rootNode()->firstChild) rootNode()->firstChild->del();
    // The tree is emptied before opening, so the editor finds no top-level emitter to make
    // current.
    open();
    EXPECT_EQ(items(), std::vector<UnicodeString>{u"root"});
    EXPECT_TRUE(item(u"root")->IsChecked());
    EXPECT_EQ(editor->currentNode, nullptr);
    select(rootNode());
    for (int i = 0; i < 3; ++i) {
        // The root has to be selected again each time, because the emitter just added has become
        // current and an emitter takes no emitter below it.
        select(rootNode());
        editor->addEmitter();
    }
    EXPECT_EQ(items(), (std::vector<UnicodeString>{u"root", u"Emitter_1[Emitter]", u"Particle_1[Particle]",
                                                   u"Emitter_2[Emitter]", u"Particle_2[Particle]",
                                                   u"Emitter_3[Emitter]", u"Particle_3[Particle]"}));
    EXPECT_EQ(editor->currentNode, named(u"Emitter_3")) << "the new emitter becomes current";
    select(named(u"Emitter_1"));
    editor->deleteCurrentNode();
    // After a deletion nothing is current, so the next addEmitter needs a selection first.
    EXPECT_EQ(editor->currentNode, nullptr);
    select(rootNode());
    editor->addEmitter();
    // Numbers 2 and 3 are in use and 1 was freed by the deletion, so the new emitter gets 1 and
    // not 4.
    EXPECT_NE(named(u"Emitter_1"), nullptr) << "the smallest free number again";

    // Delete on a particle and Add Emitter on an emitter beep and change nothing.
    const int before = counter->beeps;
    select(named(u"Particle_2"));
    editor->deleteCurrentNode();
    EXPECT_EQ(counter->beeps, before + 1);
    EXPECT_EQ(editor->currentBehavior, nullptr) << "the panel is empty after the refusal";
    select(named(u"Emitter_2"));
    editor->addEmitter();
    EXPECT_EQ(counter->beeps, before + 2);
    // Emitters 2, 3 and the second Emitter_1 are there; the two refusals changed nothing.
    EXPECT_EQ(TParticleEditor::childCount(rootNode()), 3);

    // The 10th emitter below the root is taken, an 11th refused by name.
    while (TParticleEditor::childCount(rootNode()) < 10) {
        select(rootNode());
        editor->addEmitter();
    }
    select(rootNode());
    editor->addEmitter();
    EXPECT_EQ(TParticleEditor::childCount(rootNode()), 10);
    ASSERT_FALSE(presenter.requests().empty());
    // This refusal is a message and not a beep. The text is the one paste uses too, and its first
    // argument names the parent that is full.
    EXPECT_EQ(presenter.requests().back().textId, u"Message_InfoEffectEditorPasteRestriction");
    ASSERT_FALSE(presenter.requests().back().arguments.empty());
    EXPECT_EQ(presenter.requests().back().arguments[0], rootNode()->name);
    close();
}

TEST_F(ParticleEditorWindow, ATreeBeyondTheLimitsIsMarkedAndLeftAsItIs) {
    while (rootNode()->firstChild) rootNode()->firstChild->del();
    // The namer itself knows no limit of ten, which belongs to the editor's own commands, so a
    // tree that is too large can be made this way.
    for (int i = 0; i < 12; ++i) MoEffectNodeNamer::createEmitterNode(rootNode());
    ASSERT_EQ(TParticleEditor::childCount(rootNode()), 12);
    open();
    TTreeViewItem* eleventh = nullptr;
    for (const auto& [treeItem, node] : editor->itemNodeMap)
        if (node->parent == rootNode() && treeItem->Text().StartsWith(u"[X]")) {
            // Each child of the root marked "[X]" must have the orange style as well, so text and
            // colour cannot drift apart.
            EXPECT_EQ(treeItem->StyleLookup(), u"TreeViewItem1Style_Orange");
            if (treeItem->Text() == u"[X]" + editor->nodeToItemText(node) && !eleventh) eleventh = treeItem;
        }
    ASSERT_NE(eleventh, nullptr);
    EXPECT_EQ(eleventh->Text(), u"[X]Emitter_11[Emitter]");
    // The tenth emitter is the last one within the limit and keeps its usual text and style.
    EXPECT_EQ(item(u"Emitter_10[Emitter]")->StyleLookup(), u"TreeViewItem1Style_White");
    EXPECT_TRUE(editor->WarningLabel->Visible());
    // An undo restore keeps all twelve.
    select(named(u"Emitter_1"));
    editor->RenameObjectByTree(u"Ash");
    // Undo deletes the nodes and creates them again from the snapshot. Had it gone through the
    // checks that Add and Paste use, the last two emitters would be lost.
    dispatcher.dispatchCommand(u"EffectEditorUndo");
    EXPECT_EQ(TParticleEditor::childCount(rootNode()), 12);
    EXPECT_NE(named(u"Emitter_1"), nullptr);
    EXPECT_NE(item(u"[X]Emitter_12[Emitter]"), nullptr);
    EXPECT_TRUE(asked().empty()) << "a restore meets no tree limit";
    close();
}

TEST_F(ParticleEditorWindow, TheClipboardNamesCopiesAndRefusesWhatItCannotPaste) {
    open();
    select(named(u"Fire"));
    editor->CopyObjectFromTree();
    select(rootNode());
    editor->PasteObjectFromTree();
    MoEffectNode* copy = named(u"Fire_1");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->parent, rootNode());
    // The copy of Fire gets the suffix _1. Its particle is named Particle_1, and 1, 2 and 3 are
    // taken, so it becomes Particle_4.
    EXPECT_EQ(static_cast<MoEffectNode*>(copy->firstChild)->name, u"Particle_4") << "the next free after Particle_1";
    ASSERT_NE(named(u"Spark_1"), nullptr) << "with its sub-emitter";
    // The copied sub-emitter must hang below the copied particle and not below the original one.
    EXPECT_EQ(named(u"Spark_1")->parent, copy->firstChild);
    EXPECT_EQ(named(u"Fire_1")->getBehavior()->CellName, u"c");
    EXPECT_EQ(editor->currentNode, copy);

    select(named(u"Smoke"));
    editor->RenameObjectByTree(u"Emitter_09");
    editor->CopyObjectFromTree();
    select(rootNode());
    editor->PasteObjectFromTree();
    // A name that ends in a number is counted on and not given a suffix: 09 becomes 10, by value
    // and not by digits.
    EXPECT_NE(named(u"Emitter_10"), nullptr);

    const int before = counter->beeps;
    select(named(u"Fire"));
    // The clipboard holds an emitter and the current node is an emitter too, so there is no place
    // for it.
    editor->PasteObjectFromTree();
    EXPECT_EQ(counter->beeps, before + 1) << "paste onto an emitter";
    editor->copyDataClear();
    select(rootNode());
    editor->PasteObjectFromTree();
    // With the clipboard cleared even the root, which does take emitters, refuses.
    EXPECT_EQ(counter->beeps, before + 2) << "paste after a project switch";
    close();
}

TEST_F(ParticleEditorWindow, TheHistoryRecordsEachChangedEditOnce) {
    open();
    // The node is found by its name each time, since the Undo calls in between replace the node
    // objects.
    auto rename = [&](const char16_t* from, const char16_t* to) {
        select(named(from));
        editor->RenameObjectByTree(to);
    };
    rename(u"Smoke", u"A");
    rename(u"A", u"B");
    rename(u"B", u"C");
    editor->Undo();
    editor->Undo();
    rename(u"A", u"D");
    // Three renames make three records and two Undo calls leave the cursor at 1. The rename to D
    // drops the two records that could be redone and adds its own, so both count and cursor are 2.
    EXPECT_EQ(editor->undoCount(), 2);
    EXPECT_EQ(editor->undoCursor, 2);
    EXPECT_FALSE(gGxGuiShell->IsCommandEnabled(u"EffectEditorRedo"));
    rename(u"D", u"D");
    EXPECT_EQ(editor->undoCount(), 2) << "an edit that changes nothing";

    // A refused paste leaves its before snapshot to the next edit, which a
    // particle added in between (never recorded by itself) shows.
    select(named(u"Fire"));
    editor->CopyObjectFromTree();
    editor->PasteObjectFromTree();   // onto an emitter: refused
    // The particle is added behind the editor's back, so no record tells of it. The name is D at
    // this point, and the first lookup covers a name that was not changed.
    MoEffectNodeNamer::createParticleNode(named(u"Smoke") ? named(u"Smoke") : named(u"D"));
    rename(u"D", u"E");
    editor->Undo();
    EXPECT_NE(named(u"D"), nullptr);
    // The record of the rename to E starts at the snapshot left by the refused paste, taken before
    // the extra particle existed. Undoing it therefore removes that particle as well and leaves
    // one child.
    EXPECT_EQ(TParticleEditor::childCount(named(u"D")), 1) << "undone to the state at the refused paste";

    // Edit A, a refused paste, Undo, edit E: Undo gives the state before E.
    rename(u"D", u"A");
    select(named(u"Fire"));
    editor->PasteObjectFromTree();   // refused again
    editor->Undo();
    // Undo has to discard the snapshot that the refused paste left. It was taken while the name
    // was A; used as the start of the next edit, it would bring A back when that edit is undone.
    ASSERT_NE(named(u"D"), nullptr);
    rename(u"Fire", u"E");
    editor->Undo();
    EXPECT_NE(named(u"Fire"), nullptr);
    EXPECT_NE(named(u"D"), nullptr) << "not the state before A";
    close();
}

TEST_F(ParticleEditorWindow, UndoReCreatesEveryNodeWithItsVisibility) {
    open();
    MoEffectNodeNamer::createParticleNode(named(u"Fire"));   // a particle beside Particle_1
    // The name is copied because the node is deleted below, while the expected list after Undo
    // needs it.
    const UnicodeString extra = static_cast<MoEffectNode*>(named(u"Fire")->lastChild)->name;
    // Set on the node itself, so it is not an edit of its own. The snapshot taken for the deletion
    // has to carry it.
    named(u"Smoke")->visible = false;
    select(named(u"Fire"));
    editor->deleteCurrentNode();
    // Spark hangs below Fire's particle and goes with it, so Undo has a nested tree to build again
    // and not a single node.
    EXPECT_EQ(named(u"Spark"), nullptr);
    editor->Undo();
    ASSERT_NE(named(u"Fire"), nullptr);
    EXPECT_EQ(items(), (std::vector<UnicodeString>{u"root", u"Fire[Emitter]", u"Particle_1[Particle]",
                                                   u"Spark[Emitter]", u"Particle_2[Particle]",
                                                   extra + u"[Particle]", u"Smoke[Emitter]",
                                                   u"Particle_3[Particle]"}));
    EXPECT_FALSE(named(u"Smoke")->visible);
    // The sub-emitter's reference to its cell has to survive the trip through the snapshot too.
    EXPECT_EQ(named(u"Spark")->getBehavior()->CellName, u"a");
    editor->Redo();
    EXPECT_EQ(named(u"Fire"), nullptr);
    // Redo re-creates the remaining nodes from the later snapshot, which must hold the visibility
    // as well.
    EXPECT_FALSE(named(u"Smoke")->visible);
    close();
    EXPECT_TRUE(effect->isModified());
}

TEST_F(ParticleEditorWindow, TheCaptionFollowsTheContentNotTheCursor) {
    open();
    editor->PopFPS->SetItemIndex(1);
    EXPECT_EQ(model()->fps, 60);
    // The frame rate is not part of the undo history, yet it is part of the document. The star
    // therefore cannot depend on the undo cursor, and choosing the first entry again takes it
    // away.
    EXPECT_EQ(editor->undoCount(), 0);
    EXPECT_EQ(editor->Caption(), u"* fire.moee - Effect Editor");
    editor->PopFPS->SetItemIndex(0);
    EXPECT_EQ(editor->Caption(), u"fire.moee - Effect Editor");
    // Only a visibility changed: the document is marked on close.
    item(u"Smoke[Emitter]")->SetIsChecked(false);
    EXPECT_FALSE(named(u"Smoke")->visible);
    // A visibility adds no undo record, so closing has to compare with visibility to notice it.
    EXPECT_EQ(editor->undoCount(), 0);
    close();
    EXPECT_TRUE(effect->isModified());
}

TEST_F(ParticleEditorWindow, ClosingUneditedMarksNothingAndTheGridSizeGoesToTheProject) {
    // SetMenuItemCommandEnabled returns the state it replaces, so the calls with false below both
    // set and read it. The state found here is kept and put back at the end of this part.
    const bool menus = gGxGuiShell->SetMenuItemCommandEnabled(false);
    // A clean project, so that a mark found after closing comes from the editor.
    project->setDirty(false);
    open();
    EXPECT_FALSE(gGxGuiShell->SetMenuItemCommandEnabled(false)) << "menu commands off while open";
    close();
    EXPECT_FALSE(effect->isModified());
    EXPECT_FALSE(project->isModified());
    EXPECT_FALSE(gGxGuiShell->SetMenuItemCommandEnabled(menus)) << "the state before opening is back";

    open();
    editor->GridSizeNumberBox->SelectAll();
    editor->GridSizeNumberBox->InsertText(u"2000");
    // The typed 2000 is cut to the upper limit of 1024 at once, without leaving the box.
    EXPECT_EQ(editor->GridSizeNumberBox->Text(), u"1024");
    EXPECT_EQ(TParticleEditor::previewGridSize.load(), 1024);
    
    close();
    EXPECT_FALSE(effect->isModified());
    // The grid size is a setting of the project, so closing marks the project and leaves the
    // effect unmarked.
    EXPECT_TRUE(project->isModified());
    EXPECT_EQ(project->settings_.effectSettings.gridSize, 1024);

    // Closed maximised, the editor opens maximised again; the remembered
    // placement is the last normal one.
    MoEffectEditorWindowSettings normal;
    // Read after a normal close, so this is the placement that the maximised close below must not
    // overwrite.
    TParticleEditor::ParticleEditor_GetSettings(&normal);
    EXPECT_FALSE(normal.isFullScreen);
    open();
    MoSetFormMaximized(editor, true);
    MoUiTest::ProcessEvents();
    close();
    MoEffectEditorWindowSettings remembered;
    TParticleEditor::ParticleEditor_GetSettings(&remembered);
    EXPECT_TRUE(remembered.isFullScreen);
    // Closing while maximised stores the flag but not the maximised bounds; otherwise there would
    // be no normal size to return to.
    EXPECT_EQ(remembered.size, normal.size);
    open();
    EXPECT_TRUE(MoIsFormMaximized(editor));
    close();
}

// Opened as the main window opens it (modally, made the active window as
// the window manager does) and closed by Escape, by its close box and by
// Escape again: every opening shows the window and takes a click.
TEST_F(ParticleEditorWindow, ShowsAndTakesInputAtEveryOpening) {
    // Escape comes twice, once before and once after the close box, so both ways of closing are
    // followed by another opening.
    const std::pair<const char*, std::function<void()>> closings[] = {
        {"Escape", [this] { MoUiTest::KeyPress(editor, vkEscape); }},
        {"the close box", [this] { editor->Close(); }},
        {"Escape again", [this] { MoUiTest::KeyPress(editor, vkEscape); }},
    };
    for (const auto& [what, closeIt] : closings) {
        editor->Open(effect);
        // The check box is read before the click, so the test needs no knowledge of its state and
        // each round simply expects it to flip.
        const bool looped = editor->chkLoop->IsChecked();
        bool shown = false, clicked = false;
        // MoShowModal does not return until the window closes, so the input has to be queued
        // beforehand and runs inside the modal loop. Without the closing call at its end the test
        // would hang. closeIt is copied into the lambda by name, as a structured binding cannot be
        // captured by reference in every language version.
        MoUiTest::Later([&, closeIt = closeIt] {
            shown = editor->Visible() && MoUiTest::ActivateWindow(editor);
            MoUiTest::Click(editor->chkLoop);
            clicked = editor->chkLoop->IsChecked() != looped;
            closeIt();
        });
        MoShowModal(editor);
        EXPECT_TRUE(shown) << "opened before closing by " << what;
        EXPECT_TRUE(clicked) << "opened before closing by " << what;
        EXPECT_FALSE(editor->Visible()) << "closed by " << what;
        EXPECT_FALSE(editor->isOpen()) << "closed by " << what;
    }
}

TEST_F(ParticleEditorWindow, TheValueControlsKeepRangesInOrderAndRecordADragOnce) {
    open();
    ASSERT_TRUE(editor->ExpandAttributeList->Count() > 0);
    // Raising a range's value past its subvalue pushes it.
    EffectEditorAttributeRowObject* speed = row(u"Initial Speed");
    ASSERT_NE(speed, nullptr);
    // The new value 9 lies above the right-hand value, which is raised to 9 so that the range
    // never runs backwards. The right box and the slider's second thumb have to follow the stored
    // value.
    speed->spinBox->SetValue(9);
    auto* range = static_cast<MoEffectRangeValue<float>*>(speed->value);
    EXPECT_FLOAT_EQ(range->value, 9);
    EXPECT_FLOAT_EQ(range->subvalue, 9);
    EXPECT_FLOAT_EQ(speed->subSpinBox->Value(), 9);
    EXPECT_FLOAT_EQ(speed->rangeSlider->secondValue, 9);

    // One slider drag is one undo record; thumbs push each other.
    const int records = editor->undoCount();
    EffectRangeSlider* slider = speed->rangeSlider;
    // Both thumbs are put on the same value, which makes the choice of the thumb to drag
    // ambiguous.
    slider->firstValue = slider->secondValue = 100;
    MoUiTest::ProcessEvents(10);
    // The thumb's centre travels over the width less 4 pixels at each end. With a width of 108 and
    // a range of 0 to 200 the scale is 0.5 and the value 100 lies at 54.
    const float scale = (slider->Width() - 8) / (slider->maximum - slider->minimum);
    const TPointF thumb(scale * (100 - slider->minimum) + 4, 4);
    // The pointer's events as the control receives them (the row lies below
    // the panel's visible part).
    slider->MouseMove({}, thumb.X, thumb.Y);
    EXPECT_TRUE(slider->secondHover) << "equal thumbs: the second is grabbed";
    // The press takes the thumb found by the move before it, so the move must come first.
    slider->MouseDown(mbLeft, {}, thumb.X, thumb.Y);
    slider->MouseMove({}, thumb.X - 40, 4);
    slider->MouseMove({}, thumb.X - 80, 4);
    slider->MouseUp(mbLeft, {}, thumb.X - 80, 4);
    EXPECT_LT(slider->secondValue, 100);
    EXPECT_FLOAT_EQ(slider->firstValue, slider->secondValue) << "the second pulls the first along";
    EXPECT_FLOAT_EQ(range->value, slider->firstValue);
    // Two moves between press and release changed the value twice, but they belong to one record.
    EXPECT_EQ(editor->undoCount(), records + 1);

    // Unchecking Basic checks it again; selecting an element hides the others.
    editor->ExpandAttributeList->ListItems(0)->SetIsChecked(false);
    // Basic holds the values every emitter needs, so its check mark cannot be taken away.
    EXPECT_TRUE(editor->ExpandAttributeList->ListItems(0)->IsChecked());
    EXPECT_TRUE(editor->currentBehavior->elements[0]->enabled);
    editor->ExpandAttributeList->SetItemIndex(2);
    // The handler is called as well, because it is what shows one expander and hides the rest.
    editor->ExpandAttributeListItemClick(editor->ExpandAttributeList, editor->ExpandAttributeList->ListItems(2));
    int shown = 0;
    for (TExpander* expander : editor->elementExpanders) shown += expander->Visible() ? 1 : 0;
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(editor->elementExpanders[2]->Visible());

    // Typed text: "12-" commits 0, the arrows never step the value.
    EffectEditorAttributeRowObject* particles = row(u"Particles");
    ASSERT_NE(particles, nullptr);
    MoCustomSpinbox* box = particles->spinBox;
    // A typed character arrives with key 0 and a control key with character 0, so each call below
    // sets just one of the two.
    auto press = [box](Word key, char16_t character) { box->KeyDown(key, character, {}); };
    box->SetTextInternal(u"");
    press(0, u'-');
    EXPECT_EQ(box->Text(), u"-") << "a minus into an empty box";
    EXPECT_EQ(box->CaretPosition(), 1);
    box->SetTextInternal(u"12");
    press(0, u'-');
    EXPECT_EQ(box->Text(), u"12-");
    // "12-" may stand while typing but is no number, and Return turns it into 0 in the box and in
    // the document.
    press(vkReturn, 0);
    EXPECT_EQ(box->Value(), 0);
    EXPECT_EQ(*static_cast<int*>(particles->value), 0);
    press(vkUp, 0);
    EXPECT_EQ(box->Value(), 0) << "the arrows never step the value";
    close();
}

// A slider drag whose pointer a modal run or a pop-up takes ends there, as
// its release would: one undo record, and the editor records its own edits
// again at once, not at the next release on a slider.
TEST_F(ParticleEditorWindow, ASliderDragCutOffEndsItsUndoRecord) {
    open();
    EffectEditorAttributeRowObject* speed = row(u"Initial Speed");
    EffectEditorAttributeRowObject* particles = row(u"Particles");
    // A plain value has a single slider and a range has a range slider, so the two rows cover both
    // controls.
    ASSERT_TRUE(speed && speed->rangeSlider && particles && particles->slider);
    // Where a thumb at the value lies.
    auto thumb = [](TControl* slider, float minimum, float maximum, float value) {
        // The same mapping as the sliders use: 4 pixels of margin at both ends and the value
        // scaled to the width between them.
        return TPointF((slider->Width() - 8) / (maximum - minimum) * (value - minimum) + 4, 4);
    };
    MoCustomSlider* single = particles->slider;
    EffectRangeSlider* range = speed->rangeSlider;
    struct Case {
        const char* what;
        TControl* slider;
        std::function<TPointF()> thumb;
    } cases[] = {
        {"the slider", single, [&] { return thumb(single, single->minimum, single->maximum, single->value); }},
        {"the range slider", range,
         [&] { return thumb(range, range->minimum, range->maximum, range->secondValue); }},
    };
    for (const Case& c : cases)
        for (const MoUiTest::PointerTaker taker : MoUiTest::PointerTakers) {
            SCOPED_TRACE(std::string(c.what) + ", " + MoUiTest::Name(taker));
            MoScrollIntoView(c.slider);
            MoUiTest::ProcessEvents(10);
            const int records = editor->undoCount();
            // The position is worked out anew, since the drag of the round before moved the value.
            const TPointF at = c.thumb();
            MoUiTest::MouseMove(c.slider, at);
            MoUiTest::MouseDown(c.slider, at);
            // While a drag is open, recording of other edits is switched off; this flag is how
            // that shows.
            ASSERT_FALSE(editor->isUndoEnabled) << "the press opened its record";
            // The pointer moves 20 pixels towards the farther end, so there is room for a real
            // change wherever the thumb stands.
            MoUiTest::MouseMove(c.slider, TPointF(at.X + (at.X > c.slider->Width() / 2 ? -20 : 20), at.Y));
            // No release follows. Losing the pointer has to close the record and switch recording
            // on again by itself.
            MoUiTest::TakePointer(taker);
            EXPECT_TRUE(editor->isUndoEnabled);
            EXPECT_EQ(editor->undoCount(), records + 1);
        }
    close();
}

// A press that grabs no thumb (off the thumb, or another button on it) is
// no drag and opens no step: held, it keeps no edit of the editor from
// being a step of its own, and its release adds no record. A slider that
// goes in the middle of a drag ends the drag's step with it.
TEST_F(ParticleEditorWindow, OnlyADragOfAThumbIsAnUndoStep) {
    open();
    // Where a thumb at the value lies.
    auto thumb = [](TControl* slider, float minimum, float maximum, float value) {
        return TPointF((slider->Width() - 8) / (maximum - minimum) * (value - minimum) + 4, 4);
    };
    // The rows again after each Undo, which builds the panel anew.
    auto single = [&] { return row(u"Particles")->slider; };
    // These return the control of the moment. A pointer kept across the Undo at the end of a case
    // would belong to a panel that is gone.
    auto range = [&] { return row(u"Initial Speed")->rangeSlider; };
    auto count = [&] { return *static_cast<int*>(row(u"Particles")->value); };
    struct Case {
        const char* what;
        std::function<TControl*()> slider;
        std::function<TPointF()> at;
        TMouseButton button;
    } cases[] = {
        {"the slider, off its thumb", single,
         [&] { return TPointF(single()->value > single()->maximum / 2 ? 10 : single()->Width() - 10, 4); }, mbLeft},
        {"the slider's thumb, the right button", single,
         [&] { return thumb(single(), single()->minimum, single()->maximum, single()->value); }, mbRight},
        {"the range slider, off its thumbs", range,
         [&] { return TPointF(range()->secondValue > range()->maximum / 2 ? 10 : range()->Width() - 10, 4); },
         mbLeft},
        {"the range slider's thumb, the right button", range,
         [&] { return thumb(range(), range()->minimum, range()->maximum, range()->secondValue); }, mbRight},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TControl* slider = c.slider();
        MoScrollIntoView(slider);
        MoUiTest::ProcessEvents(10);
        const TPointF at = c.at();
        MoUiTest::MouseMove(slider, at);
        MoUiTest::MouseDown(slider, at, c.button);
        // The cursor is compared and not the count. After the Undo of the first case the count
        // stays 1 with the cursor at 0; the next edit replaces the undone record, so the count is
        // still 1 while the cursor goes to 1.
        const int records = editor->undoCursor;
        const int before = count();
        // Made while the button is still down. Had the press opened a drag's record, this change
        // would be swallowed by it.
        row(u"Particles")->spinBox->SetValue(before + 7);
        ASSERT_EQ(count(), before + 7);
        EXPECT_EQ(editor->undoCursor, records + 1) << "the edit made while the press is held is its own step";
        MoUiTest::MouseUp(slider, at, c.button);
        EXPECT_EQ(editor->undoCursor, records + 1) << "the release records nothing";
        editor->Undo();
        // If the release had added a record, this one Undo would take back that record and leave
        // the edit in place.
        EXPECT_EQ(count(), before) << "one Undo takes the edit back";
    }

    // Torn down in the middle of a drag: the editor records its edits again.
    EffectEditorAttributeRowObject* particles = row(u"Particles");
    // A slider made for this test, so that it can be deleted without leaving the panel a dangling
    // pointer. It shares the parent of the real one, and x = 4 is where the thumb lies at the
    // minimum.
    auto* doomed = new MoCustomSlider(editor);
    doomed->SetParent(particles->slider->Parent());
    doomed->SetBounds(0, 0, 100, 8);
    doomed->maximum = 10;
    doomed->MouseMove({}, 4, 4);
    doomed->MouseDown(mbLeft, {}, 4, 4);
    ASSERT_TRUE(doomed->dragging);
    // Destroying the control is the third way a drag can end without a release. If it left the
    // step open, the edit below would not be recorded.
    delete doomed;
    const int records = editor->undoCursor;
    particles->spinBox->SetValue(count() + 1);
    EXPECT_EQ(editor->undoCursor, records + 1);
    close();
}

TEST_F(ParticleEditorWindow, ThePreviewControls) {
    open();
    bool handled = false;
    // 120 is one notch of the wheel. Ten notches up are more than the zoom needs to reach its
    // upper stop of 3, and twenty down more than enough for the lower one of 0.2.
    for (int i = 0; i < 10; ++i) editor->GLDrawerMouseWheel(editor->GLDrawer, {}, 120, handled);
    EXPECT_FLOAT_EQ(editor->previewZoom.load(), 3.0f);
    for (int i = 0; i < 20; ++i) editor->GLDrawerMouseWheel(editor->GLDrawer, {}, -120, handled);
    EXPECT_FLOAT_EQ(editor->previewZoom.load(), 0.2f);

    editor->btnStopClick(nullptr);
    const int length = editor->previewRenderer()->getEffectTimeLength();
    char expected[64];
    std::snprintf(expected, sizeof expected, "Frame : 0003/%04d", length);
    EXPECT_EQ(editor->timeLabelText(3), UnicodeString(expected));
    std::snprintf(expected, sizeof expected, "Frame : 9999/%04d", length);
    // The label has four digits for the frame, so 12000 is shown as 9999 and the text keeps its
    // width.
    EXPECT_EQ(editor->timeLabelText(12000), UnicodeString(expected));

    named(u"Fire")->getBehavior()->findElement(u"InfiniteEmit")->enabled = true;
    // The element was switched on directly in the model, so the renderer has to be built again
    // before it knows that the effect has no end. The label then shows the infinity sign in place
    // of the length.
    editor->reloadProc();
    ASSERT_TRUE(editor->previewRenderer()->isInfinity());
    EXPECT_EQ(editor->timeLabelText(3), u"Frame : 0003/\u221E");
    EXPECT_EQ(editor->Label1->Text(), editor->timeLabelText(editor->previewRenderer()->getFrame()));

    editor->chkSeedLock->SetIsChecked(true);
    std::set<std::int32_t> seeds;
    // A set is ordered, so its first and last entries are the smallest and largest seed of a
    // thousand draws; both must lie within 0 to 30.
    for (int i = 0; i < 1000; ++i) {
        editor->btnRandmakeClick(nullptr);
        seeds.insert(model()->lockRandSeed);
    }
    EXPECT_GE(*seeds.begin(), 0);
    EXPECT_LE(*seeds.rbegin(), 30);

    editor->Version->SetItemIndex(0);
    // The first entry picks renderer version 1, for which the frame slider and the frame label are
    // hidden.
    EXPECT_EQ(editor->previewRenderer()->getVersion(), 1);
    EXPECT_FALSE(editor->ScrollBar1->Visible());
    EXPECT_FALSE(editor->Label1->Visible());
    close();
}

TEST_F(ParticleEditorWindow, TheContextMenuOffersWhatTheCurrentNodeTakes) {
    open();
    // Nine more emitters below Fire's particle: it holds ten children.
    for (int i = 0; i < 9; ++i) MoEffectNodeNamer::createEmitterNode(named(u"Particle_1"));
    // The nodes were created past the editor, which has no items for them until the tree is
    // rebuilt.
    editor->rebuildTree();
    // The root and particles take emitters, so they offer Add and Paste; emitters offer Copy and
    // Delete. Everything but the root can be renamed. Duplicate puts its copy beside the node, so
    // it depends on the parent having room, which is why Spark lacks it while Smoke has it.
    const struct {
        const char16_t* node;
        bool addEmitter, copy, paste, duplicate, deleteObject, rename;
    } cases[] = {
        {u"Root", true, false, true, false, false, false},
        {u"Smoke", false, true, false, true, true, true},
        {u"Particle_3", true, false, true, false, false, true},
        {u"Particle_1", false, false, false, false, false, true},   // ten children
        {u"Spark", false, true, false, false, true, true},          // its parent holds ten
    };
    const char16_t* commands[] = {u"EffectEditorAddEmiter", u"EffectEditorCopy", u"EffectEditorPaste",
                                  u"EffectEditorDuplicate", u"EffectEditorDeleteObject", u"EffectEditorRename"};
    for (const auto& c : cases) {
        SCOPED_TRACE(UnicodeString(c.node).ToUtf8());
        // The table's "Root" is a marker for the root node and is not looked up by name.
        MoEffectNode* node = UnicodeString(c.node) == u"Root" ? rootNode() : named(c.node);
        ASSERT_NE(node, nullptr);
        select(node);
        // The right press is what sets the commands' states for the current node. Its handler is
        // called directly, so no menu opens and waits.
        editor->TreeView1MouseDown(editor->TreeView1, mbRight, {}, 0, 0);
        const bool expected[] = {c.addEmitter, c.copy, c.paste, c.duplicate, c.deleteObject, c.rename};
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(gGxGuiShell->IsCommandEnabled(commands[i]), expected[i]) << UnicodeString(commands[i]).ToUtf8();
    }
    close();
}

TEST_F(ParticleEditorWindow, DuplicateAppendsACopyBelowTheSameParentAndLeavesTheClipboard) {
    open();
    select(named(u"Smoke"));
    // Smoke is put on the clipboard first, so that a Duplicate which went through the clipboard
    // would replace it with Fire.
    editor->CopyObjectFromTree();
    select(named(u"Fire"));
    editor->DuplicateObjectFromTree();
    MoEffectNode* duplicate = named(u"Fire_1");
    ASSERT_NE(duplicate, nullptr);
    EXPECT_EQ(rootNode()->lastChild, duplicate) << "after every existing sibling";
    // Duplicate copies the whole branch, with the sub-emitter below the particle.
    EXPECT_NE(named(u"Spark_1"), nullptr);
    select(rootNode());
    editor->PasteObjectFromTree();
    EXPECT_NE(named(u"Smoke_1"), nullptr) << "Paste still inserts what Copy took";
    while (TParticleEditor::childCount(rootNode()) < 10) MoEffectNodeNamer::createEmitterNode(rootNode());
    editor->rebuildTree();
    select(named(u"Smoke"));
    editor->DuplicateObjectFromTree();
    // The root already had its ten children, so the duplicate is refused with the same message as
    // a paste.
    EXPECT_EQ(TParticleEditor::childCount(rootNode()), 10);
    ASSERT_FALSE(presenter.requests().empty());
    EXPECT_EQ(presenter.requests().back().textId, u"Message_InfoEffectEditorPasteRestriction");
    close();
}

TEST_F(ParticleEditorWindow, TheImageSectionChoosesTheEmittersCellInTheCellSelector) {
    std::unique_ptr<TCellReferenceForm> selector(TCellReferenceForm::CreateInstance(nullptr));
    open();
    select(named(u"Smoke"));
    // Both choices below are measured against this count: the first must leave it, the second add
    // one.
    const int records = editor->undoCount();
    // Closed on the cell it opened with: nothing changes, nothing is recorded.
    MoUiTest::Later([&] { selector->Close(); });
    // This call runs the selector and returns when it has closed, which is why the closing had to
    // be queued before it. The same holds for the second call.
    editor->Image1_dClick(editor->Image1);
    EXPECT_EQ(editor->currentBehavior->CellName, u"b");
    EXPECT_EQ(editor->undoCount(), records);
    // Recording is switched off or held while the selector is up and must be on again, even though
    // nothing was chosen.
    EXPECT_TRUE(editor->isUndoEnabled);

    // The row of cell "a" chosen: the emitter draws it, one record.
    MoUiTest::Later([&] {
        // RowCell returns null past the last row, which ends the loop. The row is found by the
        // cell's name, so its position in the list does not matter.
        for (int row = 0; selector->RowCell(row); ++row)
            if (selector->RowCell(row)->name == u"a") selector->ListBox->SetItemIndex(row);
        selector->Close();
    });
    editor->Image1_dClick(editor->Image1);
    EXPECT_EQ(editor->currentBehavior->CellName, u"a");
    EXPECT_EQ(editor->currentBehavior->CellMapName, u"body.moce");
    // Besides the two names the cell itself has to be resolved, since that is what gets drawn.
    ASSERT_NE(editor->currentBehavior->cell, nullptr);
    EXPECT_EQ(editor->undoCount(), records + 1);
    editor->Undo();
    EXPECT_EQ(named(u"Smoke")->getBehavior()->CellName, u"b");
    close();
}

}  // namespace

namespace {

// Run it under ThreadSanitizer too: the render thread draws slot 1 while
// the window opens, plays, scrubs, edits, undoes and closes.
TEST_F(ParticleEditorWindow, TheRenderThreadDrawsWhileTheEditorChanges) {
    // From here on slot 1 is drawn by another thread while this one works on the editor, so the
    // calls below overlap with drawing at varying points.
    gGLViewManager->BeginThread();
    for (int round = 0; round < 2; ++round) {
        open();
        for (int i = 0; i < 24; ++i) {
            if (i % 6 == 0) editor->btnStopClick(nullptr);
            if (i % 6 == 1) editor->ScrollBar1->SetValue(static_cast<float>(i));
            if (i % 6 == 2) editor->ReversePlayCheckBox->SetIsChecked(!editor->ReversePlayCheckBox->IsChecked());
            if (i % 6 == 3) editor->chkLoop->SetIsChecked(!editor->chkLoop->IsChecked());
            // An emitter is added at i = 4, 10, 16 and 22, and the step after each of them undoes
            // it. The second round repeats this on a newly opened window, with the same model.
            if (i % 6 == 4) {
                select(rootNode());
                editor->addEmitter();
            }
            if (i % 6 == 5) editor->Undo();
            // The reload runs every fourth step and the actions above repeat every sixth, so it
            // meets different ones, such as the stop at 0 and the new emitter at 4.
            if (i % 4 == 0) editor->btnReloadClick(nullptr);
            bool handled = false;
            editor->GLDrawerMouseWheel(editor->GLDrawer, {}, i % 2 ? 120 : -120, handled);
            MoUiTest::ProcessEvents();
            // Leaves the render thread time to draw between two changes; without it the loop could
            // finish with hardly a frame drawn.
            std::this_thread::sleep_for(std::chrono::milliseconds(6));
        }
        close();
    }
    // The thread has ended before the tree is read. Each added emitter was undone, so Fire and
    // Smoke remain.
    gGLViewManager->EndThread();
    EXPECT_EQ(TParticleEditor::childCount(rootNode()), 2);
}

// Every kind of number box of the editor, left by Tab or by a click on the
// tree after typing: the typed value is the document's, as one undo step
// that marks the caption, and Undo gives the old value back. Return before
// Tab commits once.
TEST_F(ParticleEditorWindow, ATypedValueLeftByTabOrAClickIsCommittedOnce) {
    // The colour element on, so that its boxes are shown when selected.
    model()->updateNodeList();
    // Done before opening, so it belongs to the state the editor starts from and is neither an
    // undo step nor a star in the caption.
    for (MoEffectNode* node : model()->getNodeList())
        if (MoEffectBehavior* behavior = node->getBehavior())
            for (MoEffectElementBase* element : behavior->elements)
                if (element->name == u"init_vertexcolor") element->enabled = true;
    open();
    ASSERT_TRUE(MoUiTest::ActivateWindow(editor));
    // The element's index is looked up by name, because the list box and the table below address
    // elements by position.
    int colour = -1;
    for (std::size_t i = 0; i < editor->currentBehavior->elements.size(); ++i)
        if (editor->currentBehavior->elements[i]->name == u"init_vertexcolor") colour = static_cast<int>(i);
    ASSERT_GE(colour, 0);
    // Undo re-creates the nodes: the document's fields are looked up anew.
    auto field = [this](const char16_t* caption) { return row(caption)->value; };
    auto channel = [this] { return static_cast<MoEffectColorRange*>(editor->colorBars.at(0).rangeValue); };
    enum class Leave { Tab, TreeClick, ReturnThenTab };
    // Box and stored value are functions and not pointers, since the Undo at the end of each case
    // replaces the controls and the nodes that the next case uses.
    struct Case {
        const char* what;
        int element;  // the element whose rows are shown
        std::function<MoCustomSpinbox*()> box;
        const char16_t* typed;
        Leave leave;
        std::function<double()> stored;
        double expected;
    };
    const Case cases[] = {
        {"an integer box by Tab", 0, [&] { return row(u"Particles")->spinBox; }, u"50", Leave::Tab,
         [&] { return *static_cast<int*>(field(u"Particles")); }, 50},
        {"a decimal typed with a comma, by a click", 0, [&] { return row(u"Initial Direction")->spinBox; }, u"12,5",
         Leave::TreeClick, [&] { return *static_cast<float*>(field(u"Initial Direction")); }, 12.5},
        {"a range's right box by Tab", 0, [&] { return row(u"Initial Speed")->subSpinBox; }, u"7.25", Leave::Tab,
         [&] { return static_cast<MoEffectRangeValue<float>*>(field(u"Initial Speed"))->subvalue; }, 7.25},
        {"a colour channel by a click", colour, [&] { return editor->colorBars[0].valueSpinBoxes[1]; }, u"99",
         Leave::TreeClick, [&] { return channel()->value.g; }, 99},
        {"the layout scale by Tab", 0, [&] { return editor->layoutScaleXSpinBox; }, u"150", Leave::Tab,
         [&] { return model()->layoutScaleX; }, 150},
        {"Return, then Tab", 0, [&] { return row(u"Particles")->spinBox; }, u"60", Leave::ReturnThenTab,
         [&] { return *static_cast<int*>(field(u"Particles")); }, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        editor->ExpandAttributeList->SetItemIndex(c.element);
        editor->ExpandAttributeListItemClick(editor->ExpandAttributeList, editor->ExpandAttributeList->ListItems(c.element));
        MoUiTest::ProcessEvents();
        // Read before typing, as the value Undo has to bring back.
        const double old = c.stored();
        // The cursor and not the count, which would stay the same when an edit replaces the record
        // undone in the case before.
        const int records = editor->undoCursor;
        MoCustomSpinbox* box = c.box();
        box->SetFocus();
        ASSERT_TRUE(box->IsFocused());
        // With everything selected, the typed text replaces the old number and is not added to it.
        box->SelectAll();
        // The keys are sent to the window, so they reach the box through the focus as a user's
        // typing does.
        MoUiTest::Type(editor, c.typed);
        if (c.leave == Leave::ReturnThenTab) MoUiTest::KeyPress(editor, vkReturn);
        // The item clicked is that of the current node, so the focus leaves the box while the
        // panel keeps showing the same emitter.
        if (c.leave == Leave::TreeClick) MoUiTest::Click(item(editor->nodeToItemText(editor->currentNode)));
        else MoUiTest::KeyPress(editor, vkTab);
        MoUiTest::ProcessEvents();
        // The decimal cases use 12.5 and 7.25, which a float holds exactly, so an exact comparison
        // is possible. The comma in "12,5" has to be read as the decimal point.
        EXPECT_DOUBLE_EQ(c.stored(), c.expected);
        // One step in every case: Return commits the value, and leaving by Tab afterwards finds
        // nothing new to record.
        EXPECT_EQ(editor->undoCursor, records + 1);
        EXPECT_EQ(editor->Caption(), u"* fire.moee - Effect Editor");
        editor->Undo();
        EXPECT_DOUBLE_EQ(c.stored(), old);
        // The star must be gone, so each case starts from the saved content again.
        EXPECT_EQ(editor->Caption(), u"fire.moee - Effect Editor");
    }
    // All cases were undone, so one is redone to have a difference when the window closes.
    editor->Redo();
    close();
    EXPECT_TRUE(effect->isModified());
}

}  // namespace

// The zoom comes from the preferences file: one that no int holds is the
// default, as one that is no number is.
TEST(ParticleEditorSettings, AZoomNoIntHoldsIsTheDefault) {
    // The settings are static and shared with the window tests, so the present ones are kept and
    // written back at the end.
    MoEffectEditorWindowSettings saved;
    TParticleEditor::ParticleEditor_GetSettings(&saved);
    struct Case {
        float zoom;
        float expected;
    };
    // Values that fit are cut towards zero: 250.9 gives 250 and -40.5 gives -40. 3e9 is above the
    // largest 32-bit int, 2147483647, and converting such a float, an infinity or a NaN to int is
    // undefined in C++, so the range has to be tested first; all of these give 100.
    for (const Case& c : {Case{250.9f, 250}, Case{-40.5f, -40}, Case{3e9f, 100}, Case{-3e9f, 100}, Case{1e30f, 100},
                          Case{std::numeric_limits<float>::infinity(), 100},
                          Case{std::numeric_limits<float>::quiet_NaN(), 100}}) {
        // Starts from the saved settings, so just the zoom differs from one case to the next.
        MoEffectEditorWindowSettings settings = saved;
        settings.zoom = c.zoom;
        TParticleEditor::ParticleEditor_SetSettings(&settings);
        MoEffectEditorWindowSettings read;
        TParticleEditor::ParticleEditor_GetSettings(&read);
        EXPECT_EQ(read.zoom, c.expected) << c.zoom;
    }
    TParticleEditor::ParticleEditor_SetSettings(&saved);
}
