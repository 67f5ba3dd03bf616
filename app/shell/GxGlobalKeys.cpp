// Keys offered to the shell before the focused control: the binding of the
// pressed key that applies to the active pane runs its command.
#include "app/shell/GxImpl.h"

#include "app/editing/MoWindowDescriptions.h"

bool isDigitKey(std::uint16_t code) { return (code >= 0x30 && code <= 0x39) || (code >= 0x60 && code <= 0x69); }

namespace {
// No binding applies while no pane or editor window is active.
bool appliesTo(const TKeyBindingItem& binding, const UnicodeString& activeTarget) {
    return !activeTarget.IsEmpty() && (binding.target.IsEmpty() || binding.target == activeTarget);
}
}  // namespace

bool GxImpl::HandleGlobalKeyDownMac(Word key, TShiftState shift) {
    return HandleGlobalKeyDown(key, shift.Contains(ssCtrl), shift.Contains(ssShift), shift.Contains(ssAlt),
                               shift.Contains(ssCommand));
}

bool GxImpl::HandleGlobalKeyDown(Word key, bool control, bool shift, bool option, bool command) {
    if (!shortCutKeys) {
        shortCutKeys = true;
        return false;
    }
    // The key is already the layer's virtual key: the window system's key
    // was converted where the event was read.
    std::uint16_t code = key;
    if (control) code += 0x4000;
    if (shift) code += 0x2000;
    if (option) code += 0x8000;
    if (command) code += 0x1000;
    if (!digitShortCutKeys && isDigitKey(code)) return false;
    const UnicodeString target = activeTarget ? activeTarget() : UnicodeString();
    // Copies: a hook or the dispatcher may run key handling again.
    std::vector<TKeyBindingItem> bindings;
    for (auto [it, end] = keyBindings.equal_range(code); it != end; ++it) bindings.push_back(it->second);
    for (const TKeyBindingItem& binding : bindings) {
        // The editors with an undo history of their own take its keys, which
        // the dispatcher turns into their own commands (enabled or not by
        // their history, not the document's).
        const bool ownUndo =
            MoKeyTargetHasOwnUndo(target) && (binding.command == u"Undo" || binding.command == u"Redo");
        if (!ownUndo && !this->command(binding.command).enabled) continue;
        const bool applies = appliesTo(binding, target);
        if (onCommandHook && applies) {
            const bool saved = shortCutKeys;
            shortCutKeys = false;
            onCommandHook(binding.command);
            shortCutKeys = saved;
        }
        if (!binding.handleGlobally && !ownUndo) continue;
        if (applies) {
            lastTrigger = GxCommandTrigger::shortcut;
            if (onDispatchCommand) onDispatchCommand(binding.command);
            return true;
        }
    }
    return false;
}

void GxGuiShell::SetShortCutKeyEneble(bool enabled) { GxImpl::instance().shortCutKeys = enabled; }

void GxGuiShell::SetNumberOnlyShortCutKeyEneble(bool enabled) { GxImpl::instance().digitShortCutKeys = enabled; }

bool GxGuiShell::SetMenuItemCommandEnabled(bool enabled) {
    return std::exchange(GxImpl::instance().menuCommandsEnabled, enabled);
}
