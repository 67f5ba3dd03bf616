#include "app/shell/GxGuiShell.h"

GxGuiShell* gGxGuiShell = nullptr;

GxGuiShell::GxGuiShell() { gGxGuiShell = this; }

GxGuiShell::~GxGuiShell() {
    if (gGxGuiShell == this) gGxGuiShell = nullptr;
}

UnicodeString GxGuiShell::StringTable(const UnicodeString& id) { return gTextResourceManager->getText(id); }

const MoTextTable& GxGuiShell::GetStringTable() { return gTextResourceManager->getTextTable(); }
