#include "app/shell/GxGuiShell.h"

GxGuiShell* gGxGuiShell = nullptr;

GxGuiShell::GxGuiShell() { gGxGuiShell = this; }

GxGuiShell::~GxGuiShell() {
    if (gGxGuiShell == this) gGxGuiShell = nullptr;
}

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
