/*
 * Keeps the shell's command states, handlers and texts in maps keyed by command name, so that
 * commands can run without a user interface. ExecuteCommand ties them together: it needs both a
 * registered handler and the enabled state.
 */
#include "app/foundation/MoRecordingShellHost.h"

#include "app/foundation/MoStringTable.h"

MoRecordingShellHost::MoRecordingShellHost() : previous_(MoSetShellHost(this)) {}

MoRecordingShellHost::~MoRecordingShellHost() {
    // Restores the previous host only while this one is still installed, so a host set later is
    // not displaced.
    if (MoGetShellHost() == this) MoSetShellHost(previous_);
}

UnicodeString MoRecordingShellHost::StringTable(const UnicodeString& id) {
    return gTextResourceManager ? gTextResourceManager->getText(id) : id;
}

void MoRecordingShellHost::SetCommandEnabled(const UnicodeString& command, bool enabled, bool) {
    enabled_[command] = enabled;
}

bool MoRecordingShellHost::IsCommandEnabled(const UnicodeString& command) const {
    const auto it = enabled_.find(command);
    // A command whose state was never set counts as enabled, whereas IsCommandChecked takes it as
    // unchecked.
    return it == enabled_.end() || it->second;
}

void MoRecordingShellHost::SetCommandChecked(const UnicodeString& command, bool checked) { checked_[command] = checked; }

bool MoRecordingShellHost::IsCommandChecked(const UnicodeString& command) const {
    const auto it = checked_.find(command);
    return it != checked_.end() && it->second;
}

void MoRecordingShellHost::RegisterCommand(const UnicodeString& command, std::function<void()> handler) {
    commands_[command] = std::move(handler);
}

bool MoRecordingShellHost::ExecuteCommand(const UnicodeString& command) {
    const auto it = commands_.find(command);
    if (it == commands_.end() || !it->second || !IsCommandEnabled(command)) return false;
    // Runs a copy, because the handler may register its own command again and so replace the
    // stored function during the call.
    const std::function<void()> handler = it->second;
    handler();
    return true;
}

UnicodeString MoRecordingShellHost::CommandText(const UnicodeString& command) const {
    const auto it = texts_.find(command);
    return it == texts_.end() ? UnicodeString() : it->second;
}
