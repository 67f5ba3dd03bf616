#pragma once
// What one dispatch hands its command handler, and the command table: the
// handlers of every command name, in the order of their tests.

#include "app/editing/MoControllerHosts.h"
#include "app/editing/MoWindowId.h"
#include "app/foundation/MoGLContextLock.h"
#include "app/selection/MoFrameControlSelection.h"
#include "platform/rtl/UnicodeString.h"

#include <cstdint>
#include <memory>
#include <vector>

class MoProject;

// Bits of the two state-log masks of a dispatch.
namespace MoStateLog {
constexpr std::uint32_t project = 0x2;
constexpr std::uint32_t file = 0x4;
constexpr std::uint32_t animePack = 0x8;
constexpr std::uint32_t anime = 0x10;
constexpr std::uint32_t part = 0x20;
constexpr std::uint32_t cellMap = 0x80;
constexpr std::uint32_t cell = 0x100;
constexpr std::uint32_t time = 0x200;
constexpr std::uint32_t selection = 0x400;
constexpr std::uint32_t pane = 0x800;
constexpr std::uint32_t clipboard = 0x1000;
}  // namespace MoStateLog

struct MoCommandContext {
    MoCommandContext() = default;
    MoCommandContext(const MoCommandContext&) = delete;
    MoCommandContext& operator=(const MoCommandContext&) = delete;

    bool is(const char16_t* text) const { return name == text; }
    void setMasks(std::uint32_t target, std::uint32_t object) {
        targetMask = target;
        objectMask = object;
    }
    // For handlers that open a dialog or switch a mode without the lock; the
    // end step then releases nothing.
    void releaseGLLock() { glLock.reset(); }

    // The selection snapshot's part keys, attribute keys, rows and lines;
    // absent containers count as empty.
    bool hasPartKeys() const { return selection.partKeys != nullptr; }
    bool hasAttributeKeys() const { return selection.attributeKeys != nullptr; }

    UnicodeString name;        // after the rewrites of stages A and C
    int parameter = 0;         // after "@", 0 when absent
    MoProject* project = nullptr;
    MoWindowId target = MoWindowId::none;
    UnicodeString paneName;
    std::unique_ptr<MoGLContextLock> glLock;
    // The timeline selection when the command started; its containers point
    // at the private copies below (null where the timeline had none).
    MoFrameControlSelection selection;
    MoFrameControlSelection::PartList parts;
    MoFrameControlSelection::AttributeKindSet attributeKinds;
    MoFrameControlSelection::PartKeySet partKeys;
    MoFrameControlSelection::AttributeKeySet attributeKeys;
    std::uint32_t targetMask = 0;
    std::uint32_t objectMask = 0;
};

using MoCommandHandler = void (*)(MoCommandContext& context);

// When the editing context enables a command: the controller refreshes these
// states each time it makes an animation current or switches setup mode
// (MoViewUpdater::UpdateSetupMode, applied by the dispatcher). A command of
// rule none is left to its other writers.
enum class MoContextRule : std::uint8_t {
    none,
    playable,           // in animation mode with a project open
    navigable,          // playable, on an animation that is no sequence's play animation
    labelBefore,        // navigable, with a label before the current frame
    labelAfter,         // navigable, with a label after the current frame
    animationMode,      // in animation mode
    animationEditable,  // in animation mode, on no sequence's play animation
    editable,           // on no sequence's play animation
    offOnSequence,      // switched off on a sequence's play animation, else left to its other writers
};

// A command name, with a rule of its own where the names of one test differ
// (none: the test's rule).
struct MoCommandName {
    MoCommandName(const char16_t* text_, MoContextRule rule_ = MoContextRule::none) : text(text_), rule(rule_) {}
    operator const char16_t*() const { return text; }

    const char16_t* text;
    MoContextRule rule;
};

// One test of the table: equality with one name or membership in a list.
struct MoCommandTest {
    int number;   // from 1 on, the order of the table
    std::vector<MoCommandName> names;
    MoCommandHandler handler;
    // The host operations without which the command does nothing; while one
    // is missing in the running program the command stays disabled.
    std::vector<MoHostOperationRef> needs = {};
    // How the editing context enables the commands of the names that have
    // no rule of their own.
    MoContextRule rule = MoContextRule::none;

    // The rule of one of its names.
    MoContextRule ruleOf(const MoCommandName& name) const {
        return name.rule != MoContextRule::none ? name.rule : rule;
    }
};
using MoCommandTable = std::vector<MoCommandTest>;

// The whole table in test order.
const MoCommandTable& MoCommandTests();
// The test whose names hold the name, null when none does.
const MoCommandTest* MoFindCommandTest(const UnicodeString& name);
// Names that menus or key bindings may issue and that no test handles on
// purpose: the generic commands that stage C renames or refuses.
const std::vector<MoCommandName>& MoCommandsLeftUnhandled();

// The families, each appending its tests.
void MoAddProjectCommands(MoCommandTable& table);      // 1 to 23
void MoAddPlaybackCommands(MoCommandTable& table);     // 24 to 58
void MoAddPartCommands(MoCommandTable& table);         // 110 to 129
void MoAddKeyCommands(MoCommandTable& table);          // 130 to 137
void MoAddKeyLabelCommands(MoCommandTable& table);     // 138 to 142, 198, 213, 238 to 263, 301
void MoAddWindowCommands(MoCommandTable& table);       // 59 to 84
void MoAddCellCommands(MoCommandTable& table);         // 85 to 96
void MoAddAnimationCommands(MoCommandTable& table);    // 97 to 109
void MoAddTimelineCommands(MoCommandTable& table);     // 143 to 155, 207 to 212, 248, 249, 292 to 300, 326
void MoAddCanvasCommands(MoCommandTable& table);       // 156 to 191, 246
void MoAddSourceCommands(MoCommandTable& table);       // 197, 199 to 206, 245, 283 to 291
void MoAddToolCommands(MoCommandTable& table);         // 192 to 196, 235 to 237, 247, 278, 327
void MoAddHelpCommands(MoCommandTable& table);         // 214 to 234, 250, 279 to 282
void MoAddEditorCommands(MoCommandTable& table);       // 264 to 277, 302 to 325

// The handler of a command that is listed but does nothing here.
inline void MoCommandDoesNothing(MoCommandContext&) {}

// The editor-state text of a mask (the " [target]"/" [object]" line).
UnicodeString describeEditorState(std::uint32_t mask, const MoFrameControlSelection& selection);
