/*
 * Keeps a process-wide set of registered forms as bare pointers, and brings the application's main
 * form back when it is minimised or hidden.
 */
#include "app/shell/GxGuiShell.h"

#include "platform/ui/Forms.h"

#include <set>

namespace {

std::set<TCommonCustomForm*>& formViews() {
    static std::set<TCommonCustomForm*> forms;
    return forms;
}

} // namespace

void GxGuiShell::RegisterFormView(TCommonCustomForm* form) {
    if (form) formViews().insert(form);
}

void GxGuiShell::UnregisterFormView(TCommonCustomForm* form) { formViews().erase(form); }

void GxGuiShell::RestoreMainWindow(bool restore) {
    TCommonCustomForm* form = Application ? Application->MainForm() : nullptr;
    if (!restore || !form) return;
    // Minimised and hidden are tested separately, so a form that is both gets both calls.
    if (form->WindowState() == TWindowState::wsMinimized) form->SetWindowState(TWindowState::wsNormal);
    if (!form->Visible()) form->Show();
}
