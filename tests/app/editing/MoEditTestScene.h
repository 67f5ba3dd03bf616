/*
 * Builds a small project for each test and replaces the view sink, the message presenter and the
 * controller's project while it runs. Edits made by a test reach the sink and presenter, whose
 * recorded fields it then reads, while the helpers set up keys and labels and read back their
 * frames. Much of this state is global, so TearDown has to restore or clear it before the next
 * test.
 */
#pragma once
// A project for the edit-operation tests: one animation pack "hero" with a
// setup animation and "walk" (10 frames) animating two parts, made current
// with undo recording on; recording panels and player; a sink that records
// the view requests; scripted
// answers for message boxes; and a recorder of log lines.

#include "app/editing/MoController.h"
#include "app/editing/MoControllerViewSink.h"
#include "app/editing/MoEditOperations.h"
#include "app/foundation/MoMessage.h"
#include "app/globalundo/MoGlobalUndoBuffer.h"
#include "app/model/MoAnime.h"
#include "app/model/MoAnimePack.h"
#include "app/model/MoAttribute.h"
#include "app/model/MoKeyValue.h"
#include "app/model/MoKeyframe.h"
#include "app/model/MoModel.h"
#include "app/model/MoPart.h"
#include "app/model/MoPartAnime.h"
#include "app/project/MoProject.h"
#include "app/undo/MoUndoBuffer.h"
#include "app/undo/MoUndoCommand.h"

#include "tests/app/editing/MoRecordingHosts.h"
#include "tests/app/model/MoModelTestUtil.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <utility>
#include <vector>

// Keeps what each pass was asked for; commands still capture the
// controller's selection.
class MoRecordingViewSink : public MoControllerViewSink {
public:
    // Counts every pass, even one without items. Null items are skipped, so the two lists hold
    // real pointers in the order they were reported.
    void updateViews(const MoViewUpdateRequests& requests) override {
        ++viewPasses;
        if (requests.addedItem) added.push_back(requests.addedItem);
        if (requests.removedItem) removed.push_back(requests.removedItem);
    }
    void respondChangeRequests(const MoViewUpdateRequests& requests) override {
        // The flag decides, not the pointer, so a request to show no animation is recorded as
        // null. INT_MIN in the time field means that no time was asked for. Later requests
        // overwrite earlier ones.
        if (requests.changeAnimation) currentAnimation = requests.animation;
        if (requests.time != INT_MIN) time = requests.time;
    }
    // Does nothing, so undo and redo restore no selection through this sink.
    void restoreContext(const MoUndoContext&) override {}

    int viewPasses = 0;
    std::vector<MoProjectItem*> added;
    std::vector<MoProjectItem*> removed;
    MoAnime* currentAnimation = nullptr;
    int time = INT_MIN;
};

// Answers message boxes from a queue (Cancel, as a closed box, when empty)
// and keeps their text ids and arguments.
class MoScriptedPresenter : public MoMessagePresenter {
public:
    int present(const MoMessageRequest& request, MoMsgDlgHandler*) override {
        // Recorded before the queue is looked at, so a box without a scripted answer is still
        // seen. With one answer queued and two boxes shown, the first gets that answer and the
        // second Cancel, and both are in the list. An entry here and the one at the same index in
        // the arguments belong to the same box.
        asked.push_back(request.textId);
        arguments.push_back(request.arguments);
        if (answers.empty()) return MoQueryResult::Cancel;
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }
    std::deque<int> answers;
    std::vector<UnicodeString> asked;
    std::vector<std::vector<UnicodeString>> arguments;   // of each box asked
};

class MoEditScene : public ::testing::Test {
protected:
    void SetUp() override {
        previousSink_ = MoSetViewSink(&sink);
        previousPresenter_ = MoSetMessagePresenter(&presenter);
        project = new MoProject();
        gController.project = project;
        globalBuffer_ = std::make_unique<MoGlobalUndoBuffer>(0);
        pack = new MoAnimePack();
        pack->name = u"hero";
        pack->path = u"hero.moae";
        project->addAnimePack(pack);
        {
            // Limits the unrecorded part of the set-up to this block, so building the scene leaves
            // no undo steps for a test to count.
            MoUndoRecordingGuard recordingOff;
            body = addPart(u"body");
            arm = addPart(u"arm");
            setup = pack->createAnime(u"Setup", true, true);
            walk = pack->createAnime(u"walk", true, false);
            walk->settings.frameCount = 10;
            walk->settings.startFrame = 0;
            // The end frame is inclusive: 10 frames starting at 0 end at 9.
            walk->settings.endFrame = 9;
            // Gives both parts a part animation in both animations, four in all. The track helper
            // relies on this.
            for (MoPart* part : {body, arm})
                for (MoAnime* anime : {setup, walk}) anime->getOrCreatePartAnime(part, -1);
        }
        project->currentAnime_ = walk;
        // Building the scene may have marked the pack, so the mark is cleared and a test sees only
        // its own changes.
        pack->modified = false;
        // Set outright, whatever state an earlier test left behind.
        MoEditOperations::setUndoRecording(true);
    }
    void TearDown() override {
        MoUndoBuffer::resetGroup();
        // Cleared before the delete, so the controller never points to a destroyed project.
        gController.project = nullptr;
        delete project;
        globalBuffer_.reset();
        MoSetMessagePresenter(previousPresenter_);
        // The sink and presenter are members of the fixture, so they must be uninstalled before it
        // is destroyed.
        MoSetViewSink(previousSink_);
        // The pending requests, copied parts and queued resizes outlive the test and could still
        // point into the deleted project, so they are emptied here.
        MoUndoCommand::pendingRequests() = MoViewUpdateRequests();
        clearEditStatus();
        gEditOperations->clearResizeCellMapRequests();
    }

    MoPart* addPart(const UnicodeString& name) {
        auto* part = new MoPart();
        part->name = name;
        part->type = MoPartType::normal;
        pack->model->addPart(nullptr, part, 3);
        return part;
    }
    MoAttribute* track(MoAnime* anime, MoPart* part, MoAttributeKind kind) {
        // The part must already have a part animation in this animation, as the result is used
        // without a null check.
        MoPartAnime* partAnime = anime->anime(part);
        // A reference to the map slot: a missing kind gets a null entry, which the next line fills
        // in place.
        MoAttribute*& t = partAnime->attrKeyListDic_[kind];
        if (!t) t = new MoAttribute(kind, partAnime);
        return t;
    }
    // Adds float keys at the frames (value = frame) without recording.
    void keys(MoAnime* anime, MoPart* part, MoAttributeKind kind, std::initializer_list<int> frames) {
        for (int frame : frames) {
            auto* key = new MoKeyframe();
            key->time = frame;
            key->value = MoKeyValue::create(kind);
            // Frame 4 gets the value 4.0, so a key that was moved can still be recognised by its
            // value. The kind must be one that holds a float.
            key->value->set<float>(static_cast<float>(frame));
            track(anime, part, kind)->addKeyframe(key);
        }
    }
    // Lists the frames the track files its keys under. A missing part animation, a missing track
    // and an empty track all give an empty list.
    std::vector<int> frames(MoAnime* anime, MoPart* part, MoAttributeKind kind) {
        std::vector<int> out;
        if (MoPartAnime* partAnime = anime->anime(part))
            if (const MoAttribute* t = partAnime->getAttribute(kind))
                for (const auto& [time, key] : t->keyframeDic_) out.push_back(time);
        return out;
    }
    void labels(MoAnime* anime, std::initializer_list<std::pair<const char16_t*, int>> list) {
        for (const auto& [name, time] : list) anime->labels.push_back(new MoLabel{name, time});
    }
    std::vector<int> labelFrames(const MoAnime* anime) {
        std::vector<int> out;
        // Keeps the stored order without sorting, so tests can also check the order of labels.
        for (const MoLabel* label : anime->labels) out.push_back(label->time);
        return out;
    }
    // Counts the steps in the pack's own buffer, not in the global undo order.
    int undoSteps() { return static_cast<int>(pack->undoBuffer()->undoStack().size()); }

    MoRecordingHosts hosts;
    MoRecordingViewSink sink;
    MoScriptedPresenter presenter;
    MoProject* project = nullptr;
    MoAnimePack* pack = nullptr;
    MoPart* body = nullptr;
    MoPart* arm = nullptr;
    MoAnime* setup = nullptr;
    MoAnime* walk = nullptr;

private:
    MoViewSink* previousSink_ = nullptr;
    MoMessagePresenter* previousPresenter_ = nullptr;
    std::unique_ptr<MoGlobalUndoBuffer> globalBuffer_;
};
