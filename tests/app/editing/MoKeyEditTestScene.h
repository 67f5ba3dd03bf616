/*
 * Provides the scene on which the key edit tests plant keys, run an operation and read the tracks
 * back. Planting bypasses the undo history, so the steps counted afterwards belong to the
 * operation under test. The reading helpers look tracks up without creating them, which lets a
 * test assert that something is absent. The global controller points into the fixture while it
 * lives, so two such fixtures must not exist at the same time.
 */
#pragma once
// A project with one animation pack (a setup animation and "Walk" of 20
// frames) made current in the controller, undo recording on, for the key
// edit tests.

#include "app/editing/MoController.h"
#include "app/editing/MoEditOperations.h"
#include "app/undo/MoUndoBuffer.h"
#include "app/undo/MoUndoCommand.h"
#include "app/model/MoAnime.h"
#include "app/model/MoAnimePack.h"
#include "app/model/MoAttribute.h"
#include "app/model/MoKeyValue.h"
#include "app/model/MoKeyframe.h"
#include "app/model/MoModel.h"
#include "app/model/MoPart.h"
#include "app/model/MoPartAnime.h"
#include "app/project/MoProject.h"

#include "MoTimelineSelectionFake.h"
#include "app/undo/MoUndoRecording.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <vector>

class MoKeyEditTest : public ::testing::Test {
protected:
    MoKeyEditTest() {
        setup = addAnime(u"Setup", true);
        walk = addAnime(u"Walk", false);
        walk->settings.frameCount = 20;
        project.currentAnime_ = walk;
        gController.project = &project;
        // The pending view requests are shared between tests, so leftovers from an earlier one are
        // dropped before recording starts.
        MoUndoCommand::pendingRequests() = MoViewUpdateRequests();
        recording_.emplace(true);
    }
    ~MoKeyEditTest() override {
        // Recording ends while the controller still has its project. Left to the member's own
        // destructor, it would end after the pointer is cleared.
        recording_.reset();
        gController.project = nullptr;
    }

    // Files the animation in the pack under its name, so using a name twice replaces the first
    // entry.
    MoAnime* addAnime(const UnicodeString& name, bool isSetup) {
        auto* anime = new MoAnime();
        anime->name = name;
        anime->isSetup = isSetup;
        anime->animePack = &pack;
        pack.animes_[name] = anime;
        return anime;
    }
    // The first part added becomes the project's current part and later ones leave that alone.
    // Tests that pass a null part or rely on the default part scope depend on this order.
    MoPart* add(const UnicodeString& name, MoPartType type = MoPartType::normal) {
        auto* part = new MoPart();
        part->name = name;
        part->type = type;
        pack.model->addPart(nullptr, part, 3);
        if (!project.currentPart_) project.currentPart_ = part;
        return part;
    }
    // Puts a key straight into the track, below the undo layer.
    template <typename T>
    MoKeyframe* key(MoPart* part, MoAttributeKind kind, int frame, T value, MoAnime* anime = nullptr) {
        if (!anime) anime = walk;
        // Switches undo recording off until the function returns. T has to be the type that the
        // kind stores, such as float for POSX and int for MASK.
        MoUndoRecordingGuard below;
        MoPartAnime* partAnime = anime->getOrCreatePartAnime(part, -1);
        // The reference is to the map's own slot, so a missing track is inserted as null and then
        // filled in place.
        MoAttribute*& track = partAnime->attrKeyListDic_[kind];
        if (!track) track = new MoAttribute(kind, partAnime);
        auto* k = new MoKeyframe();
        k->time = frame;
        k->ipType = MoInterpolationType::linear;
        k->value = MoKeyValue::create(kind);
        k->value->set<T>(value);
        track->addKeyframe(k);
        return k;
    }
    // Returns null when the part animation, the track or the key is missing.
    MoKeyframe* find(MoPart* part, MoAttributeKind kind, int frame, MoAnime* anime = nullptr) {
        const MoPartAnime* partAnime = (anime ? anime : walk)->anime(part);
        const MoAttribute* track = partAnime ? partAnime->getAttribute(kind) : nullptr;
        return track ? track->findKeyframe(frame) : nullptr;
    }
    float floatAt(MoPart* part, MoAttributeKind kind, int frame, MoAnime* anime = nullptr) {
        MoKeyframe* k = find(part, kind, frame, anime);
        EXPECT_NE(k, nullptr);
        // A missing key is reported by the check above without ending the test. The odd number
        // then keeps the caller from following a null pointer.
        return k ? k->value->get<float>() : -12345.0f;
    }
    // frame -> value of the float keys of the kind.
    std::map<int, float> floats(MoPart* part, MoAttributeKind kind) {
        std::map<int, float> out;
        // Reads Walk alone, unlike find() and floatAt(). A part without the track gives an empty
        // map.
        const MoPartAnime* partAnime = walk->anime(part);
        const MoAttribute* track = partAnime ? partAnime->getAttribute(kind) : nullptr;
        if (track)
            for (const auto& [frame, k] : track->keyframeDic_) out[frame] = k->value->get<float>();
        return out;
    }
    size_t undoSteps() const { return pack.undoBuffer()->undoStack().size(); }
    // A failed assertion leaves this helper but not the calling test, which goes on with its next
    // line.
    void undo() { ASSERT_TRUE(pack.undoBuffer()->undo()); }
    void redo() { ASSERT_TRUE(pack.undoBuffer()->redo()); }
    // The animation and the timeline each keep a current frame, and both have to agree.
    void setFrame(int frame) {
        walk->currentFrame = frame;
        timeline.frame = frame;
    }
    void selectPartKey(MoPart* part, int frame) { timeline.partKeys.emplace(part, frame); }
    void selectPartRow(MoPart* part) { timeline.rows.push_back(part); }

    MoTimelineSelectionFake timeline;
    MoAnimePack pack;
    MoProject project;
    MoAnime* setup;
    MoAnime* walk;

private:
    std::optional<MoUndoRecordingGuard> recording_;
};
