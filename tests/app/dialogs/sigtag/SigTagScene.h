#pragma once
// The signal, tag and sequence dialogs over a copy of the hero project: a
// GUI shell whose "Undo" undoes the global order, the English UI texts, a
// main window that queues deferred calls, a timeline that keeps the
// selection and the frame, an animation "walk" of 20 frames current in the
// pack "hero", and signal settings of two commands (below) as gSignal.
// Scene keys go straight into the tracks, below undo.

#include "app/foundation/MoAttributeKind.h"
#include "app/foundation/MoEnums.h"
#include "app/foundation/MoStringTable.h"
#include "app/model/MoSignalAttr.h"
#include "app/serialization/MoGlobalUndoBuffer.h"
#include "app/settings/MoOptions.h"
#include "platform/ui/Forms.h"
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
class MoSignal;

// The signal settings of the scenes: command "move" (id "mv", value set
// "pos" of the integer "x", the floating "speed", the index "dir" of the
// list "dirs" (10 left, 20 up, 30 right) and "mark" of type none) and
// command "stop" (id "st", no value set).
void MoFillSceneSignals(MoSignal& signal);

// Signal values of the tests.
MoSignalParam MoSceneParam(const char16_t* id, MoSignalParamType type, int value);
MoSignalParam MoSceneFloat(const char16_t* id, float value);
MoSignalCommand MoSceneCommand(const char16_t* id, std::vector<MoSignalParam> params = {}, const char16_t* note = u"",
                               bool active = true);

class SigTagScene : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    MoPart* addPart(const char16_t* name);
    void key(MoPart* part, int frame, const MoSignalAttr& value);
    // The signal key's value exactly at the frame, none without a key.
    std::optional<MoSignalAttr> keyAt(MoPart* part, int frame) const;
    // The parts selected in the timeline, the current one and the frame.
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

class TListBox;
// The texts of a list's rows, in order.
std::vector<UnicodeString> MoRowTexts(const TListBox* list);

// The shown form of the class, or null.
template <class T>
T* MoShownForm() {
    for (int i = 0; i < Screen->FormCount(); ++i)
        if (auto* form = dynamic_cast<T*>(Screen->Forms(i)); form && form->Visible()) return form;
    return nullptr;
}
