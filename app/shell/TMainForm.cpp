/*
 * Ties the main form's events to the program's start and end. Creation attaches the form to the
 * shell and then starts the services, or terminates the application when the attach fails; closing
 * releases the instance slot, and destruction ends the services.
 */
#include "app/shell/TMainForm.h"

#include "app/shell/GxGuiShell.h"
#include "app/shell/MoStartup.h"

MO_DEFINE_CLASS(TMainForm, TForm)

TMainForm* MainForm = nullptr;

TMainForm::TMainForm(TComponent* owner) : TForm(owner) {
    // Handlers are bound before LoadResource, so their names are known while it runs.
    BindHandler(u"FormCreate", &TMainForm::FormCreate);
    BindHandler(u"FormClose", &TMainForm::FormClose);
    BindHandler(u"FormDestroy", &TMainForm::FormDestroy);
    LoadResource(u"MainForm");
}

TMainForm::~TMainForm() {
    if (MainForm == this) MainForm = nullptr;
}

void TMainForm::FormCreate(TObject*) {
    if (!GxGuiShell::AttachMainForm(this)) {
        MoApplicationTerminate();
        return;
    }
    MoInitApplicationServices();
}

void TMainForm::FormClose(TObject*, TCloseAction&) { GxGuiShell::ReleaseInstanceSlot(); }

void TMainForm::FormDestroy(TObject*) { MoTerminateApplicationServices(); }
