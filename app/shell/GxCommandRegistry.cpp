// The command registry: one record per command name with its enabled and
// checked state and the controls that show it, and the one way a command is
// started from a menu item, a button or a context menu.
#include "app/shell/GxImpl.h"

// May be called several times for one name: controls accumulate in the record, while kind is taken
// from the latest call. Either control may be null.
void GxGuiShell::RegisterCommand(const UnicodeString& name, int kind, TSpeedButton* button, TMenuItem* menuItem) {
    GxImpl& impl = GxImpl::instance();
    GxCommandInfo& info = impl.command(name);
    info.kind = kind;
    if (button) {
        // A button's click handler is replaced outright, whereas a menu item that already has a
        // handler keeps it.
        button->OnClick = TNotifyEvent(&impl, &GxImpl::OnButtonClick);
        info.buttons.emplace_back(button);
    }
    if (menuItem) {
        if (!menuItem->OnClick) menuItem->OnClick = TNotifyEvent(&impl, &GxImpl::OnMenuOrAccelClick);
        info.menuItems.emplace_back(menuItem);
    }
}

bool GxGuiShell::ExecuteCommand(const UnicodeString& name) {
    GxImpl& impl = GxImpl::instance();
    // The record decides, not the control, so a disabled command is refused whichever way it was
    // started.
    if (!impl.command(name).enabled) return false;
    // Toggled before the callbacks run, so they already see the new checked state. For kinds other
    // than 1 this does nothing.
    ToggleCommandCheck(name);
    // Copies: the dispatcher may set states of other commands meanwhile.
    const UnicodeString command = name;
    // auto copies the callback, so the running one stays alive even if the handler replaces the
    // member. The hook runs before the dispatcher.
    if (auto hook = impl.onCommandHook) hook(command);
    if (auto dispatch = impl.onDispatchCommand) dispatch(command);
    // Cleared only after both callbacks, which can therefore still ask GetLastCommandTrigger how
    // the command was started. The true returned next means dispatched, not that the command
    // succeeded.
    impl.lastTrigger = GxCommandTrigger::unknown;
    return true;
}

bool GxGuiShell::IsCommandEnabled(const UnicodeString& name) const { return GxImpl::instance().command(name).enabled; }

bool GxGuiShell::IsCommandChecked(const UnicodeString& name) const { return GxImpl::instance().command(name).checked; }

void GxGuiShell::ToggleCommandCheck(const UnicodeString& name) {
    const GxCommandInfo& info = GxImpl::instance().command(name);
    if (info.kind == 1) SetCommandChecked(name, !info.checked);
}

void GxGuiShell::SetCommandEnabled(const UnicodeString& name, bool enabled, bool buttonsOnly) {
    GxImpl& impl = GxImpl::instance();
    GxCommandInfo& info = impl.command(name);
    info.enabled = enabled;
    for (const auto& ref : info.buttons) {
        TSpeedButton* button = ref.Get();
        // Compared with the control's own state rather than the record's, so a control that is out
        // of step is corrected even when the command's state does not change.
        if (!button || button->Enabled() == enabled) continue;
        button->SetEnabled(enabled);
        button->SetOpacity(enabled ? 1.0f : 0.4f);
    }
    // The record has already changed at this point: after disabling with buttonsOnly, menu items
    // still look enabled but ExecuteCommand refuses the command.
    if (buttonsOnly) return;
    bool menuChanged = false;
    for (const auto& ref : info.menuItems) {
        TMenuItem* item = ref.Get();
        if (!item || item->Enabled() == enabled) continue;
        item->SetEnabled(enabled);
        menuChanged = true;
    }
    // Done once after the loop, and only if an item really changed, instead of once per item.
    if (menuChanged) impl.InstallSpotlight();
}

void GxGuiShell::SetCommandChecked(const UnicodeString& name, bool checked) {
    GxCommandInfo& info = GxImpl::instance().command(name);
    // Only kind 1 has a checked state; for the others the call leaves record and controls
    // untouched.
    if (info.kind != 1) return;
    info.checked = checked;
    for (const auto& ref : info.buttons)
        if (TSpeedButton* button = ref.Get()) button->SetIsPressed(checked);
    for (const auto& ref : info.menuItems)
        if (TMenuItem* item = ref.Get()) item->SetIsChecked(checked);
}

void GxGuiShell::SetCommandText(const UnicodeString& name, const UnicodeString& text) {
    GxImpl& impl = GxImpl::instance();
    GxCommandInfo& info = impl.command(name);
    bool tooltipChanged = false;
    for (const auto& ref : info.buttons) {
        TSpeedButton* button = ref.Get();
        if (!button) continue;
        // A button shows the command text as its tooltip, not as its caption; a button without a
        // tooltip record is passed over.
        for (GxTooltip& tip : impl.tooltips)
            if (tip.button.Get() == button) {
                tip.text = text;
                tooltipChanged = true;
            }
    }
    for (const auto& ref : info.menuItems)
        if (TMenuItem* item = ref.Get()) item->SetText(text);
    // The platform received the old text at registration, so the areas must be registered again
    // for the new one to appear.
    if (tooltipChanged) UpdateOverlayLayout();
}

GxCommandTrigger GxGuiShell::GetLastCommandTrigger() const { return GxImpl::instance().lastTrigger; }

std::vector<UnicodeString> GxGuiShell::GetCommandOptions(const UnicodeString& name) const {
    // Returned as a copy, so the caller's list does not follow later changes to the record.
    const auto& options = GxImpl::instance().command(name).options;
    return {options.begin(), options.end()};
}
