/*
 * Checks mesh bindings, which list for each vertex the bones that pull on it, as they pass between
 * three forms: text stored in XML, the editable MoMeshBind and the weight records of a runtime
 * MoMeshPart. Text is read and written by the binding itself, while copyToMoMeshPart and
 * copyFromMoMeshPart carry data to and from the runtime mesh. How a weight is read depends on the
 * static MoAnimePack::loadingFileVersion, which a scope helper sets and restores. The last test
 * covers taking back edited weights.
 */
#include "app/model/MoAnimePack.h"
#include "app/model/MoMeshBind.h"
#include "app/model/MoPart.h"
#include "app/playback/MoMeshBindStates.h"
#include "app/playback/MoPartState.h"
#include "platform/rtl/SysUtils.h"

#include <cstdint>

#include "tests/app/model/MoModelTestUtil.h"
#include "tests/app/model/MoModelXmlTestUtil.h"

namespace {

using Param = MoMeshBindInfo::VerticesParam;

// The third coordinate stays 0 because the text form holds just x and y, so another value would be
// lost in a round trip.
Param influence(int bone, int weight, float x, float y) {
    Param p;
    p.boneIndex = bone;
    p.weight = weight;
    p.offset = MoVector3(x, y, 0.0f);
    return p;
}

MoMeshBindInfo vertex(std::vector<Param> params) {
    MoMeshBindInfo info;
    info.params = std::move(params);
    // The count has to match the list, and is taken from info.params because the argument has been
    // moved from.
    info.bindBoneNum = static_cast<int>(info.params.size());
    return info;
}

// Sets the version of the pack document being read for the scope.
struct ReadingVersion {
    explicit ReadingVersion(const char16_t* version) : saved(MoAnimePack::loadingFileVersion) {
        MoAnimePack::loadingFileVersion = MoVersionNumber(version, MoVersionNumber::ThreePart);
    }
    // Restoring in the destructor also works when a failed ASSERT leaves the test early, so the
    // version does not leak into other tests.
    ~ReadingVersion() { MoAnimePack::loadingFileVersion = saved; }
    MoVersionNumber saved;
};

} // namespace

TEST(MoMeshBindTest, TextFormOfVerticesAndWholeBinding) {
    MoMeshBind bind;
    bind.bindInfos = {vertex({influence(0, 60, 12.5f, -3.0f), influence(2, 40, 1.234f, 7.756f), influence(5, 0, 1, 1)}),
                      vertex({}), vertex({influence(2, 100, 0, 0)})};
    // A vertex is written as its influence count, then bone, weight, x and y for each influence,
    // then a comma. Bone 5 has weight 0 and is left out, so the first count is 2 and not 3.
    // Offsets are rounded to two decimals: 1.234 becomes 1.23 and 7.756 becomes 7.76.
    const UnicodeString text(u"2 0 60 12.50 -3.00 2 40 1.23 7.76,0,1 2 100 0.00 0.00,");
    EXPECT_EQ(bind.toText(), text);

    MoXmlScratch xml;
    const std::string document = xml.write(bind);
    EXPECT_TRUE(moContains(document, "<Item>2 0 60 12.50 -3.00 2 40 1.23 7.76,0,1 2 100 0.00 0.00,</Item>")) << document;
    MoMeshBind back;
    ASSERT_TRUE(xml.read(document, back));
    ASSERT_EQ(back.bindInfos.size(), 3u);
    EXPECT_EQ(back.toText(), text);
    EXPECT_EQ(back.bindInfos[0].bindBoneNum, 2);   // the weight-0 influence is gone
    EXPECT_EQ(back.bindInfos[0].params[1].offset.x, 1.23f);
    EXPECT_TRUE(back.bindInfos[1].params.empty());
    EXPECT_FALSE(back.isBoneBinded());   // never pushed into a runtime mesh
    // With a bone index the question is whether a vertex lists that bone; without one it is about
    // the runtime mesh.
    EXPECT_TRUE(back.isBoneBinded(2));
    EXPECT_FALSE(back.isBoneBinded(7));

    // Unbound vertices keep their places; an empty mesh writes nothing.
    MoMeshBind unbound;
    unbound.fromText(u"0,0,0,");
    EXPECT_EQ(unbound.bindInfos.size(), 3u);
    EXPECT_EQ(unbound.toText(), UnicodeString(u"0,0,0,"));
    EXPECT_TRUE(moContains(xml.write(MoMeshBind()), "<Item />"));
}

TEST(MoMeshBindTest, ReadingOldWeightsShortTextsAndBadTokens) {
    {
        ReadingVersion old(u"2.00.00");
        MoMeshBindInfo info;
        ASSERT_TRUE(info.fromString(u"2 1 0.5 3 4 2 0.999 5 6"));
        // Under version 2.00.00 weights are fractions, scaled by 100 and cut off: 0.999 gives 99.9
        // and then 99. From 2.00.01 on, the tests below read them as whole numbers.
        EXPECT_EQ(info.params[0].weight, 50);
        EXPECT_EQ(info.params[1].weight, 99);
        MoMeshBindInfo huge;
        // Values far outside the int range end at its limits, since converting such a double
        // directly is undefined in C++.
        ASSERT_TRUE(huge.fromString(u"2 1 1e22 0 0 2 -1e22 0 0"));
        EXPECT_EQ(huge.params[0].weight, INT32_MAX);
        EXPECT_EQ(huge.params[1].weight, INT32_MIN);
    }
    ReadingVersion current(u"2.00.01");
    MoMeshBindInfo shortText;
    ASSERT_TRUE(shortText.fromString(u"3 1 40 1.5 2 30"));   // ends after the second bone index
    // Three influences are declared, but the tokens fill one and start a second with bone 30. The
    // started one is kept with zero weight and offset, and the third is dropped.
    ASSERT_EQ(shortText.bindBoneNum, 2);
    EXPECT_EQ(shortText.params[1].boneIndex, 30);
    EXPECT_EQ(shortText.params[1].weight, 0);
    EXPECT_EQ(shortText.params[1].offset.x, 0.0f);
    EXPECT_FALSE(MoMeshBindInfo().fromString(u"0"));
    // A token that is not a number raises an exception, unlike the plain false for a vertex
    // without influences.
    EXPECT_THROW(MoMeshBindInfo().fromString(u"1 x 50 0 0"), EConvertError);

    // At most 128 influences per vertex.
    UnicodeString many(u"200");
    for (int i = 0; i < 200; ++i) many += u" " + IntToStr(i) + u" 1 0 0";
    MoLogRecorder log;
    MoMeshBindInfo capped;
    ASSERT_TRUE(capped.fromString(many));
    EXPECT_EQ(capped.bindBoneNum, MoMeshBind::kMaxInfluences);
    EXPECT_EQ(log.count(MoLogLevel::warning, u"declares 200 bones"), 1);
}

TEST(MoMeshBindTest, RuntimeRecordsHoldOnlyCompleteSlots) {
    MoPart boneA, boneB;
    boneA.boneIndex = 0;
    boneB.boneIndex = 2;
    boneA.name = u"a";
    boneB.name = u"b";
    MoPartState stateA(&boneA), stateB(&boneB);
    MoPart meshPart;
    meshPart.name = u"skin";
    MoPartState meshState(&meshPart);

    MoMeshBind bind;
    bind.bindInfos = {vertex({influence(0, 30, 1, 2), influence(9, 20, 3, 4), influence(2, 50, 5, 6)}),
                      vertex({influence(9, 100, 0, 0)}), vertex({influence(2, 100, 0, 0)})};
    MoMeshPart mesh;
    // The binding has three vertices and the mesh two, so the third has nowhere to go.
    mesh.boneWeights.resize(2);
    // A record left from an earlier binding.
    for (StBoneWeight& record : mesh.boneWeights) {
        record.bone[0] = record.bone[1] = record.bone[2] = &stateB;
        record.count = 3;
    }
    copyToMoMeshPart(bind, &mesh, {&stateA, &stateB});
    EXPECT_TRUE(mesh.bound);
    const StBoneWeight& first = mesh.boneWeights[0];
    // Slots are packed: skipping bone 9 moves bone 2 from the third influence to slot 1, together
    // with its weight 50 and offset 5. The slot left over must be null, because the old record had
    // filled it.
    ASSERT_EQ(first.count, 2);   // bone 9 has no state
    EXPECT_EQ(first.bone[0], &stateA);
    EXPECT_EQ(first.bone[1], &stateB);
    EXPECT_EQ(first.weight[1], 50);
    EXPECT_EQ(first.offset[1].x, 5.0f);
    EXPECT_EQ(first.bone[2], nullptr);
    const StBoneWeight& second = mesh.boneWeights[1];
    EXPECT_EQ(second.count, 0);
    EXPECT_EQ(second.bone[0], nullptr);
    EXPECT_FALSE(bind.bindInfos[1].isBind);
    EXPECT_FALSE(bind.bindInfos[2].isBind);   // no vertex 2 in the mesh
    // The binding as a whole counts as bound although two of its vertices found no place.
    EXPECT_TRUE(bind.isBoneBinded());

    MoMeshBind taken;
    copyFromMoMeshPart(taken, &meshState, &mesh);
    EXPECT_EQ(taken.meshName, UnicodeString(u"skin"));
    // Reading back gives what the mesh holds: two vertices, and two influences on the first. Bone
    // 9 does not return, and the names come from the parts behind the bone states.
    ASSERT_EQ(taken.bindInfos.size(), 2u);
    ASSERT_EQ(taken.bindInfos[0].params.size(), 2u);
    EXPECT_EQ(taken.bindInfos[0].params[1].boneName, UnicodeString(u"b"));
    EXPECT_EQ(taken.bindInfos[0].params[1].boneIndex, 2);
    copyFromMoMeshPart(taken, &meshState, nullptr);   // no runtime mesh: unchanged
    EXPECT_EQ(taken.bindInfos.size(), 2u);
}

TEST(MoMeshBindTest, ResetEditRestoresEditedWeights) {
    MoMeshBind bind;
    bind.bindInfos = {vertex({influence(0, 30, 0, 0), influence(1, 70, 0, 0)})};
    Param& edited = bind.bindInfos[0].params[1];
    edited.orgWeight = 70;
    edited.weight = 10;
    edited.isEdit = true;
    // The edit flag exists on the influence, the vertex and the binding; resetEdit() has to clear
    // it on all three.
    bind.bindInfos[0].isEdit = true;
    bind.isEdit = true;
    MoMeshBind copy;
    copy = bind;
    EXPECT_TRUE(copy.isEdit);
    bind.resetEdit();
    EXPECT_EQ(bind.bindInfos[0].params[1].weight, 70);
    EXPECT_FALSE(bind.bindInfos[0].params[1].isEdit);
    EXPECT_FALSE(bind.bindInfos[0].isEdit);
    EXPECT_FALSE(bind.isEdit);
    bind.bindInfos[0].params[1].weight = 5;
    bind.resetEdit();   // nothing in edit: unchanged
    // orgWeight still holds 70, but with the flags cleared it is not applied, so the new weight 5
    // survives.
    EXPECT_EQ(bind.bindInfos[0].params[1].weight, 5);
}
