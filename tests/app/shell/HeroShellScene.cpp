/*
 * Builds a scene on a private copy of the hero project, so tests can change it freely. SetUp()
 * starts the shell, loads the copy, finds the pack and makes the new animation and the root part
 * current in the project. Tests then add parts and select them, and check undo through the global
 * buffer. TearDown() empties the undo state, deletes the project and stops the shell last, because
 * that can destroy the buffer.
 */
#include "tests/app/project/MoFixtureProject.h"
#include "tests/app/shell/HeroShellScene.h"

#include "app/editing/MoController.h"
#include "app/editing/MoControllerHosts.h"
#include "app/editing/MoEditOperations.h"
#include "app/editing/MoKeyEditRequest.h"
#include "app/foundation/MoFile.h"
#include "app/model/MoAnime.h"
#include "app/model/MoAnimePack.h"
#include "app/model/MoModel.h"
#include "app/model/MoPart.h"
#include "app/project/MoProject.h"
#include "app/serialization/MoEnumLabels.h"
#include "app/shell/GxGuiShell.h"
#include "app/undo/MoUndoBuffer.h"
#include "app/undo/MoUndoRecording.h"
#include "platform/ui/Forms.h"

#include <cstdlib>
#include <filesystem>
#include <string>

void HeroShellScene::SetUp() {
    // Only the dispatch is given, so the product data folder and the undo order keep their default
    // of true.
    ASSERT_NO_FATAL_FAILURE(shell.start(options, mainWindow, {GxSceneShell::undoThen()}));
    sCreateKeyAtSetValue = true;

    std::filesystem::copy(std::string(std::getenv("MOTILOOM_TEST_DATA")) + "/project/hero", folder.file("hero"),
                          std::filesystem::copy_options::recursive);
    project = new MoProject(folder.path("hero/hero.mopj"));
    gController.project = project;
    ASSERT_TRUE(moLoadFixtureProject(*project));
    for (const auto& [path, pack] : project->animepacks_)
        if (pack->name == u"hero") hero = pack;
    ASSERT_NE(hero, nullptr);
    root = hero->model->getRootPart();
    {
        // Made under the guard, the animation leaves no undo step that a test's undo() could take
        // back.
        MoUndoRecordingGuard below;
        walk = hero->createAnime(u"walk", true, false);
    }
    walk->settings.frameCount = 20;
    project->currentAnime_ = walk;
    project->currentPart_ = root;
    timeline.count = 20;
}

void HeroShellScene::TearDown() {
    // Undo state goes while the project it was recorded on still exists.
    MoUndoBuffer::resetGroup();
    if (gUndoBuffer) gUndoBuffer->clear();
    MoEditOperations::setUndoRecording(true);
    sCreateKeyAtSetValue = true;
    // The controller lets go of the project before it is deleted, so no dangling pointer stays
    // behind.
    gController.project = nullptr;
    delete project;
    project = nullptr;
    shell.stop();
}

MoPart* HeroShellScene::addPart(const char16_t* name, MoPartType type, MoPart* parent) {
    MoUndoRecordingGuard below;
    auto* part = new MoPart();
    part->name = name;
    part->type = type;
    hero->model->addPart(parent ? parent : root, part, MoTreeInsertPosition::LastChild);
    return part;
}

// Project and timeline each hold a current part, so both are set here. Whether current is among
// parts is not checked.
void HeroShellScene::select(std::vector<MoPart*> parts, MoPart* current, int frame) {
    project->currentPart_ = current;
    timeline.rows = std::move(parts);
    timeline.active = current;
    timeline.frame = frame;
}

int HeroShellScene::undoSteps() const { return static_cast<int>(gUndoBuffer->undoStack.size()); }

void HeroShellScene::undo() { ASSERT_TRUE(gUndoBuffer->undo()); }
