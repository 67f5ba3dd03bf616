/*
 * Checks that a texture reload notice reaches its subscribers in subscription order, and that an
 * observer may unsubscribe from within its own callback.
 */
#include "app/model/MoTextureReloadNotice.h"

#include "app/serialization/MoDocumentOwner.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class Observer final : public MoTextureReloadObserver {
public:
    Observer(std::vector<const Observer*>& told, bool leaves = false) : told_(told), leaves_(leaves) {}
    // Both observers have already left when they are destroyed here, so unsubscribing a second
    // time must be harmless.
    ~Observer() override { MoUnsubscribeTextureReloaded(this); }
    void onTextureReloaded(const MoDocumentOwner* project) override {
        told_.push_back(this);
        projects.push_back(project);
        if (leaves_) MoUnsubscribeTextureReloaded(this);
    }
    std::vector<const MoDocumentOwner*> projects;

private:
    std::vector<const Observer*>& told_;
    bool leaves_;
};

TEST(MoTextureReloadNotice, EverySubscriberIsToldOnceInOrderUntilItLeaves) {
    std::vector<const Observer*> told;
    Observer first(told, true), second(told);
    MoSubscribeTextureReloaded(&first);
    MoSubscribeTextureReloaded(&second);
    MoSubscribeTextureReloaded(&first);
    // Any non-null address will do as the project, as the observers just store and compare the
    // pointer; it must not be dereferenced.
    const auto* project = reinterpret_cast<const MoDocumentOwner*>(&told);
    MoNotifyTextureReloaded(project);
    EXPECT_EQ(told, (std::vector<const Observer*>{&first, &second})) << "twice subscribed counts once";
    EXPECT_EQ(second.projects, (std::vector<const MoDocumentOwner*>{project}));
    MoNotifyTextureReloaded(project);
    // Two entries from the first notice plus one from second alone.
    EXPECT_EQ(told.size(), 3u) << "the first left while it was told";
    MoNotifyTextureReloaded(nullptr);
    EXPECT_EQ(told.size(), 3u) << "no project, no notice";
    MoUnsubscribeTextureReloaded(&second);
    MoNotifyTextureReloaded(project);
    EXPECT_EQ(told.size(), 3u);
}

} // namespace
