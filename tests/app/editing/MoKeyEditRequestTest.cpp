#include "app/editing/MoKeyEditRequest.h"

#include <gtest/gtest.h>

namespace {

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
    EXPECT_EQ(request.firstKind(), MoAttributeKind::invalid);
    EXPECT_EQ(request.valueMerge, nullptr);
    EXPECT_EQ(request.value.asInt(), 0);
    EXPECT_EQ(request.value.asObject<int>(), nullptr);
}

TEST(MoKeyEditRequest, CopyOwnsItsListsAndSharesTheFunctors) {
    AcceptAll filter;
    MoKeyEditRequest request;
    request.kinds = {MoAttributeKind::POSX, MoAttributeKind::POSY, MoAttributeKind::ALPH};
    int a = 0, b = 0;
    request.targetParts = {reinterpret_cast<MoPart*>(&a), reinterpret_cast<MoPart*>(&b)};
    request.targetFrames = {1, 2, 3, 4, 5};
    request.partFilter = &filter;
    request.frameHook = &noAction;
    request.value = 2.5f;

    MoKeyEditRequest copy(request);
    EXPECT_EQ(copy.kinds, request.kinds);
    EXPECT_EQ(copy.targetParts, request.targetParts);
    EXPECT_EQ(copy.targetFrames, request.targetFrames);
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
