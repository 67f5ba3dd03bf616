#pragma once
// A project for the controller tests: pack A (a model with the root and a
// part "arm"; animations "Setup", "Walk" of 20 frames and "Run") and pack B
// (its own model; "Idle"), built with undo recording off. The recording
// hosts, a GUI shell and a global undo order stand in for the program around
// the controller, and the controller's project is closed after each test.

#include "MoRecordingHosts.h"

#include "app/editing/MoController.h"
#include "app/editing/MoEditOperations.h"
#include "app/foundation/MoClipboard.h"
#include "app/foundation/MoRecordingShellHost.h"
#include "app/globalundo/MoGlobalUndoBuffer.h"
#include "app/model/MoAnimePack.h"
#include "app/model/MoModel.h"
#include "platform/rtl/SysUtils.h"

#include "tests/app/foundation/MoTestClipboardBlock.h"

#include <gtest/gtest.h>

class MoControllerTest : public ::testing::Test {
protected:
    MoControllerTest() {
        MoUndoRecordingGuard recordingOff;
        project = new MoProject();
        project->path = u"/work/hero.mopj";
        project->name = u"hero";
        packA = addPack(u"a.moae", u"packA");
        arm = new MoPart();
        arm->name = u"arm";
        arm->type = MoPartType::normal;
        packA->model->addPart(nullptr, arm, -1);
        setup = packA->createAnime(u"Setup", true, true);
        walk = packA->createAnime(u"Walk", true, false);
        walk->settings.frameCount = 20;
        run = packA->createAnime(u"Run", true, false);
        packB = addPack(u"b.moae", u"packB");
        idle = packB->createAnime(u"Idle", true, false);
        project->setDirty(false);
        for (MoDocumentBase* pack : {static_cast<MoDocumentBase*>(packA), static_cast<MoDocumentBase*>(packB)})
            pack->setDirty(false);
    }
    // The clipboard is shared between running editors; keep this one's own.
    MoTestClipboardBlock clipboardBlock_{"MoControllerTest"};

    ~MoControllerTest() override {
        gController.SetCurrentProject(nullptr, false);
        gController.onBeforeChangeProject.clear();
        gController.onBeforeChangeAnime.clear();
        gController.onBeforeChangeCellMap.clear();
        gController.onBeforeChangeCell.clear();
        gController.onBeforeChangePart.clear();
        gController.onBeforeChangeAttribute.clear();
        gController.onBeforeChangeTime.clear();
        // The project was never handed over when a test did not open it.
        if (!opened) delete project;
    }

    MoAnimePack* addPack(const UnicodeString& path, const UnicodeString& name) {
        auto* pack = new MoAnimePack();
        pack->path = path;
        pack->name = name;
        project->animepacks_[path] = pack;
        return pack;
    }
    // Makes the project current with the animation remembered, then forgets
    // the calls that took.
    void open(MoAnime* anime = nullptr, MoPart* part = nullptr) {
        project->currentAnime_ = anime;
        project->currentPart_ = part;
        gController.SetCurrentProject(project, false);
        opened = true;
        hosts.calls.clear();
    }

    MoRecordingShellHost shell;
    MoGlobalUndoBuffer undoOrder{10};
    MoRecordingHosts hosts;
    MoProject* project = nullptr;
    MoAnimePack* packA = nullptr;
    MoAnimePack* packB = nullptr;
    MoPart* arm = nullptr;
    MoAnime* setup = nullptr;
    MoAnime* walk = nullptr;
    MoAnime* run = nullptr;
    MoAnime* idle = nullptr;
    bool opened = false;
};
