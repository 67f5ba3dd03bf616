// The signal settings file of the compatibility page: editing a file other
// than the one in use works on gSignal for the editor's run only.

#include "app/dialogs/TProjectOptionPage4.h"
#include "app/dialogs/TSignalSettingsEditor.h"
#include "app/editing/MoControllerHosts.h"
#include "app/editing/hosts/MoToolWindowHost.h"
#include "app/model/MoProjectSettings.h"
#include "app/model/MoSignal.h"

void TProjectOptionPage4::SignalEditButtonClick(TObject*) {
    const UnicodeString chosen = chosenSignal();
    const bool other = chosen != settings_->signal;
    std::vector<MoSignalCommandSettings> commands;
    std::vector<MoSignalValueSettings> values;
    std::vector<MoSignalListSettings> lists;
    UnicodeString inUse = gSignal ? gSignal->path : gSignalFilePath;
    if (other) {
        if (gSignal) {
            commands = gSignal->commands;
            values = gSignal->values;
            lists = gSignal->lists;
        }
        MoSignal::destroy();
        MoSignal::loadFromFile(MoSignal::filePathForName(chosen));
    }
    MoOpenSignalSettingsEditor(this);
    if (other) {
        // The project's lists again, bound to the project's file, so that a
        // later save never writes them into the file just edited.
        gSignal->commands = std::move(commands);
        gSignal->values = std::move(values);
        gSignal->lists = std::move(lists);
        gSignal->path = inUse;
        gSignal->resetMap();
    } else if (MoToolWindowHost* signalList = MoGetControllerHosts().signalEditor) {
        signalList->onUpdate();
    }
}
