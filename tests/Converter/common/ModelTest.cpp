/*
 * Builds the motion model in memory, without files or loaders, and checks its rules: how keys are
 * found, which frames an attribute covers, and how tags, rects and colours treat values out of
 * range. The tree tests pass flat lists of parts to MoNode::createNodes, which links them by id
 * and parent id. They then compare the names in pre-order, so one string such as rabsc fixes both
 * the nesting and the order of siblings.
 */
#include "Converter/src/common/MoMotion.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace mo;

namespace {

std::shared_ptr<MoFloatValue> number(float v)
{
    return std::make_shared<MoFloatValue>(v);
}

// Fields not given here keep their defaults. Type 1 is the one that can become the root.
MoPartPtr part(int32_t type, int32_t id, int32_t parentId, const std::string& name = {})
{
    auto p = std::make_shared<MoPart>();
    p->type = type;
    p->id = id;
    p->parentId = parentId;
    p->name = name;
    return p;
}

// Names should be one letter long, or the joined string no longer shows where one ends. A null
// root gives an empty string.
std::string names(const MoNodePtr& root)
{
    std::string out;
    for (const MoNodePtr& node : utilities::listTreeNodes(root))
        out += node->getName();
    return out;
}

} // namespace

TEST(MoKeyframeTimeline, SearchesAroundKeys)
{
    // The keys are passed in the wrong order, 10 before 0, so the searches below also show that
    // the timeline sorts them.
    MoKeyframeTimeline timeline({MoKeyframe(10, number(2), MoCurve::None), MoKeyframe(0, number(1), MoCurve::None)});
    EXPECT_EQ(timeline.find(5), MoKeyframeTimeline::Invalid);
    // findForward gives the last key at or before the frame and findBackward the first key at or
    // after it, so from 5 they reach 0 and 10. On a key both give that key, and past the ends they
    // give Invalid.
    EXPECT_EQ(timeline.findForward(5)->frameNo, 0);
    EXPECT_EQ(timeline.findBackward(5)->frameNo, 10);
    EXPECT_EQ(timeline.findForward(10)->frameNo, 10);
    EXPECT_EQ(timeline.findBackward(10)->frameNo, 10);
    EXPECT_EQ(timeline.findForward(-1), MoKeyframeTimeline::Invalid);
    EXPECT_EQ(timeline.findBackward(11), MoKeyframeTimeline::Invalid);
    EXPECT_EQ(timeline.getFirstFrameNo(), 0);
    EXPECT_EQ(timeline.getLastFrameNo(), 10);

    MoKeyframeTimeline empty(std::vector<MoKeyframe>{});
    // An empty timeline answers -1 for both ends, which is not to be taken for the frame of a key.
    EXPECT_EQ(empty.getFirstFrameNo(), -1);
    EXPECT_EQ(empty.getLastFrameNo(), -1);
    EXPECT_EQ(empty.findForward(0), MoKeyframeTimeline::Invalid);

    MoKeyframeTimeline twice({MoKeyframe(5, number(1), MoCurve::None), MoKeyframe(5, number(2), MoCurve::None)});
    // When two keys share a frame, the one given later is kept.
    EXPECT_EQ(static_cast<const MoFloatValue&>(*twice.find(5)->value).value, 2.0f);
}

TEST(MoAttributes, FramesRunFromTheFirstKeyToTheMotionsEnd)
{
    auto timeline = std::make_shared<MoKeyframeTimeline>(std::vector<MoKeyframe>{
        MoKeyframe(3, number(0), MoCurve::None), MoKeyframe(7, number(0), MoCurve::None)});
    // The keys lie at 3 and 7 and the motion ends at 20. The range is 3 to 20, because the last
    // key's value goes on holding, so frame 15 is covered and frame 2 is not.
    MoAttributes attributes({std::make_shared<MoAttribute>(MoAttributeTag::POSX, std::nullopt, timeline)}, 20);
    EXPECT_FALSE(attributes.hasFrame(2));
    EXPECT_TRUE(attributes.hasFrame(3));
    EXPECT_TRUE(attributes.hasFrame(15));
    EXPECT_TRUE(attributes.hasFrame(20));
    EXPECT_FALSE(attributes.hasFrame(21));

    MoAttributes keyless({std::make_shared<MoAttribute>(MoAttributeTag::POSX, std::nullopt,
                                                        std::make_shared<MoKeyframeTimeline>())},
                         20);
    EXPECT_FALSE(keyless.hasFrame(0));
    EXPECT_FALSE(keyless.hasFrame(INT32_MAX));
}

TEST(MoAttributeTag, TextsAndTypes)
{
    EXPECT_EQ(MoAttributeTag::toEnum("POSX"), MoAttributeTag::POSX);
    EXPECT_EQ(MoAttributeTag::toEnum("UDAT"), MoAttributeTag::UDAT);
    EXPECT_EQ(MoAttributeTag::toEnum("posx"), MoAttributeTag::Unknown);
    for (int32_t tag : {0, 21, -1})
        EXPECT_EQ(MoAttributeTag::toString(tag), "Unknown");
    EXPECT_EQ(MoAttributeTag::toString(19), "VERT");
    // Comparing addresses shows that numbers outside the table are sent to the entry of tag 0 and
    // do not index past its ends.
    EXPECT_EQ(&MoAttributeTag::getType(21), &MoAttributeTag::getType(0));
    EXPECT_EQ(&MoAttributeTag::getType(-5), &MoAttributeTag::getType(0));
    EXPECT_FALSE(MoAttributeTag::getType(0).defaultValue);
    const MoAttributeType& hide = MoAttributeTag::getType(MoAttributeTag::HIDE);
    EXPECT_TRUE(hide.inheritable);
    EXPECT_EQ(hide.defaultInheritPercent, 0.0f);
    EXPECT_EQ(static_cast<const MoFloatValue&>(*MoAttributeTag::getType(MoAttributeTag::SCAY).defaultValue).value,
              1.0f);
}

TEST(MoGeometry, RectsAndColourClipping)
{
    // Rects that only touch give a rect of zero width at the shared edge, x = 10. With a gap
    // between them the result is the default rect.
    const MoRect touching = MoRect::intersect(MoRect(0, 0, 10, 10, false), MoRect(10, 0, 20, 10, false));
    EXPECT_EQ(touching, MoRect(10, 0, 10, 10, false));
    EXPECT_EQ(MoRect::intersect(MoRect(0, 0, 10, 10, false), MoRect(11, 0, 20, 10, false)), MoRect());
    // The last argument asks for the edges to be sorted; with false they stay as given, even when
    // left is greater than right.
    EXPECT_EQ(MoRect(10, 5, 0, 0, true), MoRect(0, 0, 10, 5, false));
    EXPECT_EQ(MoRect(10, 5, 0, 0, false).left, 10);
    // Values are rounded to the nearest integer and held within 0 to 255, so 254.5 gives 255 and
    // 127.49 gives 127. NaN and 3e9 need handling before the conversion, because converting a
    // float that does not fit the integer type is undefined in C++.
    EXPECT_EQ(MoColor::clip(254.5f), 255);
    EXPECT_EQ(MoColor::clip(-0.7f), 0);
    EXPECT_EQ(MoColor::clip(127.49f), 127);
    EXPECT_EQ(MoColor::clip(3e9f), 255);
    EXPECT_EQ(MoColor::clip(std::nanf("")), 0);
}

TEST(MoNode, BuildsTheTreeFromTheFirstRoot)
{
    auto root = part(1, 0, -1, "r");
    root->inheritEach = false;
    // The root is not first in the list, so it has to be searched for. x has the id -1 and o names
    // a parent 9 that does not exist; both are left out without an error.
    const std::vector<MoPartPtr> parts = {part(0, 1, 0, "a"), root, part(0, 2, 1, "b"), part(1, 3, 0, "s"),
                                          part(0, -1, 0, "x"), part(0, 4, 9, "o"), part(0, 5, 0, "c")};
    MoNodePtr tree = MoNode::createNodes(parts);
    ASSERT_TRUE(tree);
    // The root's flag was set to false above, and building the tree turns it on.
    EXPECT_TRUE(tree->isInheritEach());
    EXPECT_EQ(names(tree), "rabsc");  // a second type-1 part is placed by its parent id
    EXPECT_EQ(tree->countTreeNodes(), 5);
    EXPECT_EQ(tree->getChildren()[0]->getChildren()[0]->getParent()->getName(), "a");

    // Without a type 1 part there is no root, and the result is null.
    EXPECT_FALSE(MoNode::createNodes({part(0, 0, -1)}));
}

TEST(MoNode, CyclicParentIdsEnd)
{
    // b and c are each other's parent below a, and d names itself.
    const std::vector<MoPartPtr> parts = {part(1, 0, -1, "r"), part(0, 1, 0, "a"), part(0, 2, 3, "b"),
                                          part(0, 3, 2, "c"), part(0, 4, 4, "d"), part(0, 2, 1, "B")};
    MoNodePtr tree = MoNode::createNodes(parts);
    ASSERT_TRUE(tree);
    // B and b share the id 2. B hangs below a, c below B, and b below c through its parent id 3. c
    // would come next again, but it is already on the path, so the branch ends. d is never reached
    // from the root.
    EXPECT_EQ(names(tree), "raBcb");
    // The root as its own parent is not its own child.
    EXPECT_EQ(MoNode::createNodes({part(1, 0, 0, "r")})->countTreeNodes(), 1);
}

TEST(MoNode, PartsSharingAnIdEachReceiveTheChildrenAndTheTreeIsBounded)
{
    // c names the parent 1, and both a and b have that id, so c appears twice.
    EXPECT_EQ(names(MoNode::createNodes({part(1, 0, -1, "r"), part(0, 1, 0, "a"), part(0, 1, 0, "b"), part(0, 2, 1, "c")})),
              "racbc");
    // A part that is its own parent is not attached under itself again.
    EXPECT_EQ(names(MoNode::createNodes({part(1, 0, -1, "r"), part(0, 1, 0, "a"), part(0, 1, 1, "b")})), "rab");
    // n parts of one id under each other make n! nodes.
    std::vector<MoPartPtr> shared{part(1, 0, -1)};
    // The first part hangs below the root, and the 11 others fit below any part of id 1 that is
    // not yet on the path. The five levels under the first hold 11 + 110 + 990 + 7920 + 55440 =
    // 64471 nodes, so the sixth passes the limit.
    for (int32_t i = 0; i < 12; ++i)
        shared.push_back(part(0, 1, i == 0 ? 0 : 1));
    try {
        MoNode::createNodes(shared);
        ADD_FAILURE() << "a factorial tree was built";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "the part tree holds more than 65535 parts");
    }
    std::vector<MoPartPtr> chain{part(1, 0, -1)};
    // Each part is the child of the one before. A root with MaxDepth levels below it is still
    // accepted, and one more level throws.
    for (int32_t id = 1; id <= int32_t(MoNode::MaxDepth); ++id)
        chain.push_back(part(0, id, id - 1));
    EXPECT_EQ(MoNode::createNodes(chain)->countTreeNodes(), int32_t(MoNode::MaxDepth) + 1);
    chain.push_back(part(0, int32_t(MoNode::MaxDepth) + 1, int32_t(MoNode::MaxDepth)));
    EXPECT_THROW(MoNode::createNodes(chain), std::runtime_error);
}

TEST(MoMotion, FramesAndImageList)
{
    MoMotion::Param param;
    param.endFrame = 59;
    // A motion may have no root, and an image list that exists but is empty counts as none.
    MoMotion motion(nullptr, param, std::make_shared<MoImageList>());
    EXPECT_EQ(motion.getTotalFrame(), 60);
    EXPECT_FALSE(motion.hasImageList());
    EXPECT_TRUE(utilities::listTreeNodes(motion.getRootNode()).empty());
}
