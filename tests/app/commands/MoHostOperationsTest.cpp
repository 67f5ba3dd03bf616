// A window that leaves an operation of its interface out gets the neutral
// default, and every command that needs the operation says which is missing
// and is disabled, so that none looks alive and does nothing.
#include "app/commands/MoCommandDispatcher.h"
#include "app/editing/MoControllerHosts.h"
#include "app/editing/hosts/MoDialogHost.h"
#include "app/editing/hosts/MoPreviewHost.h"
#include "app/editing/hosts/MoToolWindowHost.h"
#include "app/foundation/MoRecordingShellHost.h"
#include "app/geometry/MoVector.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// A window that overrides two operations of the dialogs.
class TwoDialogs : public MoDialogHost {
public:
    void showAbout() override {}
    bool selectTags(MoTagSelectorParams&) override { return true; }
    // An overload that is no operation does not hide the override.
    bool selectTags(int) { return false; }
};

// A preview window that answers one operation of the tool windows' and one
// of its own.
class AnimationOnlyPreview : public MoPreviewHost {
public:
    void onChangeAnimation(MoAnime*) override {}
    void zoomIn() override {}
};

// The operations of Host that Impl overrides, by name.
template <typename Host, typename Impl>
std::set<std::string> overriddenNames() {
    const std::vector<const char*> names = MoHostOperations<Host>::names();
    const std::vector<bool> overridden = MoHostOperations<Host>::template overriddenBy<Impl>();
    EXPECT_EQ(names.size(), overridden.size());
    std::set<std::string> out;
    for (std::size_t i = 0; i < names.size() && i < overridden.size(); ++i)
        if (overridden[i]) out.insert(names[i]);
    return out;
}

// Puts the slot back as it was.
struct RestoreDialogs {
    MoDialogHost* dialogs = MoGetControllerHosts().dialogs;
    ~RestoreDialogs() { MoGetControllerHosts().dialogs = dialogs; }
};

}  // namespace

TEST(MoHostOperations, AnOperationLeftOutIsTheNeutralDefaultAndItsCommandsAreDisabled) {
    RestoreDialogs restore;
    MoRecordingShellHost states;
    TwoDialogs window;
    MoRegisterHost<&MoControllerHosts::dialogs>(&window);

    const struct {
        const char* what;
        MoHostOperationRef operation;
        const char16_t* command;
        bool implemented;
    } cases[] = {
        {"overridden", MO_HOST_OPERATION(dialogs, showAbout), u"About", true},
        {"overridden beside an overload", MO_HOST_OPERATION(dialogs, selectTags), u"SelectCellTag", true},
        {"left out", MO_HOST_OPERATION(dialogs, resizeAnimation), u"ResizeAnimation", false},
        {"left out", MO_HOST_OPERATION(dialogs, editSequence), u"EditSequence", false},
    };
    MoCommandDispatcher::DisableCommandsMissingOperations();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what + std::string(" ") + c.operation.operation);
        EXPECT_EQ(MoHostImplements(c.operation), c.implemented);
        EXPECT_EQ(MoCommandDispatcher::MissingOperation(c.command).ToUtf8(),
                  c.implemented ? std::string() : MoHostOperationText(c.operation));
        EXPECT_EQ(states.IsCommandEnabled(c.command), c.implemented);
    }

    // What the command gets when it still comes: the dialog counts as cancelled.
    std::vector<MoProjectItem*> objects;
    MoVector3 scale;
    MoDialogHost& host = window;
    EXPECT_FALSE(host.resizeAnimation(nullptr, objects, scale));

    // An empty slot implements nothing.
    MoGetControllerHosts().dialogs = nullptr;
    EXPECT_FALSE(MoHostImplements(MO_HOST_OPERATION(dialogs, showAbout)));
    EXPECT_EQ(MoCommandDispatcher::MissingOperation(u"About").ToUtf8(), "dialogs.showAbout");
}

TEST(MoHostOperations, AnExtendedInterfaceListsItsBasesOperationsFirst) {
    const std::vector<const char*> base = MoHostOperations<MoToolWindowHost>::names();
    const std::vector<const char*> preview = MoHostOperations<MoPreviewHost>::names();
    ASSERT_GT(preview.size(), base.size());
    for (std::size_t i = 0; i < base.size(); ++i) EXPECT_STREQ(preview[i], base[i]);
    EXPECT_EQ(preview.size(), MoHostOperations<MoPreviewHost>::overriddenBy<MoPreviewHost>().size());

    EXPECT_EQ((overriddenNames<MoDialogHost, TwoDialogs>()), (std::set<std::string>{"showAbout", "selectTags"}));
}

TEST(MoHostOperations, AWindowOfAnExtendedInterfaceOverridesOnlyTheBasesOperationsItDeclares) {
    const struct {
        const char* what;
        std::set<std::string> overridden;
        std::set<std::string> expected;
    } cases[] = {
        {"the interface itself", overriddenNames<MoPreviewHost, MoPreviewHost>(), {}},
        {"one of the base's and one of its own", overriddenNames<MoPreviewHost, AnimationOnlyPreview>(),
         {"onChangeAnimation", "zoomIn"}},
    };
    for (const auto& c : cases) EXPECT_EQ(c.overridden, c.expected) << c.what;
}
