// Menus built from the GUI XML, and what a click on a command's menu item or
// button does.
#include "app/foundation/MoAssert.h"
#include "app/foundation/MoShellUtil.h"
#include "app/shell/GxGuiXml.h"
#include "app/shell/GxImpl.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Platform.h"
#include "platform/ui/Timer.h"

#include <pugixml.hpp>

namespace {

// The length test keeps short names away from SubString, which counts from 1. The prefix is
// recognised in any letter case.
bool startsWithRefPrefix(const UnicodeString& name) {
    return name.Length() >= 5 && name.SubString(1, 5).LowerCase() == u"@ref:";
}

}  // namespace

// Builds a hidden menu bar for the ID and replaces an earlier one of the same ID. "Main" is built
// a second time into the window's menu; as that run comes last, tags in menuItemsByTag end up
// pointing at the items of mainMenu.
bool GxImpl::LoadMenu(const pugi::xml_node& element) {
    const UnicodeString id = gxAttribute(element, "ID");
    if (id.IsEmpty()) return false;
    auto* bar = new TMenuBar(mainForm);
    bar->SetParent(mainForm);
    bar->SetVisible(false);
    BuildMenuItems(element, bar, nullptr);
    TComponentRef<TMenuBar>& entry = menus[id];
    // The old bar must be freed before the entry is overwritten, since the entry is the reference
    // used to reach it.
    if (TMenuBar* previous = entry.Get()) previous->Free();
    entry = TComponentRef<TMenuBar>(bar);
    if (id == u"Main" && mainMenu) {
        // One rebuild of the window's menu bar at the end, not one per item.
        mainMenu->SetLoading(true);
        BuildMenuItems(element, mainMenu, nullptr);
        mainMenu->SetLoading(false);
        mainMenu->RecreateOSMenu();
    }
    return true;
}

// Walks the codes in ascending order, so the first hit is the lowest. The pointer leads into
// keyBindings itself, which lets BuildMenuItems change the stored record; code may be null.
const TKeyBindingItem* GxImpl::findMenuBinding(const UnicodeString& command, std::uint16_t* code) {
    for (auto& [key, item] : keyBindings)
        if (item.command == command && item.target.IsEmpty()) {
            if (code) *code = key;
            return &item;
        }
    return nullptr;
}

void GxImpl::BuildMenuItems(const pugi::xml_node& element, TFmxObject* owner, TMenuItem* parentItem) {
    for (const pugi::xml_node& node : element.children()) {
        if (gxFlag(node.attribute("Debug").value())) continue;
        if (node.type() != pugi::node_element) continue;
        // Other elements make no item of their own. Their children are added directly to the
        // owner, even when the element sits inside an item.
        if (std::string(node.name()) != "Item") {
            BuildMenuItems(node, owner, nullptr);
            continue;
        }
        const UnicodeString command = gxAttribute(node, "Command");
        const UnicodeString name = gxAttribute(node, "Name");
        UnicodeString caption;
        if (name.IsEmpty()) {
            caption = gGxGuiShell->StringTable(u"Cmd_" + command);
            if (caption.IsEmpty()) assertFailed(kMissingCommandText + command);
        } else if (startsWithRefPrefix(name)) {
            UnicodeString id = name;
            MoReplaceAll(id, u"@ref:", u"");
            if (!gTextResourceManager || !gTextResourceManager->existsText(id))
                assertFailed(u"Not Found ID -> %s referenced from gui_org.common.xml", {id});
            caption = gGxGuiShell->StringTable(id);
        } else {
            caption = name;
        }
        // Tested after the caption is resolved, so a missing text is asserted for hidden items
        // too.
        if (gxFlag(node.attribute("MacHide").value())) continue;
        const int kind = command.IsEmpty() ? 0 : int(gxNumber(node.attribute("Type").value()));
        const UnicodeString tag = gxAttribute(node, "Tag");
        if (gxFlag(node.attribute("OpenDlg").value())) caption += u"...";

        std::uint16_t shortcut = 0;
        // Clears the flag on the stored binding, not on a copy, so that the key is left to the
        // menu item. The bindings must be loaded before the menus: a shortcut is looked up only
        // here, while the item is built.
        if (TKeyBindingItem* binding = const_cast<TKeyBindingItem*>(findMenuBinding(command, &shortcut)))
            binding->handleGlobally = false;

        auto* item = new TMenuItem(owner);
        item->SetText(caption);
        if (!command.IsEmpty()) {
            item->SetTagString(command);
            item->OnClick = TNotifyEvent(this, &GxImpl::OnMenuItemClick);
        }
        if (shortcut) item->SetShortCut(shortcut);
        if (!tag.IsEmpty()) menuItemsByTag[tag] = TComponentRef<TMenuItem>(item);
        if (parentItem) parentItem->AddObject(item);
        else owner->AddObject(item);
        if (!command.IsEmpty()) gGxGuiShell->RegisterCommand(command, kind, nullptr, item);
        // Nested items hang below this item but keep the same owner as the top level.
        BuildMenuItems(node, owner, item);
    }
}

void GxImpl::OnMenuItemClick(TObject* sender) {
    auto* item = dynamic_cast<TFmxObject*>(sender);
    if (!menuCommandsEnabled || !item) return;
    // Swallows exactly one click. A click that arrives while menu commands are disabled returns
    // earlier and leaves the flag set.
    if (suppressNextMenuClick) {
        suppressNextMenuClick = false;
        return;
    }
    lastTrigger = GxCommandTrigger::menuOrAccel;
    // The command runs once the menu has closed and this click returned.
    auto* timer = new TTimer(Application);
    timer->SetInterval(1);
    timer->SetTagObject(item);
    pendingMenuClicks[timer] = TComponentRef<TFmxObject>(item);
    timer->OnTimer = TNotifyEvent(this, &GxImpl::OnMenuItemClickTimer);
    timer->SetEnabled(true);
}

void GxImpl::OnMenuItemClickTimer(TObject* sender) {
    auto* timer = static_cast<TTimer*>(sender);
    // Stopped first so that the timer cannot fire again while the command runs, for instance
    // inside a modal dialog.
    timer->SetEnabled(false);
    const auto it = pendingMenuClicks.find(timer);
    TFmxObject* item = it == pendingMenuClicks.end() ? nullptr : it->second.Get();
    // The item was fetched through its reference above, so the entry can go before the command
    // runs; the command may then change the menus or queue further clicks.
    if (it != pendingMenuClicks.end()) pendingMenuClicks.erase(it);
    timer->Release();
    if (item) ExecuteControlCommand(item);
}

void GxImpl::OnButtonClick(TObject* sender) {
    auto* control = dynamic_cast<TFmxObject*>(sender);
    if (!control) return;
    lastTrigger = GxCommandTrigger::button;
    // The hook runs before the command and already sees the trigger set to button.
    if (onButtonClick) onButtonClick(sender);
    ExecuteControlCommand(control);
}

// Runs the command at once, without the timer of OnMenuItemClick and without its checks for
// disabled or suppressed clicks.
void GxImpl::OnMenuOrAccelClick(TObject* sender) {
    auto* control = dynamic_cast<TFmxObject*>(sender);
    if (!control) return;
    lastTrigger = GxCommandTrigger::menuOrAccel;
    ExecuteControlCommand(control);
}

void GxImpl::ExecuteControlCommand(TFmxObject* control) {
    const UnicodeString name = control->TagString();
    // command() creates a missing record in its default state, which is enabled, so an
    // unregistered name passes this test.
    if (!command(name).enabled) return;
    TCommonCustomForm* target = Screen ? Screen->ActiveForm() : nullptr;
    if (!target) {
        // With no active form, the main form stands in only while it is minimized or hidden. If it
        // is on screen but not active, the command is dropped.
        if (!mainForm || !(MoIsFormMinimized(mainForm) || !mainForm->Visible())) return;
        target = mainForm;
    }
    // An active form that was never registered blocks the command, even when the main form is
    // registered.
    if (!registeredForms.count(target)) return;
    gGxGuiShell->ExecuteCommand(name);
}
