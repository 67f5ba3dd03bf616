#include "app/shell/GxGuiShell.h"

#include "app/foundation/MoLog.h"
#include "app/foundation/MoPath.h"
#include "app/shell/MoPrevInstanceGuard.h"
#include "platform/ui/Control.h"
#include "platform/ui/DragDrop.h"
#include "platform/ui/Types.h"

#include <algorithm>
#include <set>
#include <utility>

GxGuiShell* gGxGuiShell = nullptr;

GxGuiShell::GxGuiShell() : previousHost_(MoSetShellHost(this)) { gGxGuiShell = this; }

GxGuiShell::~GxGuiShell() {
    if (gGxGuiShell == this) gGxGuiShell = nullptr;
    if (MoGetShellHost() == this) MoSetShellHost(previousHost_);
}

namespace {
// The program's one guard, from its first use to the end of the process.
MoPrevInstanceGuard& prevInstanceGuard() {
    static MoPrevInstanceGuard guard;
    return guard;
}
}  // namespace

bool GxGuiShell::CheckPrevInstance() { return prevInstanceGuard().Check(); }

// The window-system hooks that come first here belong to the shell's
// platform integration, which adds them.
bool GxGuiShell::AttachMainForm(TForm*) { return prevInstanceGuard().SetHandle(); }

void GxGuiShell::ReleaseInstanceSlot() { prevInstanceGuard().Release(); }

void GxGuiShell::ReleasePrevGuard() { prevInstanceGuard().Release(); }

void GxGuiShell::HandleAppInit() {}

UnicodeString GxGuiShell::StringTable(const UnicodeString& id) {
    return gTextResourceManager ? gTextResourceManager->getText(id) : id;
}

const MoTextTable& GxGuiShell::GetStringTable() {
    static const MoTextTable empty;
    return gTextResourceManager ? gTextResourceManager->getTextTable() : empty;
}

void GxGuiShell::SetCommandEnabled(const UnicodeString& command, bool enabled, bool) {
    commandEnabled_[command] = enabled;
}

bool GxGuiShell::IsCommandEnabled(const UnicodeString& command) const {
    const auto it = commandEnabled_.find(command);
    return it == commandEnabled_.end() || it->second;
}

void GxGuiShell::SetCommandChecked(const UnicodeString& command, bool checked) { commandChecked_[command] = checked; }

bool GxGuiShell::IsCommandChecked(const UnicodeString& command) const {
    const auto it = commandChecked_.find(command);
    return it != commandChecked_.end() && it->second;
}

void GxGuiShell::SetCommandText(const UnicodeString& command, const UnicodeString& text) {
    commandText_[command] = text;
}

UnicodeString GxGuiShell::CommandText(const UnicodeString& command) const {
    const auto it = commandText_.find(command);
    return it == commandText_.end() ? UnicodeString() : it->second;
}

void GxGuiShell::RegisterCommand(const UnicodeString& command, std::function<void()> handler) {
    commands_[command] = std::move(handler);
}

bool GxGuiShell::ExecuteCommand(const UnicodeString& command) {
    const auto it = commands_.find(command);
    if (it == commands_.end() || !it->second) {
        writeLog(MoLogLevel::warning, u"Unknown command was invoked: %s", {command});
        return false;
    }
    if (!IsCommandEnabled(command)) return false;
    // A copy: the handler may register commands itself.
    const std::function<void()> handler = it->second;
    handler();
    return true;
}

void GxGuiShell::AddRecentDocument(const UnicodeString& path) {
    MoAddRecentDocument(recentDocuments_, path);
}

std::uint32_t GxGuiShell::ColorTable(const UnicodeString& name, bool* found) const {
    // Until the GUI description is read, the table is the built-in one.
    return DefaultColorTable(name, found);
}

std::uint32_t GxGuiShell::DefaultColorTable(const UnicodeString& name, bool* found) {
    return MoDefaultColorTable(name, found);
}

namespace {

// The cursors the built-in GUI description defines.
bool isDefinedCursor(const UnicodeString& name) {
    static const std::set<UnicodeString> names = {
        u"LoCursorMove",     u"LoCursorRot",      u"LoCursorScale",    u"LoCursorVertex",
        u"LoCursorDot",      u"CursorChartDrag1", u"CursorChartDrag2", u"CursorChartDrag3",
        u"CursorChartDrag4", u"FcCursorConnectChild", u"FcCursorConnectSibling"};
    return names.count(name) != 0;
}

} // namespace

float GxGuiShell::GetScale() { return 1.0f; }

int GxGuiShell::Scaled(int value) { return int(float(value) * GetScale()); }

TRectF GxGuiShell::Scaled(const TRectF& rect) {
    const float s = GetScale();
    return {rect.Left * s, rect.Top * s, rect.Right * s, rect.Bottom * s};
}

TRect GxGuiShell::Scaled(const TRect& rect) {
    return {Scaled(rect.Left), Scaled(rect.Top), Scaled(rect.Right), Scaled(rect.Bottom)};
}

void GxGuiShell::BeginDrag(TControl* control, TBitmap*, TPointF) {
    if (!control) return;
    TDragObject data;
    data.Source = control;
    MoBeginDrag(control, data);
}

long GxGuiShell::FindCursor(const UnicodeString& name) {
    if (!isDefinedCursor(name)) return 0;
    for (const auto& [handle, known] : cursors_)
        if (known == name) return handle;
    const long handle = nextCursor_++;
    cursors_[handle] = name;
    return handle;
}

void GxGuiShell::ReleaseCursor(long handle) {
    if (!handle) return;
    cursors_.erase(handle);
    if (currentCursor_ == handle) currentCursor_ = 0;
}

void GxGuiShell::SetCursor(long handle) { currentCursor_ = cursors_.count(handle) ? handle : 0; }

UnicodeString GxGuiShell::CursorName(long handle) const {
    const auto it = cursors_.find(handle);
    return it == cursors_.end() ? UnicodeString() : it->second;
}
