#pragma once
// The table of the windows the controller and the view updater talk to.
// Each host interface has its own header in app/editing/hosts/; the windows
// implement them when they are created and register here; a window that
// does not exist (no main window, a tool window not opened yet) is simply
// not told. Every operation has a neutral default so that a window
// implements only what it shows.

#include "app/editing/hosts/MoHostOperations.h"

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

class MoAttributePanelHost;
class MoCellListHost;
class MoCurveEditorHost;
class MoDialogHost;
class MoLayoutHost;
class MoMainWindowHost;
class MoMeshEditorHost;
class MoParticleEditorHost;
class MoPreviewHost;
class MoPreviewPlayerHost;
class MoSourceListHost;
class MoSourceObjectHost;
class MoTimelineHost;
class MoTimelineRowSource;
class MoToolDialogHost;
class MoToolWindowHost;
class MoUsageStatsHost;
class MoWeightPaintHost;

// Who is there to be told; each pointer is null while its window does not
// exist, and is not owned.
struct MoControllerHosts {
    MoTimelineHost* timeline = nullptr;
    MoAttributePanelHost* attributePanel = nullptr;
    MoLayoutHost* layout = nullptr;
    MoSourceListHost* sourceList = nullptr;
    MoSourceObjectHost* sourceObject = nullptr;
    MoCellListHost* cellList = nullptr;
    MoCurveEditorHost* curveEditor = nullptr;
    MoToolWindowHost* userDataEditor = nullptr;
    MoToolWindowHost* signalEditor = nullptr;
    MoToolWindowHost* shaderEditor = nullptr;
    MoWeightPaintHost* weightPaint = nullptr;
    MoPreviewHost* preview = nullptr;
    MoParticleEditorHost* particleEditor = nullptr;
    MoMeshEditorHost* meshEditor = nullptr;
    MoMainWindowHost* mainWindow = nullptr;
    MoPreviewPlayerHost* player = nullptr;
    MoUsageStatsHost* usageStats = nullptr;
    MoDialogHost* dialogs = nullptr;
    MoToolDialogHost* toolDialogs = nullptr;
};

MoControllerHosts& MoGetControllerHosts();

// Records which operations of its slot's interface the window overrides,
// for MoHostImplements; MoRegisterHost calls it.
void MoRecordHostOperations(const void* slotField, const void* window, std::vector<bool> overridden);

// Registers the window in the slot (MoRegisterHost<&MoControllerHosts::timeline>(this))
// and records the operations it implements.
template <auto slot, typename Impl>
void MoRegisterHost(Impl* window) {
    using Host = std::remove_pointer_t<std::remove_reference_t<decltype(MoGetControllerHosts().*slot)>>;
    Host*& field = MoGetControllerHosts().*slot;
    field = window;
    MoRecordHostOperations(&field, static_cast<Host*>(window), MoHostOperations<Host>::template overriddenBy<Impl>());
}

// A window's place in its slot, held as a member of the window: Register
// (with MoRegisterHost) once the window can answer its operations, and the
// slot is null again as the member goes with the window, unless another
// window has taken it since. Declared last, it goes before the rest of the
// window does.
template <auto slot>
class MoHostRegistration {
public:
    using Host = std::remove_pointer_t<std::remove_reference_t<decltype(MoGetControllerHosts().*slot)>>;

    MoHostRegistration() = default;
    MoHostRegistration(const MoHostRegistration&) = delete;
    MoHostRegistration& operator=(const MoHostRegistration&) = delete;
    ~MoHostRegistration() { End(); }

    template <typename Impl>
    void Register(Impl* window) {
        MoRegisterHost<slot>(window);
        window_ = static_cast<Host*>(window);
    }
    // Empties the slot now, where the window's going must not wait for the
    // member (the parts it answers with go first).
    void End() {
        Host*& field = MoGetControllerHosts().*slot;
        if (window_ && field == window_) field = nullptr;
        window_ = nullptr;
    }

private:
    Host* window_ = nullptr;
};

// One operation of a slot's interface that a command needs, checked by the
// compiler: MO_HOST_OPERATION(toolDialogs, projectOptions).
struct MoHostOperationRef {
    const char* slot;
    const char* operation;
};
#define MO_HOST_OPERATION(slot, op)                                                              \
    (static_cast<void>(sizeof(&std::remove_pointer_t<decltype(MoControllerHosts::slot)>::op)), \
     MoHostOperationRef{#slot, #op})

// Whether the window in the slot implements the operation: false for an
// empty slot or an operation it does not override; true for a window set
// in the slot by hand (a test's fake), whose operations are not recorded.
bool MoHostImplements(const MoHostOperationRef& operation);

// Every slot and the operations of its interface, in the table's order.
struct MoHostSlot {
    const char* name;
    std::vector<const char*> operations;
};
const std::vector<MoHostSlot>& MoHostSlots();
// "toolDialogs.projectOptions".
std::string MoHostOperationText(const MoHostOperationRef& operation);

// The timeline rows and play range of the registered windows, for the
// timeline selection; the controller installs it when it is created.
MoTimelineRowSource* MoHostsTimelineRowSource();

// Queues the callback on the main window's deferred-call queue; nothing
// happens without a main window. The call runs again on later ticks until
// it returns true, or only once with runOnce.
void MoPostTimerProc(std::function<bool()> callback, bool runOnce, int interval);
