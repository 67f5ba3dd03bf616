#pragma once
// A current project for the part and cell edit tests: one animation pack with a
// setup animation and two ordinary ones ("run", "walk"), undo recording on,
// and recorders in place of the view sink, the message boxes and the beep.

#include "app/editing/MoController.h"
#include "app/editing/MoControllerViewSink.h"
#include "app/editing/MoEditOperations.h"
#include "app/foundation/MoRecordingMessagePresenter.h"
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
#include "app/undo/MoUndoRecording.h"
#include "platform/os/MoDisplayServices.h"

#include "tests/app/serialization/MoSerializationTestUtil.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

// The controller's sink with its passes recorded: commands still capture
// the controller's selection.
class MoPartEditSink : public MoControllerViewSink {
public:
    // Each call counts as one pass even when it asks for nothing. The cells of successive passes
    // are appended, so a cell updated twice is listed twice until the test clears the list.
    void updateViews(const MoViewUpdateRequests& requests) override {
        ++viewPasses;
        cells.insert(cells.end(), requests.cells.begin(), requests.cells.end());
        // Needs both the general request and the lowest bit of the flags; a pass with flags 2
        // leaves the counter alone, one with flags 3 raises it.
        if (requests.updateAnimationViews && (requests.animationViewFlags & 1)) ++attributeRefreshes;
    }
    void respondChangeRequests(const MoViewUpdateRequests&) override {}
    void restoreContext(const MoUndoContext&) override {}

    int viewPasses = 0;
    int attributeRefreshes = 0;
    std::vector<MoCell*> cells;
};

class MoPartEditServices : public MoDisplayServices {
public:
    void beep() override { ++beeps; }
    // Answers from the field, so a test can pretend that keys are held down.
    TShiftState modifierKeys() override { return modifiers; }
    int beeps = 0;
    TShiftState modifiers;
};

class MoPartEditScene : public ::testing::Test {
protected:
    void SetUp() override {
        previousServices_ = setMoDisplayServices(&services);
        previousSink_ = MoSetViewSink(&sink);
        project = new MoProject();
        gController.project = project;
        project->settings_.defaultSetAttributes.clear();
        pack = addPack(u"a");
        setup = addAnime(pack, u"Setup", true);
        walk = addAnime(pack, u"walk", false);
        run = addAnime(pack, u"run", false);
        project->currentAnime_ = walk;
        // Comes last so that building the pack and its animations leaves no undo steps and
        // undoCount starts from the test's own edits.
        recording_.emplace(true);
    }
    void TearDown() override {
        recording_.reset();
        MoUndoBuffer::resetGroup();
        // The undo steps are dropped while the project they were recorded on still exists;
        // deleting the project first would leave them behind it.
        if (gUndoBuffer) gUndoBuffer->clear();
        gController.project = nullptr;
        delete project;
        // The previous sink and services go back before the fixture's own members, whose addresses
        // were installed, are destroyed.
        MoSetViewSink(previousSink_);
        setMoDisplayServices(previousServices_);
    }

    MoAnimePack* addPack(const UnicodeString& name) {
        auto* added = new MoAnimePack();
        added->name = name;
        added->path = name + u".moae";
        project->addAnimePack(added);
        // Cleared after the pack joins the project, so a test can tell that its own edit made the
        // pack dirty.
        added->setDirty(false);
        return added;
    }
    MoAnime* addAnime(MoAnimePack* owner, const UnicodeString& name, bool isSetup) {
        auto* anime = new MoAnime();
        anime->name = name;
        anime->isSetup = isSetup;
        anime->animePack = owner;
        anime->model = owner->model;
        anime->settings.frameCount = 11;
        // The map is keyed by name and the entry is overwritten, so the name must be new to the
        // pack. Parts that already exist get no part animation in an animation added later; add
        // animations first.
        owner->animes_[name] = anime;
        return anime;
    }
    // A part under the parent (the root when null) with a part animation in
    // every animation of its pack; nothing is recorded.
    MoPart* add(const UnicodeString& name, MoPart* parent = nullptr, MoPartType type = MoPartType::normal,
                MoAnimePack* owner = nullptr) {
        if (!owner) owner = pack;
        MoUndoRecordingGuard off;
        auto* part = new MoPart();
        part->name = name;
        part->type = type;
        owner->model->addPart(parent, part, 3);
        // Covers the animations the pack has at this moment, which lets key and setKey work on the
        // new part in each of them.
        for (const auto& [animeName, anime] : owner->animes_) anime->addPartAnime(part, new MoPartAnime(anime, part));
        return part;
    }
    // Gives null when the part has no animation here or the kind has no track, so a test can ask
    // for a key that may be absent without checking each step.
    MoKeyframe* key(MoAnime* anime, MoPart* part, MoAttributeKind kind, int time) {
        const MoPartAnime* partAnime = anime->anime(part);
        const MoAttribute* track = partAnime ? partAnime->getAttribute(kind) : nullptr;
        return track ? track->findKeyframe(time) : nullptr;
    }
    void setKey(MoAnime* anime, MoPart* part, MoAttributeKind kind, int time, float value) {
        MoUndoRecordingGuard off;
        std::unique_ptr<MoKeyValue> holder(MoKeyValue::create(kind));
        holder->set<float>(value);
        // Unlike key, this needs the part to have a part animation already. The holder frees the
        // value on return, so addKeyframe must not hold on to the pointer.
        anime->anime(part)->addKeyframe(kind, time, holder.get());
    }
    // "name<parent" for every part in tree order.
    std::string shape(MoAnimePack* owner = nullptr) {
        // Each entry ends with a space, and a part without a parent has nothing after the "<". A
        // part "hand" under "arm" adds "hand<arm ".
        std::string out;
        for (MoPart* part : (owner ? owner : pack)->model->getPartList())
            out += part->name.ToUtf8() + "<" + (part->parentPart() ? part->parentPart()->name.ToUtf8() : "") + " ";
        return out;
    }
    // Reads the main pack's buffer unless another item is named; an edit to a second pack has to
    // be counted, undone and redone with that pack passed in.
    std::size_t undoCount(MoProjectItem* item = nullptr) {
        return (item ? item : pack)->undoBuffer()->undoStack().size();
    }
    bool undo(MoProjectItem* item = nullptr) { return (item ? item : pack)->undoBuffer()->undo(); }
    bool redo(MoProjectItem* item = nullptr) { return (item ? item : pack)->undoBuffer()->redo(); }

    MoPartEditServices services;
    MoPartEditSink sink;
    MoProject* project = nullptr;
    MoAnimePack* pack = nullptr;
    MoAnime* setup = nullptr;
    MoAnime* walk = nullptr;
    MoAnime* run = nullptr;
    // Bound when the fixture is constructed, before SetUp runs, so gEditOperations must already
    // point to an object.
    MoEditOperations& ops = *gEditOperations;

private:
    MoDisplayServices* previousServices_ = nullptr;
    MoViewSink* previousSink_ = nullptr;
    // Optional so that recording can start at the end of SetUp and stop at the start of TearDown
    // instead of lasting as long as the fixture.
    std::optional<MoUndoRecordingGuard> recording_;
};
