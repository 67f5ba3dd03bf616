/*
 * Starts and ends the shell and answers small lookups from its shared state. Init creates the
 * façade, copies the caller's callbacks into the single GxImpl, loads the command texts and then
 * the GUI XML, and installs the event filter; Destroy empties the tables and gives the host role
 * back. The methods here work on GxImpl::instance(), which outlives the façade. The instance guard
 * is a separate static, so its calls need no shell.
 */
#include "app/shell/GxGuiShell.h"

#include "app/commands/MoCommandDispatcher.h"
#include "app/foundation/MoShellUtil.h"
#include "app/settings/MoOptions.h"
#include "app/shell/GxImpl.h"
#include "app/shell/MoPrevInstanceGuard.h"
#include "platform/ui/DragDrop.h"
#include "platform/ui/Forms.h"

#include <pugixml.hpp>

#include <QCoreApplication>
#include <QStringList>
#include <QTimer>

#include <cmath>

GxGuiShell* gGxGuiShell = nullptr;

namespace {
MoShellHost* gPreviousHost = nullptr;

// Rounds half away from zero.
int roundAway(float v) { return int(v >= 0 ? v + 0.5f : v - 0.5f); }
}  // namespace

GxImpl::GxImpl() : activeTarget([] { return MoCommandDispatcher::GetActiveTarget(); }) {}

GxImpl& GxImpl::instance() {
    static GxImpl impl;
    return impl;
}

// Indexing creates the record, so asking about an unknown name adds a default entry to the
// registry.
GxCommandInfo& GxImpl::command(const UnicodeString& name) { return commands[name]; }

// Frees the menu bars that still exist, then empties the tables; a bar already destroyed reads as
// null and is skipped. Callbacks, key bindings and registered forms are left as they are.
void GxImpl::destroy() {
    for (auto& [id, bar] : menus)
        if (TMenuBar* b = bar.Get()) b->Free();
    menus.clear();
    colors.clear();
    toolBarBitmaps.clear();
    toolBars.clear();
    commands.clear();
    menuItemsByTag.clear();
    pendingMenuClicks.clear();
    commandParams.clear();
    commandData.clear();
    cursorDefs.clear();
    tooltips.clear();
}

// Takes over as shell host and remembers the one it replaced, which Destroy puts back.
GxGuiShell::GxGuiShell() { gPreviousHost = MoSetShellHost(this); }

bool GxGuiShell::Init(InitParam& param) {
    if (gGxGuiShell) return false;
    gGxGuiShell = new GxGuiShell;
    GxImpl& impl = GxImpl::instance();

    // These two replace an earlier handler only when one is given; the callbacks below are
    // overwritten even by empty ones.
    if (param.onDispatchCommand) impl.onDispatchCommand = param.onDispatchCommand;
    if (param.onCommandHook) impl.onCommandHook = param.onCommandHook;
    impl.mainForm = param.mainForm;
    impl.mainMenu = param.mainMenu;
    impl.onOpenFile = param.onOpenFile;
    impl.onQuitRequest = param.onQuitRequest;
    impl.onUpdateCommandStates = param.onUpdateCommandStates;
    impl.onQueryClose = param.onQueryClose;
    impl.onButtonClick = param.onButtonClick;
    impl.onWindowMiniaturize = param.onWindowMiniaturize;
    impl.onWindowMove = param.onWindowMove;
    impl.onWindowScreenChange = param.onWindowScreenChange;

    impl.scaling = true;
    impl.shortCutKeys = true;
    impl.digitShortCutKeys = true;
    impl.menuCommandsEnabled = true;
    impl.lastTrigger = GxCommandTrigger::unknown;

    impl.InitKeyBindings();
    impl.suppressNextMenuClick = false;
    impl.useResourceSmall(param.useSmallToolBarImages);

    // A missing table is reported as an unreadable one: either way the
    // program cannot show its commands.
    std::string bytes;
    // Without options loaded yet, the texts are read in English.
    const MoLanguage language = gOptions ? gOptions->language : MoLanguage::en;
    if (!MoLoadTextResource(u"locale_commands", bytes) || !impl.LoadCommandTexts(bytes, language)) {
        MoMessageDlg(u"Failed to load text resources.\n\n", MoMsgDlgType::Custom, MoMsgDlgBtn::OK, 0,
                     MoMsgDlgBtn::OK);
        return false;
    }
    {
        pugi::xml_document document;
        if (!MoLoadTextResource(u"GUIXML_Common", bytes) ||
            !document.load_buffer(bytes.data(), bytes.size(), pugi::parse_default, pugi::encoding_auto)) {
            MoMessageDlg(u"Failed to open Common GUI XML\n\n", MoMsgDlgType::Custom, MoMsgDlgBtn::OK, 0,
                         MoMsgDlgBtn::OK);
            return false;
        }
        impl.LoadGuiXml(document);
    }
    impl.toolBarBitmaps.clear();
    // Turns on the key and window part of the event filter only; AttachMainForm turns on the mouse
    // part.
    impl.InstallMethodHooks();
    gGxGuiShell->RegisterFormView(impl.mainForm);
    // Files named on the command line open once the event loop runs, when
    // the main window exists.
    if (QCoreApplication::instance() && impl.mainForm) {
        std::vector<UnicodeString> files;
        const QStringList arguments = QCoreApplication::arguments();
        // Argument 0 is the program itself. Options starting with "-" are still in this list;
        // OpenLaunchFiles drops them.
        for (int i = 1; i < arguments.size(); ++i) files.emplace_back(arguments[i].toStdU16String());
        if (!files.empty())
            QTimer::singleShot(0, [files] {
                // The shell may have been destroyed before the timer fires. The list is captured
                // by copy because the local one is gone by then.
                if (gGxGuiShell) GxImpl::instance().OpenLaunchFiles(files);
            });
    }
    return true;
}

void GxGuiShell::Destroy() {
    if (!gGxGuiShell) return;
    gGxGuiShell->UnregisterFormView(GxImpl::instance().mainForm);
    GxImpl::instance().destroy();
    // A host installed after this shell stays in place; only the shell's own registration is
    // undone.
    if (MoGetShellHost() == gGxGuiShell) MoSetShellHost(gPreviousHost);
    gPreviousHost = nullptr;
    delete gGxGuiShell;
    gGxGuiShell = nullptr;
}

namespace {
// The program's one guard, from its first use to the end of the process.
MoPrevInstanceGuard& prevInstanceGuard() {
    static MoPrevInstanceGuard guard;
    return guard;
}
}  // namespace

bool GxGuiShell::CheckPrevInstance() { return prevInstanceGuard().Check(); }

bool GxGuiShell::AttachMainForm(TForm*) {
    GxImpl::instance().InitOSXWorkaroundForMouseEvent();
    return prevInstanceGuard().SetHandle();
}

void GxGuiShell::ReleaseInstanceSlot() {
    GxImpl::instance().RemoveMethodHooks();
    prevInstanceGuard().Release();
}

void GxGuiShell::ReleasePrevGuard() { prevInstanceGuard().Release(); }

void GxGuiShell::HandleAppInit() {}

// Does nothing while a shell exists. The event filter is removed first, then the tables and the
// remaining state go.
void GxGuiShell::ResetForTest() {
    if (gGxGuiShell) return;
    GxImpl::instance().RemoveMethodHooks();
    GxImpl::instance().destroy();
    GxImpl::instance().reset();
}

UnicodeString GxGuiShell::StringTable(const UnicodeString& id) {
    return gTextResourceManager ? gTextResourceManager->getText(id) : id;
}

// The empty table is static, so the returned reference stays valid without a text manager.
const MoTextTable& GxGuiShell::GetStringTable() {
    static const MoTextTable empty;
    return gTextResourceManager ? gTextResourceManager->getTextTable() : empty;
}

std::uint32_t GxGuiShell::ColorTable(const UnicodeString& name, bool* found) const {
    const auto& colors = GxImpl::instance().colors;
    const auto it = colors.find(name);
    // Tells a missing name from a colour whose value really is 0.
    if (found) *found = it != colors.end();
    return it == colors.end() ? 0 : it->second;
}

TMenuItem* GxGuiShell::FindMenuItem(const UnicodeString& tag) {
    // An unknown tag gains an empty reference and gives null, as does an item destroyed since.
    return GxImpl::instance().menuItemsByTag[tag].Get();
}

void GxGuiShell::SetCommandParam(const UnicodeString& command, std::intptr_t value) {
    GxImpl::instance().commandParams[command] = value;
}

std::intptr_t GxGuiShell::GetCommandParam(const UnicodeString& command) {
    return GxImpl::instance().commandParams[command];
}

GxCommandData& GxGuiShell::GetCommandData(const UnicodeString& command) {
    return GxImpl::instance().commandData[command];
}

void GxGuiShell::BeginDrag(TControl* control, TBitmap* bitmap, TPointF point) {
    GxImpl& impl = GxImpl::instance();
    // Halves go outward: 2.5 becomes 3 and -2.5 becomes -3. The start point is stored even when
    // there is no control to drag.
    impl.dragStartX = roundAway(point.X);
    impl.dragStartY = roundAway(point.Y);
    if (!control) return;
    TDragObject data;
    data.Source = control;
    MoBeginDrag(control, data);
    // The picture keeps its place relative to where the drag started.
    const bool unset = impl.dragStartX == -1 || impl.dragStartY == -1;
    // A coordinate of -1 counts as no start point: (-1.2, 8) rounds to (-1, 8), so the image is
    // placed at (0, 0).
    MoSetDragImage(bitmap, unset ? TPointF(0, 0) : TPointF(float(impl.dragStartX), float(impl.dragStartY)));
}

void GxGuiShell::RegisterForm(TCommonCustomForm* form) {
    // TextFieldUndoKey checks this membership before it lets the program's Undo replace a one-line
    // field's own.
    if (form) GxImpl::instance().registeredForms.insert(form);
}
