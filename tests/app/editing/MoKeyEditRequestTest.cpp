/*
 * Checks key edit requests in two stages: first the request as a plain value, then what
 * applyKeyEditRequest does with it on a small scene. The apply tests fill a request, run it
 * through gEditOperations and judge the result by the visits a hook recorded, by the keys left in
 * the tracks and by the number of undo steps. The recorded visits live in one global list, which
 * the fixture empties for each test. The last fixture repeats the pattern on the setup animation,
 * with its own options installed globally, to watch mesh weights follow bone edits.
 */
#include "app/editing/MoKeyEditRequest.h"

#include <gtest/gtest.h>

namespace {

// Stands in for a filter whose address is compared after copying; no test here runs a request with
// it.
struct AcceptAll : MoKeyEditPartFilter {
    bool operator()(MoPart*) override { return true; }
};

void noAction(MoPart*, int, const MoKeyEditRequest&) {}

TEST(MoKeyEditRequest, DefaultsAddressCurrentPartAndFrameButNoKindUntilListed) {
    MoKeyEditRequest request;
    EXPECT_EQ(request.attributeScope, 1);
    EXPECT_EQ(request.partScope, 0);
    EXPECT_EQ(request.frameScope, 0);
    EXPECT_EQ(request.fromFrame, -1);
    EXPECT_EQ(request.toFrame, -1);
    EXPECT_FALSE(request.createKey);
    EXPECT_FALSE(request.includeCurrentFrame);
    // A fresh request has an empty kinds list, so firstKind() has to answer invalid instead of
    // reading a first element.
    EXPECT_EQ(request.firstKind(), MoAttributeKind::invalid);
    EXPECT_EQ(request.valueMerge, nullptr);
    // A value that was not set reads as zero and as a null object, so reading it does not need a
    // check first.
    EXPECT_EQ(request.value.asInt(), 0);
    EXPECT_EQ(request.value.asObject<int>(), nullptr);
}

TEST(MoKeyEditRequest, CopyOwnsItsListsAndSharesTheFunctors) {
    AcceptAll filter;
    MoKeyEditRequest request;
    request.kinds = {MoAttributeKind::POSX, MoAttributeKind::POSY, MoAttributeKind::ALPH};
    int a = 0, b = 0;
    // The part pointers are addresses of two ints. They serve for comparison alone and must not be
    // followed as parts.
    request.targetParts = {reinterpret_cast<MoPart*>(&a), reinterpret_cast<MoPart*>(&b)};
    request.targetFrames = {1, 2, 3, 4, 5};
    request.partFilter = &filter;
    request.frameHook = &noAction;
    request.value = 2.5f;

    MoKeyEditRequest copy(request);
    EXPECT_EQ(copy.kinds, request.kinds);
    EXPECT_EQ(copy.targetParts, request.targetParts);
    EXPECT_EQ(copy.targetFrames, request.targetFrames);
    // Equal contents at different addresses show that the lists were duplicated. The filter and
    // the hook below keep the same address, so the filter object has to outlive both requests.
    EXPECT_NE(copy.kinds.data(), request.kinds.data());
    EXPECT_NE(copy.targetFrames.data(), request.targetFrames.data());
    EXPECT_EQ(copy.partFilter, &filter);
    EXPECT_EQ(copy.frameHook, &noAction);
    EXPECT_FLOAT_EQ(copy.value.asFloat(), 2.5f);
    EXPECT_EQ(copy.firstKind(), MoAttributeKind::POSX);

    copy.targetFrames.push_back(6);
    EXPECT_EQ(request.targetFrames.size(), 5u);
}

}  // namespace

#include "MoKeyEditTestScene.h"

namespace {

using K = MoAttributeKind;

// recordVisit is a free function with no state of its own, so its visits are collected here, in
// the order they happen.
std::vector<std::pair<MoPart*, int>> gVisits;
void recordVisit(MoPart* part, int frame, const MoKeyEditRequest&) { gVisits.emplace_back(part, frame); }

class ApplyKeyEditRequestTest : public MoKeyEditTest {
protected:
    // The test framework builds a new fixture object for each test, so every test starts with no
    // visits. A test that compares several runs has to clear the list between them.
    ApplyKeyEditRequestTest() { gVisits.clear(); }
    // Leaves attributeScope and frameScope at their defaults of 1 and 0. A caller that wants
    // anything but the current frame has to set frameScope itself.
    MoKeyEditRequest listed(std::vector<MoPart*> parts, K kind) {
        MoKeyEditRequest request;
        request.kinds = {kind};
        request.partScope = MoKeyEditRequest::kListedParts;
        request.targetParts = std::move(parts);
        return request;
    }
};

TEST_F(ApplyKeyEditRequestTest, FrameScopesVisitTheirFramesAndSkipLockedParts) {
    MoPart* a = add(u"a");
    MoPart* locked = add(u"locked");
    locked->locked = true;
    setFrame(4);
    struct Case {
        int scope, from, to;
        std::vector<int> listed;
        std::vector<int> expected;
    };
    // A range includes both ends, so 2 to 4 gives three visits and 6 to 6 gives one. A reversed
    // range such as 5 to 3 is empty and is not swapped. Listed frames are neither sorted nor made
    // unique: 9, 1, 9 gives three visits in that order.
    const Case cases[] = {
        {MoKeyEditRequest::kCurrentFrame, -1, -1, {}, {4}},
        {MoKeyEditRequest::kFrameRange, 2, 4, {}, {2, 3, 4}},
        {MoKeyEditRequest::kFrameRange, 5, 3, {}, {}},
        {MoKeyEditRequest::kFrameRange, 6, 6, {}, {6}},
        {MoKeyEditRequest::kListedFrames, -1, -1, {9, 1, 9}, {9, 1, 9}},
    };
    for (const Case& c : cases) {
        gVisits.clear();
        // The locked part is listed in every case, yet the expected visits name the unlocked one
        // alone.
        MoKeyEditRequest request = listed({a, locked}, K::POSX);
        request.frameScope = c.scope;
        request.fromFrame = c.from;
        request.toFrame = c.to;
        request.targetFrames = c.listed;
        request.frameHook = &recordVisit;
        gEditOperations->applyKeyEditRequest(request, true);
        std::vector<std::pair<MoPart*, int>> expected;
        for (int frame : c.expected) expected.emplace_back(a, frame);
        EXPECT_EQ(gVisits, expected) << "scope " << c.scope << " from " << c.from;
    }
    // The locked part does not even get an empty part animation. The other part has one although
    // the hook added no key, so applying the request is what created it.
    EXPECT_EQ(walk->anime(locked), nullptr);
    EXPECT_NE(walk->anime(a), nullptr);
}

TEST_F(ApplyKeyEditRequestTest, EveryKeyFrameScopeAndSiblingsOfSetPartAttributeKey) {
    MoPart* a = add(u"a");
    MoPart* b = add(u"b");
    MoPart* c = add(u"c");
    for (MoPart* part : {a, b, c}) {
        key(part, K::ROTZ, 1, 10.0f);
        key(part, K::ROTZ, 8, 20.0f);
    }
    // The first part added is the current one, so this call names b while a is current. Both gain
    // 5 on each of their keys, 10 to 15 and 20 to 25, and c, which is neither, keeps its values.
    // Two parts with two keys each still make one undo step.
    setPartAttributeKey(K::ROTZ, 5.0f, false, b);
    EXPECT_EQ(floats(a, K::ROTZ), (std::map<int, float>{{1, 15.0f}, {8, 25.0f}}));
    EXPECT_EQ(floats(b, K::ROTZ), (std::map<int, float>{{1, 15.0f}, {8, 25.0f}}));
    EXPECT_EQ(floats(c, K::ROTZ), (std::map<int, float>{{1, 10.0f}, {8, 20.0f}}));
    EXPECT_EQ(undoSteps(), 1u);
    undo();
    EXPECT_EQ(floats(a, K::ROTZ), (std::map<int, float>{{1, 10.0f}, {8, 20.0f}}));
}

TEST_F(ApplyKeyEditRequestTest, DeferredVisitsSeeTheOldValues) {
    MoPart* a = add(u"a");
    key(a, K::POSX, 3, 1.0f);
    MoKeyEditRequest request = listed({a}, K::POSX);
    request.frameScope = MoKeyEditRequest::kListedFrames;
    // Listing frame 3 twice shows whether the second visit sees the result of the first. With true
    // both visits read 1 and both write 1 + 2 = 3. With false, starting from 3, the first writes 5
    // and the second builds on it to reach 7.
    request.targetFrames = {3, 3};
    request.valueMerge = &addKeyValue;
    request.value = 2.0f;
    gEditOperations->applyKeyEditRequest(request, true);
    EXPECT_EQ(floatAt(a, K::POSX, 3), 3.0f);
    gEditOperations->applyKeyEditRequest(request, false);
    EXPECT_EQ(floatAt(a, K::POSX, 3), 7.0f);
    // The flag is shared static state, so a run in either mode has to leave it on for the edits
    // that follow.
    EXPECT_TRUE(MoEditOperations::sDoActionNow_);
}

TEST_F(ApplyKeyEditRequestTest, RestrictXYAsIntegerTruncatesRequestValuesOnly) {
    MoPart* a = add(u"a");
    key(a, K::POSX, 0, 0.0f);
    key(a, K::POSY, 0, 0.0f);
    project.settings_.restrictXYAsInteger = true;
    MoKeyEditRequest request = listed({a}, K::POSX);
    request.valueMerge = &assignKeyValue;
    // A negative value tells truncation from rounding down: -2.7 becomes -2, where a floor would
    // give -3. The direct setKeyValue call further down stores -2.7 unchanged under the same
    // project setting.
    request.value = -2.7f;
    gEditOperations->applyKeyEditRequest(request, true);
    EXPECT_EQ(floatAt(a, K::POSX, 0), -2.0f);
    gEditOperations->setKeyValue(K::POSY, -2.7f, false, a, 0, nullptr, nullptr);
    EXPECT_EQ(floatAt(a, K::POSY, 0), -2.7f);
}

TEST_F(ApplyKeyEditRequestTest, CreateKeyAddsOnlyKindsThePartTypeMayCarry) {
    MoPart* a = add(u"a");
    MoPart* bone = add(u"bone", MoPartType::armature);
    // Both parts get the same request with createKey on. The normal part gains a key at frame 2
    // that takes the assigned 0.5, while the armature part is passed over without a key, so a
    // mixed list of parts can be sent in one request.
    MoKeyEditRequest request = listed({a, bone}, K::LALP);
    request.frameScope = MoKeyEditRequest::kListedFrames;
    request.targetFrames = {2};
    request.createKey = true;
    request.valueMerge = &assignKeyValue;
    request.value = 0.5f;
    gEditOperations->applyKeyEditRequest(request, true);
    EXPECT_EQ(floatAt(a, K::LALP, 2), 0.5f);
    EXPECT_EQ(find(bone, K::LALP, 2), nullptr);
}

TEST_F(ApplyKeyEditRequestTest, ValueOperationsAndFrameActions) {
    MoPart* a = add(u"a");
    struct Case {
        const char* what;
        K kind;
        MoKeyValueOperation merge;
        float value;
        float expected;
    };
    const Case cases[] = {{"assign", K::POSX, &assignKeyValue, 2.0f, 2.0f},
                          {"add", K::POSX, &addKeyValue, 2.0f, 8.0f},
                          {"multiply", K::POSX, &multiplyKeyValue, 2.0f, 12.0f},
                          {"divide", K::POSX, &divideKeyValue, 2.0f, 3.0f},
                          {"typed alpha above the range", K::ALPH, &assignKeyValue, 2.0f, 1.0f}};
    int frame = 0;
    for (const Case& c : cases) {
        // Each case plants its key on a frame of its own, 1 to 5, so earlier results cannot leak
        // into later ones. The POSX cases start from 6, giving 2, 8, 12 and 3 in turn. The alpha
        // case starts from 0.5 and its assigned 2 is cut to 1.
        key(a, c.kind, ++frame, c.kind == K::ALPH ? 0.5f : 6.0f);
        MoKeyEditRequest request = listed({a}, c.kind);
        request.frameScope = MoKeyEditRequest::kListedFrames;
        request.targetFrames = {frame};
        request.valueMerge = c.merge;
        request.value = c.value;
        gEditOperations->applyKeyEditRequest(request, true);
        EXPECT_EQ(floatAt(a, c.kind, frame), c.expected) << c.what;
    }

    // No valueMerge is set here, so the hook alone changes the track. ROTZ had no keys before this
    // point: adding at 13 and 15 makes two, and deleting at 15 leaves the one at 13.
    MoKeyEditRequest request = listed({a}, K::ROTZ);
    request.frameScope = MoKeyEditRequest::kListedFrames;
    request.targetFrames = {13, 15};
    request.frameHook = &addKeyAtFrame;
    gEditOperations->applyKeyEditRequest(request, true);
    EXPECT_EQ(floats(a, K::ROTZ).size(), 2u);
    request.targetFrames = {15};
    request.frameHook = &deleteKeyAtFrame;
    gEditOperations->applyKeyEditRequest(request, true);
    EXPECT_EQ(floats(a, K::ROTZ).size(), 1u);
    EXPECT_NE(find(a, K::ROTZ, 13), nullptr);
}

// Selected attribute keys with attribute scope 2: each (kind, frame) is
// visited alone, and a key modifier rewrites exactly those keys.
struct ToBezier : MoKeyEditKeyModifier {
    void operator()(MoKeyframe* newKey, MoKeyframe*) override { newKey->ipType = MoInterpolationType::bezier; }
};

TEST_F(ApplyKeyEditRequestTest, SelectedAttributeKeysAreVisitedOneKindAtATime) {
    MoPart* a = add(u"a");
    for (int frame : {1, 4}) {
        key(a, K::POSX, frame, 1.0f);
        key(a, K::ROTZ, frame, 1.0f);
    }
    timeline.keysOnLines = true;
    timeline.linePart = a;
    // Each kind has keys at frames 1 and 4, but one of each is selected. Treating the selection as
    // a list of kinds times a list of frames would touch all four keys instead of these two.
    timeline.attributeKeys = {{K::POSX, 4}, {K::ROTZ, 1}};
    ToBezier modifier;
    // The kinds list stays empty because this attribute scope takes the kinds from the selected
    // keys.
    MoKeyEditRequest request;
    request.attributeScope = MoKeyEditRequest::kSelectedAttributeKeys;
    request.partScope = MoKeyEditRequest::kSelectionParts;
    request.frameScope = MoKeyEditRequest::kSelectedKeyFrames;
    request.keyModifier = &modifier;
    request.frameHook = &recordVisit;
    gEditOperations->applyKeyEditRequest(request, true);
    EXPECT_EQ(gVisits, (std::vector<std::pair<MoPart*, int>>{{a, 4}, {a, 1}}));   // by kind, then frame
    // All four keys are checked. The two that were not selected must still be linear, which is how
    // key() creates them.
    for (K kind : {K::POSX, K::ROTZ})
        for (int frame : {1, 4}) {
            const bool selected = (kind == K::POSX && frame == 4) || (kind == K::ROTZ && frame == 1);
            EXPECT_EQ(find(a, kind, frame)->ipType == MoInterpolationType::bezier, selected)
                << static_cast<int>(kind) << " at " << frame;
        }
    EXPECT_EQ(undoSteps(), 1u);
}

TEST_F(ApplyKeyEditRequestTest, SelectionScopeFollowsPartKeysOrDoesNothing) {
    MoPart* a = add(u"a");
    MoPart* b = add(u"b");
    MoKeyEditRequest request;
    request.kinds = {K::POSX};
    request.partScope = MoKeyEditRequest::kSelectionParts;
    request.frameScope = MoKeyEditRequest::kSelectedKeyFrames;
    request.frameHook = &recordVisit;
    // With nothing selected the request does not fall back to the current part, although a is
    // current.
    gEditOperations->applyKeyEditRequest(request, true);
    EXPECT_TRUE(gVisits.empty());

    // The keys are selected out of order to show that visits go by part and then by rising frame.
    // No real key exists at these frames, so a selected cell is visited whether or not it holds
    // one.
    selectPartKey(b, 6);
    selectPartKey(a, 2);
    selectPartKey(b, 1);
    gEditOperations->applyKeyEditRequest(request, true);
    EXPECT_EQ(gVisits, (std::vector<std::pair<MoPart*, int>>{{a, 2}, {b, 1}, {b, 6}}));
}

} // namespace

#include "app/playback/MoAnimePlayer.h"
#include "app/settings/MoOptions.h"

namespace {

class MeshWeightRequestTest : public ApplyKeyEditRequestTest {
protected:
    // Makes the setup animation current in place of the base fixture's Walk and points the global
    // options at this fixture's own, remembering the previous pointer for the destructor.
    MeshWeightRequestTest() {
        previousOptions_ = gOptions;
        gOptions = &options;
        options.layoutViewSettings.manualWeight = true;
        project.setupMode_ = true;
        project.currentAnime_ = setup;
        setup->model = pack.model;
    }
    // This body runs before the members and the base scene are destroyed. The player therefore
    // lets go of the setup animation, and gOptions stops pointing at options, while both still
    // exist.
    ~MeshWeightRequestTest() override {
        MoAnimePlayer::instance()->change(nullptr);
        gOptions = previousOptions_;
    }
    MoOptions options;

private:
    MoOptions* previousOptions_;
};

// The recalculation is seen in the mesh part's stored binding: without a
// mesh cell the computed binding is empty and replaces the stored one.
TEST_F(MeshWeightRequestTest, BoneMovesInSetupModeRecalculateTheWeightsInTheSameStep) {
    MoPart* bone = add(u"bone", MoPartType::armature);
    MoPart* skin = add(u"skin", MoPartType::mesh);
    MoPart* plain = add(u"plain");
    for (MoPart* part : {bone, plain}) {
        // The animation is passed explicitly because key() writes to Walk by default.
        key(part, K::ROTZ, 0, 10.0f, setup);
        key(part, K::ALPH, 0, 0.5f, setup);
    }
    MoAnimePlayer::instance()->change(setup);

    struct Case {
        const char* what;
        MoPart* part;
        K kind;
        bool autoWeight;
        bool recalculated;
    };
    // The first case meets all the conditions: the part is a bone, the edit turns it and automatic
    // weights are on. Each of the others drops one condition and must leave the binding alone.
    for (const Case& c : {Case{"bone turned", bone, K::ROTZ, true, true},
                          Case{"bone faded", bone, K::ALPH, true, false},
                          Case{"plain part turned", plain, K::ROTZ, true, false},
                          Case{"automatic weights off", bone, K::ROTZ, false, false}}) {
        options.layoutViewSettings.autoWeight = c.autoWeight;
        // Plants one stored binding entry for each case. An empty list after the edit then means
        // that the recalculation ran, and a list of one means that it did not.
        skin->meshBind.bindInfos.resize(1);
        const size_t stepsBefore = undoSteps();
        MoKeyEditRequest request = listed({c.part}, c.kind);
        request.frameScope = MoKeyEditRequest::kListedFrames;
        request.targetFrames = {0};
        request.valueMerge = &addKeyValue;
        // The step is small enough to keep alpha in range, 0.5 + 0.25 = 0.75, so the fading case
        // is a real change and not one lost to clamping.
        request.value = 0.25f;
        gEditOperations->applyKeyEditRequest(request, true);
        EXPECT_EQ(skin->meshBind.bindInfos.empty(), c.recalculated) << c.what;
        EXPECT_EQ(undoSteps(), stepsBefore + 1) << c.what;
        if (c.recalculated) {
            // A single undo has to bring back both the binding entry and the bone's rotation, from
            // 10.25 to 10. Two separate steps would leave one of them changed.
            undo();
            EXPECT_EQ(skin->meshBind.bindInfos.size(), 1u);
            EXPECT_EQ(floatAt(bone, K::ROTZ, 0, setup), 10.0f);
        }
    }
}

} // namespace
