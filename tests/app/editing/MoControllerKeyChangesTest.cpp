/*
 * Checks the key edits made through the controller: a new cell pivot that shifts the parts showing
 * the cell, an offset that goes through a part's rotation and scale, and a change of interpolation
 * with or without the chooser. The tests set keys on a small part tree in a setup pose and an
 * animation, call the controller and read the values back from the tracks, in some cases after an
 * undo. The options and the undo buffer are global, so the fixture saves or clears them at the
 * start and again at the end.
 */
#include "app/editing/MoChangePositionParams.h"
#include "app/editing/MoController.h"
#include "app/editing/MoControllerHosts.h"
#include "app/editing/MoEditOperations.h"
#include "app/editing/MoKeyEditRequest.h"
#include "app/editing/hosts/MoMainWindowHost.h"
#include "app/globalundo/MoGlobalUndoBuffer.h"
#include "app/model/MoAnime.h"
#include "app/model/MoAnimePack.h"
#include "app/model/MoAttribute.h"
#include "app/model/MoCell.h"
#include "app/model/MoCellMap.h"
#include "app/model/MoCellRef.h"
#include "app/model/MoKeyValue.h"
#include "app/model/MoKeyframe.h"
#include "app/model/MoModel.h"
#include "app/model/MoPart.h"
#include "app/model/MoPartAnime.h"
#include "app/project/MoProject.h"
#include "app/settings/MoOptions.h"
#include "app/undo/MoUndoBuffer.h"
#include "app/undo/MoUndoCommand.h"

#include "MoKeyEditTestScene.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace {

using K = MoAttributeKind;
using T = MoInterpolationType;

// Stands in for the main window while it exists: the constructor swaps itself into the
// controller's hosts and the destructor puts the former one back. Nested fakes must therefore end
// in reverse order.
class ChooserFake : public MoMainWindowHost {
public:
    ChooserFake() : previous_(std::exchange(MoGetControllerHosts().mainWindow, this)) {}
    ~ChooserFake() override { MoGetControllerHosts().mainWindow = previous_; }
    MoInterpolationType showInterpolationSelector(const std::vector<MoInterpolationType>& types,
                                                  MoInterpolationType current) override {
        offered = types;
        ++shown;
        return answer;
    }

    // Invalid is what a dismissed chooser returns, so a test that wants a choice has to set this
    // first.
    MoInterpolationType answer = T::invalid;
    std::vector<MoInterpolationType> offered;
    int shown = 0;

private:
    MoMainWindowHost* previous_;
};

// The key edit scene with parts P (with child C) and Q at the root, a cell
// map with one 40 x 20 cell, and a global undo order.
class MoControllerKeyChangesTest : public MoKeyEditTest {
protected:
    MoControllerKeyChangesTest() {
        if (!gOptions) gOptions = new MoOptions;
        options_ = std::make_pair(gOptions->adjustXYPosAfterCellPivotChange, gOptions->adjustXYPosEvenIfPartsAreLocked);
        // The new buffer is not stored here; the next line relies on its constructor having set
        // gUndoBuffer.
        if (!gUndoBuffer) new MoGlobalUndoBuffer(0);
        gUndoBuffer->clear();
        P = add(u"P");
        C = new MoPart();
        C->name = u"C";
        C->type = MoPartType::normal;
        pack.model->addPart(P, C, 3);
        Q = add(u"Q");
    }
    ~MoControllerKeyChangesTest() override {
        // Runs before the base class takes the scene down, so no recorded step is left that refers
        // to its parts and keys.
        gUndoBuffer->clear();
        std::tie(gOptions->adjustXYPosAfterCellPivotChange, gOptions->adjustXYPosEvenIfPartsAreLocked) = options_;
        project.currentCell_ = nullptr;
    }

    float at(MoPart* part, K kind, int frame, MoAnime* anime) { return floatAt(part, kind, frame, anime); }
    // A 40 x 20 cell shown by P's setup CELL key.
    MoCell* showCell() {
        auto* map = new MoCellMap();
        map->name = u"map";
        project.addCellMap(map);
        cell = new MoCell();
        cell->name = u"body";
        cell->size = MoIntPoint(40, 20);
        map->addCell(cell, nullptr);
        // Only the setup pose gets the CELL key, and P counts as showing the cell in walk as well,
        // where it has no such key.
        key(P, K::CELL, 0, MoCellRef(cell), setup);
        project.currentCellMap_ = map;
        project.currentCell_ = cell;
        return cell;
    }

    MoPart *P = nullptr, *C = nullptr, *Q = nullptr;
    MoCell* cell = nullptr;

private:
    std::pair<bool, bool> options_;
};

TEST_F(MoControllerKeyChangesTest, PivotChangeMovesTheShowingPartAndCountersItsChildrenInOneStep) {
    showCell();
    gOptions->adjustXYPosAfterCellPivotChange = true;
    key(P, K::POSX, 0, 5.0f, setup);
    key(P, K::POSY, 0, 7.0f, setup);
    key(C, K::POSX, 0, 1.0f, setup);
    key(P, K::POSX, 0, 5.0f, walk);
    key(P, K::POSX, 10, 8.0f, walk);
    key(C, K::POSX, 4, 2.0f, walk);
    key(Q, K::POSX, 0, 3.0f, walk);

    // A pivot shift of 0.25 on a width of 40 is 10 units. P's keys gain 10, so 5 becomes 15 and 8
    // becomes 18. Its child C loses 10, so 1 becomes -9 and it stays where it was on screen. Q
    // does not show the cell and is left alone.
    gController.ChangeCellPivot(cell, MoVector2(0.25f, 0.0f));
    EXPECT_FLOAT_EQ(cell->pivot.x, 0.25f);
    EXPECT_FLOAT_EQ(at(P, K::POSX, 0, setup), 15.0f);
    EXPECT_FLOAT_EQ(at(P, K::POSY, 0, setup), 7.0f);
    EXPECT_FLOAT_EQ(at(C, K::POSX, 0, setup), -9.0f);
    EXPECT_FLOAT_EQ(at(P, K::POSX, 0, walk), 15.0f);   // the setup pose's part in every animation
    EXPECT_FLOAT_EQ(at(P, K::POSX, 10, walk), 18.0f);
    EXPECT_FLOAT_EQ(at(C, K::POSX, 4, walk), -8.0f);
    EXPECT_FLOAT_EQ(at(Q, K::POSX, 0, walk), 3.0f);

    // A single undo brings back the pivot and the keys of both animations, and nothing undoable
    // remains, so the whole change was one step.
    ASSERT_TRUE(gUndoBuffer->undo());
    EXPECT_FLOAT_EQ(cell->pivot.x, 0.0f);
    EXPECT_FLOAT_EQ(at(P, K::POSX, 0, setup), 5.0f);
    EXPECT_FLOAT_EQ(at(C, K::POSX, 0, setup), 1.0f);
    EXPECT_FLOAT_EQ(at(P, K::POSX, 10, walk), 8.0f);
    EXPECT_FLOAT_EQ(at(C, K::POSX, 4, walk), 2.0f);
    EXPECT_FALSE(gUndoBuffer->isUndoable());
}

TEST_F(MoControllerKeyChangesTest, PivotChangeWithTheOptionOffOrUnchangedPivot) {
    showCell();
    key(P, K::POSX, 0, 5.0f, setup);
    key(C, K::POSX, 0, 1.0f, setup);

    gController.ChangeCellPivot(cell, MoVector2(0.0f, 0.0f));   // the same pivot: nothing at all
    EXPECT_FALSE(gUndoBuffer->isUndoable());

    gOptions->adjustXYPosAfterCellPivotChange = false;
    // The pivot still changes and can be undone, but with the option off no position key follows
    // it.
    gController.ChangeCellPivot(cell, MoVector2(0.25f, 0.5f));
    EXPECT_FLOAT_EQ(cell->pivot.y, 0.5f);
    EXPECT_FLOAT_EQ(at(P, K::POSX, 0, setup), 5.0f);
    EXPECT_FLOAT_EQ(at(C, K::POSX, 0, setup), 1.0f);
    EXPECT_TRUE(gUndoBuffer->isUndoable());
}

TEST_F(MoControllerKeyChangesTest, LockedPartsMoveOnlyWhenTheOptionAllowsIt) {
    showCell();
    gOptions->adjustXYPosAfterCellPivotChange = true;
    key(P, K::POSX, 0, 5.0f, setup);
    key(C, K::POSX, 0, 1.0f, setup);
    C->locked = true;
    gOptions->adjustXYPosEvenIfPartsAreLocked = false;
    gController.ChangeCellPivot(cell, MoVector2(0.0f, 0.5f));   // +10 in y: no POSY keys, POSX +0
    EXPECT_FLOAT_EQ(at(P, K::POSX, 0, setup), 5.0f);
    // The shift of 0.5 on a width of 40 moves P by 20, from 5 to 25, while the locked C keeps its
    // 1 and is not countered.
    gController.ChangeCellPivot(cell, MoVector2(0.5f, 0.5f));
    EXPECT_FLOAT_EQ(at(P, K::POSX, 0, setup), 25.0f);
    EXPECT_FLOAT_EQ(at(C, K::POSX, 0, setup), 1.0f);
    gOptions->adjustXYPosEvenIfPartsAreLocked = true;
    // Another 0.25 is 10 units: P goes to 35 and C, now allowed to move, from 1 to -9. The 20 it
    // missed while locked are not made up.
    gController.ChangeCellPivot(cell, MoVector2(0.75f, 0.5f));
    EXPECT_FLOAT_EQ(at(P, K::POSX, 0, setup), 35.0f);
    EXPECT_FLOAT_EQ(at(C, K::POSX, 0, setup), -9.0f);
}

TEST_F(MoControllerKeyChangesTest, PositionOffsetPassesThroughThePartsRotationAndScaleAtEachKey) {
    key(P, K::POSX, 0, 0.0f, walk);
    key(P, K::POSY, 0, 0.0f, walk);
    key(P, K::POSX, 10, 0.0f, walk);
    key(P, K::POSY, 10, 0.0f, walk);
    key(P, K::ROTZ, 0, 0.0f, walk);
    key(P, K::ROTZ, 10, 90.0f, walk);
    // The only scale key holds on after frame 0, so the factor 2 is in effect at frame 10 as well.
    key(P, K::LSCX, 0, 2.0f, walk);
    MoChangePositionWithPartAnimesParams params;
    params.partAnimes = {walk->anime(P)};
    params.valueMerge = addKeyValue;
    params.offset = MoVector2(10.0f, 0.0f);
    MoEditOperations::beginUndoGroup();   // as its callers do: one step
    gController.ChangePositionWithPartAnimes(params);
    MoEditOperations::endUndoGroup();
    EXPECT_FLOAT_EQ(at(P, K::POSX, 0, walk), 20.0f);   // local scale 2 in x
    EXPECT_FLOAT_EQ(at(P, K::POSY, 0, walk), 0.0f);
    // At frame 10 the offset (10, 0) is scaled to (20, 0) and then turned by 90 degrees to (0,
    // 20). The sine and cosine are rounded, so a small tolerance is needed.
    EXPECT_NEAR(at(P, K::POSX, 10, walk), 0.0f, 1e-4f);   // turned by 90 degrees there
    EXPECT_NEAR(at(P, K::POSY, 10, walk), 20.0f, 1e-4f);   // scaled, then turned
    ASSERT_EQ(pack.undoBuffer()->undoStack().size(), 1u);
    ASSERT_TRUE(gUndoBuffer->undo());
    EXPECT_FLOAT_EQ(at(P, K::POSX, 0, walk), 0.0f);
    EXPECT_FLOAT_EQ(at(P, K::POSX, 10, walk), 0.0f);
}

TEST_F(MoControllerKeyChangesTest, InterpolationChangesTheKeyInEffectOfInterpolatableKinds) {
    key(P, K::POSX, 2, 1.0f, walk);
    key(P, K::POSX, 8, 2.0f, walk);
    key(P, K::HIDE, 2, false, walk);
    selectPartRow(P);
    timeline.active = P;
    // Frame 5 lies between the keys at 2 and 8, so the key at 2 is the one in effect.
    setFrame(5);
    EXPECT_EQ(gController.applyInterpolationType(nullptr, T::invalid), T::invalid);
    EXPECT_EQ(find(P, K::POSX, 2, walk)->ipType, T::linear);

    // With no type given and no chooser asked for, the call reports the type of the key in effect.
    EXPECT_EQ(gController.ChangeInterpolationType(nullptr, T::invalid, false), T::linear);
    EXPECT_EQ(gController.applyInterpolationType(nullptr, T::bezier), T::bezier);
    EXPECT_EQ(find(P, K::POSX, 2, walk)->ipType, T::bezier);   // in effect at frame 5
    EXPECT_EQ(find(P, K::POSX, 8, walk)->ipType, T::linear);
    EXPECT_EQ(find(P, K::HIDE, 2, walk)->ipType, T::linear);   // not interpolatable
}

TEST_F(MoControllerKeyChangesTest, TheChooserOffersTheProjectsTypesAndDismissingChangesNothing) {
    key(P, K::POSX, 0, 1.0f, walk);
    selectPartRow(P);
    ChooserFake chooser;
    // The invalid entries only fill up the list and must not be offered.
    project.supportedInterpolationTypes = {T::none, T::linear, T::bezier, T::invalid, T::invalid,
                                           T::invalid, T::invalid};
    // The fake still answers invalid, so the chooser counts as dismissed: the hermite passed in is
    // neither returned nor applied.
    EXPECT_EQ(gController.ChangeInterpolationType(nullptr, T::hermite, true), T::invalid);
    EXPECT_EQ(chooser.offered, (std::vector<T>{T::none, T::linear, T::bezier}));
    EXPECT_EQ(find(P, K::POSX, 0, walk)->ipType, T::linear);

    chooser.answer = T::none;
    EXPECT_EQ(gController.ChangeInterpolationType(nullptr, T::hermite, true), T::none);
    EXPECT_EQ(find(P, K::POSX, 0, walk)->ipType, T::none);
}

} // namespace
