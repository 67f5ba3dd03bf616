#pragma once
// The attribute panel over a copy of the hero project: a GUI shell whose
// "Undo" command undoes the global order, a timeline that keeps the
// selection and the current frame, a main window that queues deferred
// calls, and an animation "walk" of 20 frames in the pack "hero". Parts are
// added under the root; keys go straight into the tracks, below undo (a
// key at a frame that has one sets its value).

#include "app/foundation/MoAttributeKind.h"
#include "app/foundation/MoEnums.h"
#include "app/foundation/MoStringTable.h"
#include "app/model/MoKeyValue.h"
#include "app/serialization/MoGlobalUndoBuffer.h"
#include "app/settings/MoOptions.h"
#include "app/views/attribute/TAttributeFloating.h"
#include "tests/app/editing/MoRecordingHosts.h"
#include "tests/app/editing/MoTimelineSelectionFake.h"
#include "tests/app/serialization/MoSerializationTestUtil.h"

#include <gtest/gtest.h>

#include <memory>

class AttributeRow;
class MoAnime;
class MoCell;
class MoCellMap;
class MoCellRef;
class MoAnimePack;

class MoNumberBox;
class MoPart;
class MoProject;
class TControl;


class AttributeScene : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    MoPart* addPart(const char16_t* name, MoPartType type, MoPart* parent = nullptr);
    // A cell map of the image size registered in the project, and a cell in it.
    MoCellMap* addCellMap(const char16_t* path, int width, int height);
    MoCell* addCell(MoCellMap* map, const char16_t* name);
    template <typename T>
    void key(MoPart* part, MoAttributeKind kind, int frame, T value, MoAnime* anime = nullptr);
    bool hasKey(MoPart* part, MoAttributeKind kind, int frame, MoAnime* anime = nullptr) const;
    float floatAt(MoPart* part, MoAttributeKind kind, int frame) const;
    int intAt(MoPart* part, MoAttributeKind kind, int frame) const;

    // Makes the part and frame current and shows them in the panel; the
    // part's row is selected when no row is.
    void show(MoPart* part, int frame = 0);
    AttributeRow* row(MoAttributeKind kind) const;
    MoNumberBox* valueBox(MoAttributeKind kind) const;
    // Scrolls the panel so that the control is well inside it.
    void reveal(TControl* control);
    // Clicks into the row's value box, replaces its text by typing and
    // leaves it with Tab, as a user does.
    void typeValue(MoAttributeKind kind, const UnicodeString& text);
    int undoSteps() const;
    void undo();

public:

    MoTestFolder folder;
    MoOptions options;
    MoCallLog log;
    MoFakeMainWindow mainWindow{&log};
    MoTimelineSelectionFake timeline;
    std::unique_ptr<MoGlobalUndoBuffer> undoOrder;
    std::unique_ptr<TextResourceManager> texts;
    MoProject* project = nullptr;
    MoAnimePack* hero = nullptr;
    MoAnime* setup = nullptr;
    MoAnime* walk = nullptr;
    MoPart* root = nullptr;
    std::unique_ptr<TAttributeFloating> panel;
};

extern template void AttributeScene::key(MoPart*, MoAttributeKind, int, float, MoAnime*);
extern template void AttributeScene::key(MoPart*, MoAttributeKind, int, int, MoAnime*);
extern template void AttributeScene::key(MoPart*, MoAttributeKind, int, bool, MoAnime*);
extern template void AttributeScene::key(MoPart*, MoAttributeKind, int, MoCellRef, MoAnime*);
