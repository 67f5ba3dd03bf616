#pragma once
// A copy of the hero project under the GUI shell: the shell's "Undo"
// command undoes the global order, the English UI texts are loaded, a main
// window queues deferred calls, a timeline keeps the selection and the
// current frame, and an animation "walk" of 20 frames is current in the
// pack "hero" with the root part current. Key creation on a value change
// is on. Parts are added under the root (or a given parent) and keys go
// straight into the tracks, below undo.

#include "app/foundation/MoAttributeKind.h"
#include "app/foundation/MoEnums.h"
#include "app/globalundo/MoGlobalUndoBuffer.h"
#include "app/model/MoAnime.h"
#include "app/model/MoAttribute.h"
#include "app/model/MoKeyValue.h"
#include "app/model/MoKeyframe.h"
#include "app/model/MoPartAnime.h"
#include "app/settings/MoOptions.h"
#include "app/undo/MoUndoRecording.h"
#include "tests/app/editing/MoRecordingHosts.h"
#include "tests/app/editing/MoTimelineSelectionFake.h"
#include "tests/app/serialization/MoSerializationTestUtil.h"
#include "tests/app/shell/GxSceneShell.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

class MoAnimePack;
class MoPart;
class MoProject;

class HeroShellScene : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    MoPart* addPart(const char16_t* name, MoPartType type = MoPartType::normal, MoPart* parent = nullptr);
    // Sets the key of the part's track in the animation ("walk" unless
    // given), adding a linear one where the track has none.
    template <typename T>
    void key(MoPart* part, MoAttributeKind kind, int frame, const T& value, MoAnime* anime = nullptr) {
        MoUndoRecordingGuard below;
        MoPartAnime* partAnime = (anime ? anime : walk)->getOrCreatePartAnime(part, -1);
        MoAttribute*& track = partAnime->attrKeyListDic_[kind];
        if (!track) track = new MoAttribute(kind, partAnime);
        if (MoKeyframe* existing = track->findKeyframe(frame)) {
            existing->value->set<T>(value);
            return;
        }
        auto* k = new MoKeyframe();
        k->time = frame;
        k->ipType = MoInterpolationType::linear;
        k->value = MoKeyValue::create(kind);
        k->value->set<T>(value);
        track->addKeyframe(k);
    }
    // The key's value exactly at the frame of "walk", none without a key.
    template <typename T>
    std::optional<T> keyAt(MoPart* part, MoAttributeKind kind, int frame) const {
        const MoPartAnime* partAnime = walk->anime(part);
        const MoKeyframe* k = partAnime ? partAnime->keyframe(kind, frame) : nullptr;
        if (!k || !k->value) return std::nullopt;
        return k->value->get<T>();
    }
    // The parts selected in the timeline, the current one (its row active)
    // and the current frame.
    void select(std::vector<MoPart*> parts, MoPart* current, int frame = 0);
    int undoSteps() const;
    void undo();

public:
    MoTestFolder folder;
    MoOptions options;
    MoCallLog log;
    MoFakeMainWindow mainWindow{&log};
    MoTimelineSelectionFake timeline;
    GxSceneShell shell;
    MoProject* project = nullptr;
    MoAnimePack* hero = nullptr;
    MoAnime* walk = nullptr;
    MoPart* root = nullptr;
};
