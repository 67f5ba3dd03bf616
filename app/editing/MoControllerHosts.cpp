/*
 * Holds the one table of window pointers through which editing code reaches the user interface,
 * and answers questions about it. Callers take the table from MoGetControllerHosts and must expect
 * a null slot; the row source and the timer function here do that test themselves and fall back to
 * a neutral result. The second half keeps a record, per slot, of which operations the registered
 * window overrides. MoRecordHostOperations stores it, and MoHostImplements trusts it only while
 * the slot still holds the window it was stored for.
 */
#include "app/editing/MoControllerHosts.h"

#include "app/editing/hosts/MoAttributePanelHost.h"
#include "app/editing/hosts/MoCellListHost.h"
#include "app/editing/hosts/MoCurveEditorHost.h"
#include "app/editing/hosts/MoDialogHost.h"
#include "app/editing/hosts/MoLayoutHost.h"
#include "app/editing/hosts/MoMainWindowHost.h"
#include "app/editing/hosts/MoMeshEditorHost.h"
#include "app/editing/hosts/MoParticleEditorHost.h"
#include "app/editing/hosts/MoPreviewHost.h"
#include "app/editing/hosts/MoPreviewPlayerHost.h"
#include "app/editing/hosts/MoSourceListHost.h"
#include "app/editing/hosts/MoSourceObjectHost.h"
#include "app/editing/hosts/MoTimelineHost.h"
#include "app/editing/hosts/MoToolDialogHost.h"
#include "app/editing/hosts/MoToolWindowHost.h"
#include "app/editing/hosts/MoUsageStatsHost.h"
#include "app/editing/hosts/MoWeightPaintHost.h"
#include "app/model/MoAnime.h"

#include <cstring>
#include <map>
#include <utility>

namespace {

// The timeline's rows and the preview player's range, as the windows
// registered in the hosts answer.
class MoHostTimelineRows final : public MoTimelineRowSource {
public:
    void getDisplayedParts(std::vector<MoPart*>& out) const override {
        // Without a timeline, out keeps whatever the caller had in it; it is not cleared here.
        if (MoTimelineHost* timeline = MoGetControllerHosts().timeline) timeline->getDisplayedParts(out);
    }
    std::int32_t currentFrame() const override {
        const MoTimelineHost* timeline = MoGetControllerHosts().timeline;
        return timeline ? timeline->currentFrame() : 0;
    }
    bool playRangeSet() const override {
        const MoPreviewPlayerHost* player = MoGetControllerHosts().player;
        return player && player->playRangeSet();
    }
    std::int32_t playRangeFirst() const override {
        const MoPreviewPlayerHost* player = MoGetControllerHosts().player;
        // 0 is also a valid frame, so only playRangeSet tells a missing range from one starting at
        // frame 0.
        return player ? player->playRangeFirst() : 0;
    }
    std::int32_t playRangeLast() const override {
        const MoPreviewPlayerHost* player = MoGetControllerHosts().player;
        return player ? player->playRangeLast() : 0;
    }
    std::int32_t playedFrameCount() const override {
        const MoPreviewPlayerHost* player = MoGetControllerHosts().player;
        const MoAnime* anime = player ? player->anime() : nullptr;
        // -1 means there is no player or it has no animation, which keeps that case apart from a
        // real count.
        return anime ? anime->settings.frameCount : -1;
    }
};

} // namespace

MoControllerHosts& MoGetControllerHosts() {
    static MoControllerHosts hosts;
    return hosts;
}

MoTimelineRowSource* MoHostsTimelineRowSource() {
    static MoHostTimelineRows rows;
    return &rows;
}

// Without a main window the callback is dropped and never runs, so nothing may depend on it for
// cleanup.
void MoPostTimerProc(std::function<bool()> callback, bool runOnce, int interval) {
    if (MoMainWindowHost* mainWindow = MoGetControllerHosts().mainWindow)
        mainWindow->postTimerProc(std::move(callback), runOnce, interval);
}

// ---- which operations the registered windows implement

namespace {

#define MO_HOST_SLOTS(X)                                                                                       \
    X(timeline) X(attributePanel) X(layout) X(sourceList) X(sourceObject) X(cellList) X(curveEditor)          \
    X(userDataEditor) X(signalEditor) X(shaderEditor) X(weightPaint) X(preview) X(particleEditor) X(meshEditor) \
    X(mainWindow) X(player) X(usageStats) X(dialogs) X(toolDialogs)

#define MO_COUNT_SLOT(slot) +1
// The macro expands to 0 +1 +1 and so on, 19 for the present list, so the struct must be exactly
// 19 pointers wide. A field added to the struct but not to the list stops the build here.
static_assert(sizeof(MoControllerHosts) == (0 MO_HOST_SLOTS(MO_COUNT_SLOT)) * sizeof(void*),
              "every slot of MoControllerHosts is listed in MO_HOST_SLOTS");
#undef MO_COUNT_SLOT

// The unnamed member pointer is there only to deduce Host from the slot's declared type; its value
// is not used.
template <typename Host>
std::vector<const char*> operationsOf(Host* MoControllerHosts::*) {
    return MoHostOperations<Host>::names();
}

struct SlotEntry {
    MoHostSlot slot;
    const void* field;
    // Reads the slot at call time, so the entries, built once, still see windows registered or
    // replaced later.
    const void* (*window)();
};

const std::vector<SlotEntry>& slotEntries() {
#define MO_SLOT_ENTRY(slot)                                                                              \
    SlotEntry{{#slot, operationsOf(&MoControllerHosts::slot)}, &MoGetControllerHosts().slot,            \
              [] { return static_cast<const void*>(MoGetControllerHosts().slot); }},
    static const std::vector<SlotEntry> entries = {MO_HOST_SLOTS(MO_SLOT_ENTRY)};
#undef MO_SLOT_ENTRY
    return entries;
}

struct Record {
    const void* window = nullptr;
    std::vector<bool> overridden;
};

// By the address of the slot's field.
std::map<const void*, Record>& records() {
    static std::map<const void*, Record> byField;
    return byField;
}

}  // namespace

// A second call for the same slot replaces the first record. The flags must follow the order of
// the slot's operation names, one for each, because MoHostImplements indexes them by position.
void MoRecordHostOperations(const void* slotField, const void* window, std::vector<bool> overridden) {
    records()[slotField] = Record{window, std::move(overridden)};
}

bool MoHostImplements(const MoHostOperationRef& operation) {
    for (const SlotEntry& entry : slotEntries()) {
        if (std::strcmp(entry.slot.name, operation.slot) != 0) continue;
        const void* window = entry.window();
        if (!window) return false;
        const auto record = records().find(entry.field);
        // With no record, or one left by another window, the operation counts as implemented,
        // whatever its name. The addresses are compared untyped, so window must be the same
        // pointer value that the slot holds.
        if (record == records().end() || record->second.window != window) return true;
        for (std::size_t i = 0; i < entry.slot.operations.size(); ++i)
            if (std::strcmp(entry.slot.operations[i], operation.operation) == 0) return record->second.overridden[i];
        return false;
    }
    return false;
}

const std::vector<MoHostSlot>& MoHostSlots() {
    static const std::vector<MoHostSlot> slots = [] {
        std::vector<MoHostSlot> all;
        for (const SlotEntry& entry : slotEntries()) all.push_back(entry.slot);
        return all;
    }();
    return slots;
}

std::string MoHostOperationText(const MoHostOperationRef& operation) {
    // The first operand has to be a std::string for + to join text: slot timeline and operation
    // currentFrame give "timeline.currentFrame".
    return std::string(operation.slot) + "." + operation.operation;
}
