// The weight rules of the manual weight window on a binding of its own:
// normalisation with its carry, the brush step, average, smooth, reset,
// copy and paste, the touched marks, the 20-slot history and the commit.

#include "app/editors/mesh/MoManualWeightCore.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// Bones 2, 5, 9, 11, 14, 20 named A to F.
const int kBones[] = {2, 5, 9, 11, 14, 20};

// count may be at most 6, the length of kBones. A count of 3 gives the bones 2, 5 and 9, named A,
// B and C.
std::vector<MoWeightBone> bonesFor(int count) {
    std::vector<MoWeightBone> bones;
    for (int i = 0; i < count; ++i)
        bones.push_back({kBones[i], UnicodeString(std::u16string(1, char16_t(u'A' + i))), 0xFF000000u, true});
    return bones;
}

// A binding of vertices, each with one entry per bone of the given weights.
MoMeshBind bindOf(const std::vector<std::vector<int>>& weights) {
    // The bone indices have gaps, so an entry's position in params is not its bone index: the
    // third weight of a vertex belongs to bone 9. Tests go from one to the other through kBones.
    MoMeshBind bind;
    for (const std::vector<int>& vertex : weights) {
        MoMeshBindInfo info;
        for (std::size_t b = 0; b < vertex.size(); ++b) {
            MoWeightParam p;
            p.boneIndex = kBones[b];
            p.weight = vertex[b];
            info.params.push_back(p);
        }
        // Kept equal to the length of params, as each vertex carries its own entry count beside
        // the list.
        info.bindBoneNum = static_cast<int>(info.params.size());
        bind.bindInfos.push_back(info);
    }
    return bind;
}

// Reads in the order of the entries, not of the rows, so sorting the rows leaves the expected
// lists of a test as they are.
std::vector<int> weightsOf(const MoMeshBind& bind, int vertex) {
    std::vector<int> out;
    for (const MoWeightParam& p : bind.bindInfos[static_cast<std::size_t>(vertex)].params) out.push_back(p.weight);
    return out;
}

// The rows of the selection with every lock box as given (true: checked).
void build(MoManualWeightCore& core, MoMeshBind& bind, const std::vector<int>& selected, int bones,
           const std::vector<bool>& checked = {}) {
    // buildRows sets the boxes itself and clears that of a zero weight, so the wanted flags must
    // be written after it. With checked empty, the boxes stay as buildRows set them.
    core.buildRows(bind, selected, bonesFor(bones));
    // Flags go by row position, not by bone index, and a list longer than the rows is cut off.
    for (std::size_t i = 0; i < checked.size() && i < core.rows.size(); ++i) core.rows[i].checked = checked[i];
}

// Each reference names its weight by binding, vertex and bone index, so the binding has to outlive
// the map.
std::map<int, MoWeightEntryRef> entriesOf(MoMeshBind& bind, int vertex) {
    std::map<int, MoWeightEntryRef> entries;
    for (const MoWeightParam& p : bind.bindInfos[static_cast<std::size_t>(vertex)].params)
        entries[p.boneIndex] = {&bind, vertex, p.boneIndex};
    return entries;
}

} // namespace

TEST(ManualWeightRules, ATypedWeightIsAbsorbedByTheOtherCheckedBones) {
    struct Case {
        const char* what;
        std::vector<int> start;
        std::vector<bool> checked;
        int row;
        int typed;
        std::vector<int> expected;
    };
    // In the first case 80 takes 30 more, 15 from each other bone. In the second, 50 is split into
    // 25 and 25: 20 stops at 0 and its missing 5 comes off the other bone. In the third, 7 over
    // three bones is 2 each with 1 left over: 27, 28 and 0 with 2 uncovered, and the next pass
    // takes 1 each for 26 and 27.
    const Case cases[] = {
        {"lowering shares the difference", {50, 30, 20}, {true, true, true}, 0, 80, {80, 15, 5}},
        {"a clamp carries into a second pass", {50, 30, 20}, {true, true, true}, 0, 100, {100, 0, 0}},
        {"the remainder goes to the lower bone index first, then the carry", {40, 30, 30, 0}, {true, true, true, true},
         0, 47, {47, 26, 27, 0}},
        {"a cleared box holds its weight", {40, 60, 0}, {false, true, true}, 2, 30, {40, 30, 30}},
        {"with nothing free the changed bone takes the difference", {40, 60}, {true, false}, 0, 10, {40, 60}},
        {"raising fills the lowest first", {100, 0, 0}, {true, true, true}, 0, 0, {0, 50, 50}},
        {"out of range typed weights are held by the row's range", {50, 50}, {true, true}, 0, 300, {100, 0}},
        {"below zero as well", {50, 50}, {true, true}, 0, -5, {0, 100}},
    };
    for (const Case& c : cases) {
        MoMeshBind bind = bindOf({c.start});
        MoManualWeightCore core;
        build(core, bind, {0}, static_cast<int>(c.start.size()), c.checked);
        // The case counts bones by their place in kBones; rowOf finds the row that shows the bone,
        // whatever the order of the rows.
        core.typeWeight(core.rowOf(kBones[c.row]), c.typed);
        EXPECT_EQ(weightsOf(bind, 0), c.expected) << c.what;
    }
}

TEST(ManualWeightRules, BulkOperationsShareAndRound) {
    struct Case {
        const char* what;
        std::vector<int> start;
        std::function<void(MoManualWeightCore&, MoMeshBind&)> run;
        std::vector<int> expected;
    };
    auto smoothWith = [](std::vector<float> automatic) {
        // The list is captured by value, since the parameter is gone by the time the returned
        // function runs.
        return [automatic](MoManualWeightCore& core, MoMeshBind& bind) {
            std::map<int, std::vector<std::pair<MoWeightEntryRef, float>>> groups;
            // One group with the entries of vertex 0, each paired with its automatic weight. The
            // weights need not add up to 1, as the case with 1, 1, 1 shows.
            for (std::size_t b = 0; b < automatic.size(); ++b) groups[0].push_back({{&bind, 0, kBones[b]}, automatic[b]});
            core.smooth(groups);
        };
    };
    // Three bones get 33 each and the 1 left over goes to the first. Six bones get 16 each, which
    // makes 96, so the first four take one more. Smoothing by equal weights rounds 33.3 to 33 and
    // is short by 1, which the first of the equal bones receives.
    const Case cases[] = {
        {"average of three bones", {10, 20, 70}, [](auto& core, auto&) { core.average(); }, {34, 33, 33}},
        {"average of six bones", {100, 0, 0, 0, 0, 0}, [](auto& core, auto&) { core.average(); },
         {17, 17, 17, 17, 16, 16}},
        {"smoothing shares by the automatic weights", {100, 0, 0}, smoothWith({0.2f, 0.3f, 0.5f}), {20, 30, 50}},
        {"smoothing rounds and gives the remainder to the largest", {100, 0, 0}, smoothWith({1, 1, 1}), {34, 33, 33}},
        {"a vertex without automatic weight is shared as average does", {100, 0, 0}, smoothWith({0, 0, 0}),
         {34, 33, 33}},
        {"reset returns to the weights of the first touch",
         {60, 40},
         [](auto& core, auto&) {
             core.typeWeight(0, 90);
             core.resetAll();
         },
         {60, 40}},
    };
    for (const Case& c : cases) {
        MoMeshBind bind = bindOf({c.start});
        MoManualWeightCore core;
        // Each box is checked explicitly: buildRows clears the boxes of zero weights, and {100, 0,
        // 0} would otherwise begin with a single free bone.
        build(core, bind, {0}, static_cast<int>(c.start.size()), std::vector<bool>(c.start.size(), true));
        c.run(core, bind);
        EXPECT_EQ(weightsOf(bind, 0), c.expected) << c.what;
    }
}

TEST(ManualWeightRules, RowsFollowTheSelection) {
    // Vertex 0: 60 and 40 and 0 on a third bone; vertex 1 30 on the first.
    MoMeshBind bind = bindOf({{60, 40, 0}, {30, 70, 0}});
    MoManualWeightCore core;
    core.buildRows(bind, {0}, bonesFor(3));
    ASSERT_EQ(core.rows.size(), 3u);
    EXPECT_EQ((std::vector<bool>{core.rows[0].checked, core.rows[1].checked, core.rows[2].checked}),
              (std::vector<bool>{true, true, false}))
        << "a zero weight clears its box";
    // The circle is 1 for a weight the selection agrees on, 0 for a weight of zero and 2 once the
    // selected vertices differ, here 60 against 30 after the second buildRows.
    EXPECT_EQ(core.rows[0].circle, 1);
    EXPECT_EQ(core.rows[2].circle, 0);

    core.buildRows(bind, {0, 1}, bonesFor(3));
    EXPECT_EQ(core.rows[0].weightNow(), 60) << "the first selected vertex shows";
    EXPECT_EQ(core.rows[0].circle, 2) << "the vertices differ";
    // Each vertex is normalised by itself: vertex 0 gives 20 of its 40, vertex 1 gives 50 of its
    // 70, and both end with 20 on the second bone.
    core.typeWeight(0, 80);
    EXPECT_EQ(weightsOf(bind, 0), (std::vector<int>{80, 20, 0}));
    EXPECT_EQ(weightsOf(bind, 1), (std::vector<int>{80, 20, 0})) << "every selected vertex takes the weight";
    // A typed weight is one step, however many vertices it reaches.
    EXPECT_EQ(core.undoCount(), 1);

    core.sortRows(MoManualWeightCore::sortNowDown, false);
    EXPECT_EQ(core.rows[0].bone, kBones[0]);
    core.sortRows(MoManualWeightCore::sortNone, false);
    EXPECT_EQ(core.rows.back().bone, kBones[2]) << "no sort: checked rows first";
}

TEST(ManualWeightRules, CopyAndPasteReachCheckedRowsOnly) {
    MoMeshBind bind = bindOf({{20, 20, 20, 20, 20}});
    MoManualWeightCore core;
    build(core, bind, {0}, 5, {false, false, true, false, true});
    // 30 and 10 beside the three untouched 20s make 100, so normalising has nothing left to move
    // and the pasted values stand as they are.
    core.paste({30, 10});
    EXPECT_EQ(weightsOf(bind, 0), (std::vector<int>{20, 20, 30, 20, 10}))
        << "the third row takes the first value, the fifth the second";
    EXPECT_EQ(core.copyWeights(), (std::vector<int>{30, 10}));

    // A block from elsewhere: values outside the range clamp, then normalise.
    MoMeshBind other = bindOf({{50, 50, 0}});
    MoManualWeightCore second;
    build(second, other, {0}, 3, {true, true, true});
    // -5 becomes 0 and 300 becomes 100. The third row is checked too, but the list has no value
    // for it and it keeps its 0.
    second.paste({-5, 300});
    EXPECT_EQ(weightsOf(other, 0), (std::vector<int>{0, 100, 0}));

    // Identical weights record no step.
    const int steps = second.undoCount();
    second.paste(second.copyWeights());
    EXPECT_EQ(second.undoCount(), steps);
}

TEST(ManualWeightRules, TheBrushStepStartsFromTheBaseAndErases) {
    MoMeshBind bind = bindOf({{20, 40, 40}});
    MoManualWeightCore core;
    build(core, bind, {0}, 3, {true, true, true});
    const auto entries = entriesOf(bind, 0);
    // Both calls belong to one stroke, as pushHistory has not been called between them: 20 + 30 =
    // 50 first, then 20 + 50 = 70.
    core.addWeight(kBones[0], 30, entries);
    core.addWeight(kBones[0], 50, entries);
    EXPECT_EQ(weightsOf(bind, 0)[0], 70) << "base 20 and the strongest touch, not the sum";
    // A smaller amount brings the weight down again, 20 + 10 = 30. addWeight replaces what the
    // stroke did before, so keeping the strongest touch is up to its caller.
    core.addWeight(kBones[0], 10, entries);
    EXPECT_EQ(weightsOf(bind, 0)[0], 30);
    // Ends the stroke with {30, 35, 35}. Erasing then stops at 0 and frees 30, which is 15 for
    // each of the other two.
    core.pushHistory();
    core.addWeight(kBones[0], -100, entries);
    EXPECT_EQ(weightsOf(bind, 0), (std::vector<int>{0, 50, 50})) << "erasing frees the weight for the others";
    // Only the third bone stays checked, so the painted row is itself a cleared one and the amount
    // of 100 must have no effect.
    core.rows[core.rowOf(kBones[1])].checked = false;
    core.rows[core.rowOf(kBones[0])].checked = false;
    const std::vector<int> held = weightsOf(bind, 0);
    core.addWeight(kBones[0], 100, entries);
    EXPECT_EQ(weightsOf(bind, 0), held) << "a cleared row is not painted";
}

TEST(ManualWeightHistory, RingOfTwentySlots) {
    MoMeshBind bind = bindOf({{50, 50}});
    MoManualWeightCore core;
    build(core, bind, {0}, 2, {true, true});
    // Even turns type 60 and odd turns 40, so no turn repeats the weight before it and each one
    // records a step.
    for (int i = 0; i < 25; ++i) core.typeWeight(0, i % 2 ? 40 : 60);
    int undone = 0;
    while (core.undo()) ++undone;
    // Twenty slots hold twenty states, which leaves nineteen steps back: 25 - 19 = 6, and the
    // sixth step typed 40. The starting {50, 50} has dropped out of the ring.
    EXPECT_EQ(undone, 19);
    EXPECT_FALSE(core.canUndo());
    EXPECT_EQ(weightsOf(bind, 0), (std::vector<int>{40, 60})) << "after step six";
    EXPECT_TRUE(core.redo());
    EXPECT_EQ(weightsOf(bind, 0), (std::vector<int>{60, 40}));
    core.typeWeight(0, 10);
    EXPECT_FALSE(core.canRedo()) << "a new step drops the redo branch";
    EXPECT_TRUE(core.undo());
    EXPECT_EQ(weightsOf(bind, 0), (std::vector<int>{60, 40}));
}

TEST(ManualWeightHistory, EntriesSurviveABoneAddedWhileOpen) {
    MoMeshBind bind = bindOf({{50, 50}, {50, 50}});
    MoManualWeightCore core;
    build(core, bind, {0, 1}, 2, {true, true});
    core.typeWeight(0, 70);
    // A third bone becomes bindable: every entry list grows.
    MoManualWeightCore::updateBindData(bind, bonesFor(3), [](int, int) { return MoVector3(1, 2, 3); });
    EXPECT_EQ(bind.bindInfos[1].params.size(), 3u);
    // The callback gives a z of 3, yet the new entry holds 0: a bone's offset stays in the plane.
    EXPECT_EQ(bind.bindInfos[1].params[2].offset.z, 0.0f);
    // The rows are built again for the third bone, while the history from before the growth is
    // kept.
    core.buildRows(bind, {0, 1}, bonesFor(3));
    core.typeWeight(core.rowOf(kBones[2]), 20);
    EXPECT_TRUE(core.undo());
    EXPECT_TRUE(core.undo());
    // The two undos take back weights, not the growth: the third entry remains, with the 0 it was
    // added with.
    EXPECT_EQ(weightsOf(bind, 1), (std::vector<int>{50, 50, 0}));
}

TEST(ManualWeightCommit, WritesNetChangesOnly) {
    MoMeshBind a = bindOf({{50, 50}});
    MoMeshBind b = bindOf({{30, 70}});
    MoManualWeightCore core;
    auto alive = [](const MoMeshBind*) { return true; };
    build(core, a, {0}, 2, {true, true});
    core.typeWeight(0, 80);
    // Moving to another binding keeps the edits of the first one pending in the core, so one
    // commit covers both.
    build(core, b, {0}, 2, {true, true});
    core.typeWeight(0, 10);
    core.typeWeight(0, 30);   // back where it was
    std::vector<std::pair<std::vector<int>, std::vector<int>>> written;
    // The result counts the bindings written. The second one went from 30 to 10 and back to 30, so
    // it has no net change and the callback is not called for it.
    EXPECT_EQ(core.commit(
                  [&](MoMeshBind* target, MoMeshBind* edited) {
                      // At this point the target is back at {50, 50} and edited holds {80, 20}. A
                      // callback can therefore record the old state for undo before it assigns the
                      // new one.
                      written.push_back({weightsOf(*target, 0), weightsOf(*edited, 0)});
                      *target = *edited;
                  },
                  alive),
              1);
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0].first, (std::vector<int>{50, 50})) << "the target holds the first weights";
    EXPECT_EQ(written[0].second, (std::vector<int>{80, 20}));
    EXPECT_FALSE(a.isEdit || a.bindInfos[0].isEdit || a.bindInfos[0].params[0].isEdit) << "marks cleared";
    // The committed weight becomes the new base, from which later edits are measured.
    EXPECT_EQ(a.bindInfos[0].params[0].orgWeight, 80);
    EXPECT_TRUE(core.editedBinds.empty() && core.editedParams.empty());
}
