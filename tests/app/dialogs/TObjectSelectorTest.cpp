// The object selector on its own: a pack row's check reaches its
// animations, Select Updates picks modified items only, Return with a
// row's box focused does not close and with a button focused confirms, the
// minimum size, and the check counts and locks of rows that dependencies
// hold.

#include "app/dialogs/TObjectSelector.h"
#include "app/model/MoAnime.h"
#include "app/model/MoAnimePack.h"
#include "platform/ui/Keys.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/StdCtrls.h"
#include "tests/app/dialogs/MoDialogTestScene.h"

#include <functional>
#include <memory>

namespace {

// Sets up a selector with one pack row and two animation rows under it, none of them checked or
// modified. The selector works on the params it was given: it adjusts the bounds there and puts
// the chosen items there, which is where the tests read the outcome.
class ObjectSelector : public MoDialogScene {
protected:
    void SetUp() override {
        MoDialogScene::SetUp();
        // Smaller than the selector allows, and set before it is built, since the constructor
        // already corrects the bounds in params.
        params.bounds = MoRectOf<int>(50, 60, 300, 100);
        selector = std::make_unique<TObjectSelector>(nullptr, params);
        // Cleared before the rows are added, so that a test which needs a modified item marks it
        // itself.
        pack->modified = false;
        walk->modified = false;
        setup->modified = false;
        // The first argument is the parent row's item, null for a top row. The pack goes in before
        // the animations that name it as their parent.
        selector->AddItem(nullptr, pack, u"hero.moae", false);
        selector->AddItem(pack, setup, u"Setup", false);
        selector->AddItem(pack, walk, u"walk", false);
    }
    void TearDown() override {
        // The rows refer to items of the scene, so the selector goes first.
        selector.reset();
        MoDialogScene::TearDown();
    }
    TCheckBox* box(MoProjectItem* item) { return selector->extra(item)->checkBox; }
    // Runs the selector modally with act inside; its result.
    bool run(std::function<void(TObjectSelector&)> act) {
        // Arranged before OpenModal, which does not return until act has closed the selector.
        whileShown<TObjectSelector>(act);
        return selector->OpenModal();
    }

    // Declared before the selector, which uses it, and therefore destroyed after it.
    ObjectSelectorParams params;
    std::unique_ptr<TObjectSelector> selector;
};

TEST_F(ObjectSelector, APackCheckReachesItsAnimationsAndOkReturnsTheCheckedItems) {
    EXPECT_EQ(params.bounds.w, 504) << "a stored width of 300 opens 504 wide";
    EXPECT_EQ(params.bounds.h, 190);
    EXPECT_EQ(selector->extra(walk)->text->Text(), u"        walk") << "indented under its pack";
    EXPECT_TRUE(run([&](TObjectSelector& shown) {
        EXPECT_GE(shown.Width(), 504);
        MoUiTest::Click(box(pack));
        EXPECT_TRUE(box(setup)->IsChecked());
        EXPECT_TRUE(box(walk)->IsChecked());
        // Takes setup out again, so the next click on the pack meets a mixed state: setup is off
        // already and walk is still on.
        MoUiTest::Click(box(setup));
        MoUiTest::Click(box(pack));
        EXPECT_FALSE(box(walk)->IsChecked()) << "unchecking the pack unchecks every checked one";
        MoUiTest::Click(box(walk));
        // walk was checked through the pack, unchecked, then checked directly. The count stands at
        // 1, so the earlier check was taken off again.
        EXPECT_EQ(shown.extra(walk)->checkCount, 1);
        // Return with a row's box focused does not close.
        box(walk)->SetFocus();
        MoUiTest::KeyPress(&shown, vkReturn);
        EXPECT_TRUE(shown.Visible());
        // With a button focused it confirms: Clear Selection is not pressed.
        shown.ClearButton->SetFocus();
        MoUiTest::KeyPress(&shown, vkReturn);
        // Ends the modal run even if Return did not, so a failure shows up as a failed check and
        // not as a hanging test.
        if (shown.ModalResult() == mrNone) shown.SetModalResult(mrAbort);
    }));
    // Walk alone also shows that Return did not press the focused Clear button, which would have
    // left nothing.
    EXPECT_EQ(params.items, std::vector<MoProjectItem*>{walk});
    EXPECT_EQ(selector->resultState(), 1);
}

TEST_F(ObjectSelector, SelectUpdatesPicksModifiedItemsAndEscapeCancels) {
    pack->modified = true;
    // A selector of its own, filled after the pack is marked as modified; the fixture's rows were
    // added while it was not.
    std::unique_ptr<TObjectSelector> marked(new TObjectSelector(nullptr, params));
    marked->AddItem(nullptr, pack, u"hero.moae", false);
    marked->AddItem(pack, walk, u"walk", true);
    EXPECT_EQ(marked->extra(walk)->checkCount, 0) << "a row that starts checked counts nothing";
    EXPECT_EQ(marked->extra(pack)->text->Color(), 0xFFFFC060u) << "unsaved changes in orange";
    whileShown<TObjectSelector>([&](TObjectSelector& shown) {
        MoUiTest::Click(shown.ModOnlyButton);
        EXPECT_TRUE(shown.extra(pack)->checkBox->IsChecked());
        EXPECT_TRUE(shown.extra(walk)->checkBox->IsChecked()) << "the modified pack checks its animations";
        MoUiTest::Click(shown.ClearButton);
        EXPECT_FALSE(shown.extra(pack)->checkBox->IsChecked());
        MoUiTest::KeyPress(&shown, vkEscape);
    });
    EXPECT_FALSE(marked->OpenModal());
    // Nothing is handed back on a cancel, whatever was checked before.
    EXPECT_TRUE(params.items.empty());
    EXPECT_EQ(params.bounds.w, 504) << "the rectangle is written back on a cancel too";
}

TEST_F(ObjectSelector, ARowHeldByADependencyIsLockedUntilItGoes) {
    std::unique_ptr<TObjectSelector> deps(new TObjectSelector(nullptr, params));
    deps->AddItem(nullptr, setup, u"Setup", false);
    const std::vector<MoProjectItem*> needsSetup{setup};
    // Both rows are top rows, so no parent link joins them: what happens to setup below comes from
    // the dependency alone.
    deps->AddItem(nullptr, walk, u"walk", false, &needsSetup);
    // Switched on before walk is checked, so that the check finds dependencies in force.
    deps->DependencyCheckBox->SetIsChecked(true);
    ObjectSelectorItem* held = deps->extra(setup);
    deps->extra(walk)->checkBox->SetIsChecked(true);
    EXPECT_TRUE(held->checkBox->IsChecked());
    EXPECT_FALSE(held->checkBox->Enabled()) << "checked only by the dependency: locked";
    deps->extra(walk)->checkBox->SetIsChecked(false);
    EXPECT_FALSE(held->checkBox->IsChecked());
    EXPECT_TRUE(held->checkBox->Enabled());

    held->checkBox->SetIsChecked(true);   // the user's own check first
    // Two reasons now hold the row, the user's check and walk's need. Unchecking walk removes one
    // of them, which unlocks the row but leaves it checked.
    deps->extra(walk)->checkBox->SetIsChecked(true);
    EXPECT_FALSE(held->checkBox->Enabled());
    deps->extra(walk)->checkBox->SetIsChecked(false);
    EXPECT_TRUE(held->checkBox->IsChecked()) << "the user's check stays";
    EXPECT_TRUE(held->checkBox->Enabled());
}

}  // namespace
