#pragma once
// The tool windows over a copy of the hero project: a GUI shell whose
// "Undo" undoes the global order, the English UI texts, a main window that
// queues deferred calls, a timeline that keeps the selection and the
// frame, and an animation "walk" of 20 frames current in the pack "hero".
// Parts are added under the root; scene keys go straight into the tracks,
// below undo.

#include "app/foundation/MoAttributeKind.h"
#include "app/foundation/MoEnums.h"
#include "app/foundation/MoStringTable.h"
#include "app/serialization/MoGlobalUndoBuffer.h"
#include "app/settings/MoOptions.h"
#include "tests/app/editing/MoRecordingHosts.h"
#include "tests/app/editing/MoTimelineSelectionFake.h"
#include "tests/app/serialization/MoSerializationTestUtil.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

class MoAnime;
class MoAnimePack;
class MoPart;
class MoProject;
class TCommonCustomForm;

class ToolWindowScene : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    MoPart* addPart(const char16_t* name, MoPartType type = MoPartType::normal);
    // Sets the key, adding it where the track has none.
    template <typename T>
    void key(MoPart* part, MoAttributeKind kind, int frame, const T& value);
    // The key's value exactly at the frame, none without a key.
    template <typename T>
    std::optional<T> keyAt(MoPart* part, MoAttributeKind kind, int frame) const;
    // The parts selected in the timeline, the current one (its row active)
    // and the current frame.
    void select(std::vector<MoPart*> parts, MoPart* current, int frame = 0);
    int undoSteps() const;
    void undo();
    // Grabs the form to artifacts/forms/<name>.png.
    void grab(TCommonCustomForm* form, const std::string& name);

    MoTestFolder folder;
    MoOptions options;
    MoCallLog log;
    MoFakeMainWindow mainWindow{&log};
    MoTimelineSelectionFake timeline;
    std::unique_ptr<MoGlobalUndoBuffer> undoOrder;
    std::unique_ptr<TextResourceManager> texts;
    MoProject* project = nullptr;
    MoAnimePack* hero = nullptr;
    MoAnime* walk = nullptr;
    MoPart* root = nullptr;
};
