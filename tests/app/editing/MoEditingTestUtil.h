#pragma once
// Helpers of the edit-operation tests: a current project built in memory or
// copied from a fixture folder, a view sink that keeps what each pass asked
// for, and a message presenter that answers every box.

#include "app/editing/MoController.h"
#include "app/editing/MoControllerViewSink.h"
#include "app/editing/MoEditOperations.h"
#include "app/foundation/MoFile.h"
#include "app/foundation/MoFileDialog.h"
#include "app/foundation/MoPath.h"
#include "app/foundation/MoRecordingMessagePresenter.h"
#include "app/globalundo/MoGlobalUndoBuffer.h"
#include "app/model/MoBgImage.h"
#include "app/model/MoAnime.h"
#include "app/model/MoAnimePack.h"
#include "app/model/MoModel.h"
#include "app/model/MoPart.h"
#include "app/project/MoProject.h"
#include "app/undo/MoUndoBuffer.h"
#include "app/undo/MoUndoCommand.h"
#include "app/undo/MoUndoRecording.h"
#include "tests/app/project/MoFixtureProject.h"
#include "tests/app/serialization/MoSerializationTestUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The document-level requests of one pass (the requests own a selection
// copy, so they are recorded field by field).
struct MoRecordedRequests {
    explicit MoRecordedRequests(const MoViewUpdateRequests& r)
        : updatedProjectItem(r.updatedProjectItem), addedItemParent(r.addedItemParent), addedItem(r.addedItem),
          removedItem(r.removedItem), changeSequence(r.changeSequence), sequence(r.sequence), cellMap(r.cellMap),
          projectItem(r.projectItem), animation(r.animation) {}
    MoProjectItem* updatedProjectItem;
    MoProjectItem* addedItemParent;
    MoProjectItem* addedItem;
    MoProjectItem* removedItem;
    bool changeSequence;
    MoSequence* sequence;
    MoCellMap* cellMap;
    MoProjectItem* projectItem;
    MoAnime* animation;
};

// The controller's sink with its passes recorded: commands still capture
// the controller's selection.
class MoRequestLogSink : public MoControllerViewSink {
public:
    void updateViews(const MoViewUpdateRequests& requests) override { passes.emplace_back(requests); }
    void respondChangeRequests(const MoViewUpdateRequests& requests) override { responses.emplace_back(requests); }
    void restoreContext(const MoUndoContext&) override {}

    std::vector<MoRecordedRequests> passes;
    std::vector<MoRecordedRequests> responses;
};

// Answers file panels with queued paths (an empty one cancels), then
// cancels; keeps every request.
class MoRecordingFileDialogs {
public:
    MoRecordingFileDialogs()
        : previous_(MoSetFilePanel([this](const MoOpenFileDialogParams& params, UnicodeString& path) {
              requests.push_back(params);
              if (answers.empty()) return false;
              path = answers.front();
              answers.pop_front();
              return !path.IsEmpty();
          })) {}
    ~MoRecordingFileDialogs() { MoSetFilePanel(std::move(previous_)); }
    MoRecordingFileDialogs(const MoRecordingFileDialogs&) = delete;
    MoRecordingFileDialogs& operator=(const MoRecordingFileDialogs&) = delete;
    std::deque<UnicodeString> answers;
    std::vector<MoOpenFileDialogParams> requests;

private:
    MoFilePanel previous_;
};

// A current project with its undo order, recording on, a recording sink and
// every message box answered (Yes unless queued otherwise).
class MoEditingTest : public ::testing::Test {
protected:
    void SetUp() override {
        previousSink_ = MoSetViewSink(&sink);
        recording_.emplace(true);
        if (!gUndoBuffer) ownUndoOrder_ = std::make_unique<MoGlobalUndoBuffer>(0);
        gUndoBuffer->clear();
        if (!gController.project) setProject(new MoProject());
    }
    void TearDown() override {
        MoUndoBuffer::resetGroup();
        gUndoBuffer->clear();
        setProject(nullptr);
        ownUndoOrder_.reset();
        recording_.reset();
        MoSetViewSink(previousSink_);
    }
    void setProject(MoProject* project) {
        if (gController.project == project) return;
        delete gController.project;
        gController.project = project;
    }
    MoProject& project() { return *gController.project; }

    MoAnimePack* addPack(const UnicodeString& path, const UnicodeString& name) {
        auto* pack = new MoAnimePack;
        pack->name = name;
        pack->path = path;
        project().addAnimePack(pack);
        return pack;
    }
    static MoAnime* addAnime(MoAnimePack* pack, const UnicodeString& name) { return pack->createAnime(name, true, false); }
    static MoPart* addPart(MoAnimePack* pack, const UnicodeString& name, MoPartType type) {
        auto* part = new MoPart;
        part->name = name;
        part->type = type;
        pack->model->addPart(nullptr, part, -1);
        return part;
    }
    static MoPart* addInstance(MoAnimePack* pack, const UnicodeString& name, MoAnime* shown) {
        MoPart* part = addPart(pack, name, MoPartType::instance);
        part->setRefAnime_(shown);
        return part;
    }

    // Copies the fixture project "hero" into the test's folder and makes it
    // current: packs hero and villain, cell maps body and face, effect spark,
    // sequence pack moves, image sheet.png.
    void openHeroProject() {
        std::filesystem::copy(std::string(std::getenv("MOTILOOM_TEST_DATA")) + "/project/hero", folder.file("hero"),
                              std::filesystem::copy_options::recursive);
        // The signal settings of a project live in the product data folder.
        MoPath::createDirectory(getProductDataFolder(false));
        auto* hero = new MoProject(folder.path("hero/hero.mopj"));
        setProject(hero);
        ASSERT_TRUE(moLoadFixtureProject(*hero));
        hero->setDirty(false);
    }
    // The ids of the message boxes shown so far.
    std::vector<UnicodeString> messageIds() const {
        std::vector<UnicodeString> ids;
        for (const MoMessageRequest& request : messages.requests()) ids.push_back(request.textId);
        return ids;
    }

    MoTestFolder folder;
    MoRequestLogSink sink;
    MoRecordingMessagePresenter messages{MoQueryResult::Yes};
    MoRecordingFileDialogs dialogs;

private:
    MoViewSink* previousSink_ = nullptr;
    std::optional<MoUndoRecordingGuard> recording_;
    std::unique_ptr<MoGlobalUndoBuffer> ownUndoOrder_;
};

// The fixture project "hero" current (MoEditingTest::openHeroProject), its
// images read as bitmaps only (no GL texture queue runs here), and a folder
// "in" for files from outside the project.
class MoHeroProjectTest : public MoEditingTest {
protected:
    void SetUp() override {
        MoEditingTest::SetUp();
        previousLoadOption_ = MoBgImage::m_iLoadOption;
        MoBgImage::m_iLoadOption = 1;
        openHeroProject();
        std::filesystem::create_directories(folder.file("in"));
    }
    void TearDown() override {
        MoBgImage::m_iLoadOption = previousLoadOption_;
        MoEditingTest::TearDown();
    }
    // A copy of the fixture image outside the project.
    UnicodeString image(const std::string& name) {
        std::filesystem::copy_file(folder.file("hero/images/sheet.png"), folder.file("in/" + name));
        return folder.path("in/" + name);
    }
    // How many message boxes of the text id were shown.
    int count(const UnicodeString& id) const {
        const auto ids = messageIds();
        return static_cast<int>(std::count(ids.begin(), ids.end(), id));
    }
    std::string file(const std::string& relative) const { return folder.file("hero/" + relative); }

private:
    int previousLoadOption_ = 0;
};
