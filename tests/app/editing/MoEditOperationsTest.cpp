/*
 * Fills the copied parts, the resize queue and the recording flag with non-default values, then
 * checks that clearEditStatus resets them all.
 */
#include "app/editing/MoEditOperations.h"

#include <gtest/gtest.h>

namespace {

TEST(MoEditOperationsTest, ClearEditStatusForgetsCopiesAndQueuedResizesAndRecordsAgain) {
    ASSERT_NE(gEditOperations, nullptr);
    int dummy = 0;
    // The pointers only serve as non-null identities. They point to an int, so nothing may
    // dereference them.
    auto* anime = reinterpret_cast<MoAnime*>(&dummy);
    auto* part = reinterpret_cast<MoPart*>(&dummy);
    // Turned off first, so that finding it on afterwards proves the reset.
    MoEditOperations::setUndoRecording(false);
    MoEditOperations::partCopy_ = {anime, part, {part}};
    gEditOperations->animationRequests.push_back({{anime}, MoVector3(2, 2, 1), nullptr});
    gEditOperations->requestedAnimations.insert(anime);

    clearEditStatus();

    EXPECT_TRUE(MoEditOperations::isUndoRecording());
    EXPECT_EQ(MoEditOperations::partCopy_.anime, nullptr);
    EXPECT_EQ(MoEditOperations::partCopy_.part, nullptr);
    EXPECT_TRUE(MoEditOperations::partCopy_.parts.empty());
    EXPECT_TRUE(gEditOperations->animationRequests.empty());
    EXPECT_TRUE(gEditOperations->requestedAnimations.empty());
}

} // namespace
