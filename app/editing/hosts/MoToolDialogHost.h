#pragma once
// The option, conversion, optimisation and tool windows that the project
// tool and help commands open. The main window implements it and registers
// in MoGetControllerHosts(); without it every dialog counts as cancelled
// and every window as not shown.

#include "app/editing/hosts/MoHostOperations.h"
#include "app/settings/MoOptions.h"

class MoEffectFile;

// The operations of MoToolDialogHost, a row each (MoHostOperations.h).
#define MO_TOOL_DIALOG_HOST_OPERATIONS(OP)                                                                            \
    /* The options dialog: mode 0 the project options, 1 the application */                                           \
    /* options; page -1 is its default page. */                                                                       \
    OP(void, projectOptions, (int mode, int page), {})                                                                \
    /* Each edits its settings in place; true when confirmed. */                                                      \
    OP(bool, oldVersionExporter, (MoOldVersionExporterSettings& settings), { return false; })                         \
    OP(bool, deprecatedFeaturesConverter, (MoDeprecatedFeaturesConverterSettings& settings), { return false; })       \
    OP(bool, projectOptimizer, (MoProjectOptimizer::Option& option), { return false; })                               \
    /* The folder chooser: folder is where it starts and, when confirmed, */                                          \
    /* the chosen folder. */                                                                                          \
    OP(bool, selectFolder, (const UnicodeString& title, UnicodeString& folder), { return false; })                    \
    /* Modal; the dialog applies the edited settings to the automatic backup. */                                      \
    OP(void, backupSettings, (MoBackupSettings& settings), {})                                                        \
    /* Modal windows, destroyed when they close. */                                                                   \
    OP(void, multiAnimation, (), {})                                                                                  \
    OP(void, spriteSheet, (), {})                                                                                     \
    OP(void, updateWindow, (), {})                                                                                    \
    OP(void, updateSettings, (), {})                                                                                  \
    OP(void, sendLogSettings, (), {})                                                                                 \
    /* The single instance list, shown without modality. */                                                           \
    OP(void, instanceList, (), {})                                                                                    \
    /* Opens the effect file in the particle editor. */                                                               \
    OP(void, openEffectFile, (MoEffectFile* effect), {})

class MoToolDialogHost {
public:
    virtual ~MoToolDialogHost() = default;

    MO_TOOL_DIALOG_HOST_OPERATIONS(MO_HOST_DECLARE_OPERATION)
};

MO_HOST_OPERATIONS(MoToolDialogHost, MO_TOOL_DIALOG_HOST_OPERATIONS);
