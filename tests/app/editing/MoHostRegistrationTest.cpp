// A window's registration in its host slot and its global, held as members:
// the window going empties what still holds it and leaves what another
// window has taken since.
#include "app/editing/MoControllerHosts.h"
#include "app/editing/hosts/MoDialogHost.h"
#include "app/foundation/MoInstancePointer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Overrides one operation and leaves editSequence inherited, which gives the test one implemented
// and one unimplemented operation to ask about.
class Dialogs : public MoDialogHost {
public:
    void showAbout() override {}
};

// A window as the recipe makes one: its global and its slot as its last
// members.
class Window {
public:
    // The global is taken on construction; the slot waits for registerHost.
    Window() { instance_.Point(current, this); }
    void registerHost() { registration_.Register(&dialogs_); }
    void endRegistration() { registration_.End(); }
    MoDialogHost* host() { return &dialogs_; }

    static Window* current;

private:
    // Members are destroyed in reverse order, so the registration ends and the global is released
    // while dialogs_ still exists.
    Dialogs dialogs_;
    MoInstancePointer<Window> instance_;
    MoHostRegistration<&MoControllerHosts::dialogs> registration_;
};
Window* Window::current = nullptr;

struct RestoreDialogs {
    MoDialogHost* dialogs = MoGetControllerHosts().dialogs;
    ~RestoreDialogs() { MoGetControllerHosts().dialogs = dialogs; }
};

}  // namespace

TEST(MoHostRegistration, TheWindowGoingEmptiesItsSlotAndGlobalUnlessAnotherHasTakenThem) {
    RestoreDialogs restore;
    MoControllerHosts& hosts = MoGetControllerHosts();
    Dialogs other;
    const struct {
        const char* what;
        bool registers;
        bool endsEarly;
        bool anotherTakesOver;
    } cases[] = {
        {"registered", true, false, false},
        {"registered, then taken by another window", true, false, true},
        {"never registered: a test's window holds the slot", false, false, true},
        {"ended before the window goes", true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        hosts.dialogs = nullptr;
        auto window = std::make_unique<Window>();
        EXPECT_EQ(Window::current, window.get());
        if (c.registers) {
            window->registerHost();
            EXPECT_EQ(hosts.dialogs, window->host());
            EXPECT_TRUE(MoHostImplements(MO_HOST_OPERATION(dialogs, showAbout)));
            EXPECT_FALSE(MoHostImplements(MO_HOST_OPERATION(dialogs, editSequence)));
        }
        if (c.endsEarly) {
            window->endRegistration();
            EXPECT_EQ(hosts.dialogs, nullptr);
        }
        std::unique_ptr<Window> successor;
        if (c.anotherTakesOver) {
            // The successor takes the global by being built, but it does not register, so the slot
            // is given to other by hand.
            hosts.dialogs = &other;
            successor = std::make_unique<Window>();
            EXPECT_EQ(Window::current, successor.get());
        }
        // Slot and global are cleared only if they still hold this window's pointers; what other
        // and the successor have taken must survive.
        window.reset();
        EXPECT_EQ(hosts.dialogs, c.anotherTakesOver ? &other : nullptr);
        EXPECT_EQ(Window::current, c.anotherTakesOver ? successor.get() : nullptr);
        // Does nothing in the cases without a successor, where the global is already null.
        successor.reset();
        EXPECT_EQ(Window::current, nullptr);
    }
}
