#pragma once
// The option, conversion, optimisation and tool windows that the project
// tool and help commands open. The main window implements it and registers
// in MoGetControllerHosts(); without it every dialog counts as cancelled
// and every window as not shown.

#include "app/editing/hosts/MoHostOperations.h"
#include "app/settings/MoOptions.h"

class MoEffectFile;

class MoToolDialogHost {
public:
    virtual ~MoToolDialogHost() = default;

    // The options dialog: mode 0 the project options, 1 the application
    // options; page -1 is its default page.
    virtual void projectOptions(int mode, int page) {}
    // Each edits its settings in place; true when confirmed.
    virtual bool oldVersionExporter(MoOldVersionExporterSettings& settings) { return false; }
    virtual bool deprecatedFeaturesConverter(MoDeprecatedFeaturesConverterSettings& settings) { return false; }
    virtual bool projectOptimizer(MoProjectOptimizer::Option& option) { return false; }
    // The folder chooser: folder is where it starts and, when confirmed,
    // the chosen folder.
    virtual bool selectFolder(const UnicodeString& title, UnicodeString& folder) { return false; }
    // Modal; the dialog applies the edited settings to the automatic backup.
    virtual void backupSettings(MoBackupSettings& settings) {}
    // Modal windows, destroyed when they close.
    virtual void multiAnimation() {}
    virtual void spriteSheet() {}
    virtual void updateWindow() {}
    virtual void updateSettings() {}
    virtual void sendLogSettings() {}
    // The single instance list, shown without modality.
    virtual void instanceList() {}
    // Opens the effect file in the particle editor.
    virtual void openEffectFile(MoEffectFile* effect) {}
};

// The operations above, for MoHostOperations.
#define MO_TOOL_DIALOG_HOST_OPERATIONS(X)                                                                \
    X(projectOptions) X(oldVersionExporter) X(deprecatedFeaturesConverter) X(projectOptimizer)           \
    X(selectFolder) X(backupSettings) X(multiAnimation) X(spriteSheet) X(updateWindow) X(updateSettings) \
    X(sendLogSettings) X(instanceList) X(openEffectFile)
MO_HOST_OPERATIONS(MoToolDialogHost, MO_TOOL_DIALOG_HOST_OPERATIONS);
