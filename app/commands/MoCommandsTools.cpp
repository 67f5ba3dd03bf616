// Options, conversion, optimisation and project tool commands: the option
// dialogs, the export for older editor versions, the conversion of
// deprecated features in the open project or a folder of projects, project
// optimisation, and the multi-animation, instance-list, sprite-sheet,
// effect-file and backup-settings windows.

#include "app/commands/MoCommandContext.h"
#include "app/commands/MoProjectRuns.h"
#include "app/compat/MoProjectTools.h"
#include "app/backup/MoAutoBackup.h"
#include "app/editing/MoController.h"
#include "app/editing/MoControllerHosts.h"
#include "app/editing/hosts/MoToolDialogHost.h"
#include "app/effects/MoEffectFile.h"
#include "app/foundation/MoCommandHelpers.h"
#include "app/foundation/MoLogCapture.h"
#include "app/foundation/MoMessage.h"
#include "app/foundation/MoModule.h"
#include "app/foundation/MoPath.h"
#include "app/model/MoAnime.h"
#include "app/progress/TLoadProgressDlg.h"
#include "app/project/MoProject.h"

namespace {

// Asks for the host afresh on each call and may return null, so every handler below tests the
// pointer before it uses it. The command table names this function too, in its host operation
// entries.
MoToolDialogHost* toolDialogs() { return MoGetControllerHosts().toolDialogs; }

// The two counters of a conversion or optimisation run.
void showResult(int succeeded, int failed) {
    // Only a run that touched nothing takes the first message. With 0 succeeded and 3 failed the
    // second one is shown, with both numbers.
    if (succeeded <= 0 && failed <= 0)
        MoShowMessageDirect_(u"Message_InfoConversionResultNothingDone", MoMsgDlgType::Information, MoMsgDlgBtn::OK,
                             MoMsgDlgBtn::OK, {gMoNoArgsId});
    else
        MoShowMessageDirect_(u"Message_InfoConversionResult", MoMsgDlgType::Information, MoMsgDlgBtn::OK,
                             MoMsgDlgBtn::OK, {succeeded, failed});
}

// Mode and page are template arguments, so each pair yields a plain handler the command table can
// hold: 192 uses <1, 3> and 193 uses <0, -1>.
template <int mode, int page>
void projectOptions(MoCommandContext& context) {
    // The GL lock is given up before control passes to the dialog; the handlers below that release
    // it keep the same order.
    context.releaseGLLock();
    if (MoToolDialogHost* host = toolDialogs()) host->projectOptions(mode, page);
}

void exportProjectWithVersion(MoCommandContext& context) {
    MoToolDialogHost* host = toolDialogs();
    // The order of the tests matters: the last one opens the dialog, so it is reached only with a
    // project, options and a host. The export then reads the same settings object that was handed
    // to the dialog.
    if (!context.project || !gOptions || !host || !host->oldVersionExporter(gOptions->oldVersionExporterSettings))
        return;
    MoGetProjectTools().exportProjectToOldVersion(context.project, gOptions->oldVersionExporterSettings);
}

void convertDeprecatedFeatures(MoCommandContext& context) {
    MoToolDialogHost* host = toolDialogs();
    if (!context.project || !gOptions) return;
    // A reference into gOptions, not a copy: the dialog, the conversion and the result counters
    // all work on this one object.
    MoDeprecatedFeaturesConverterSettings& settings = gOptions->deprecatedFeatureConverterSettings;
    if (!host || !host->deprecatedFeaturesConverter(settings)) return;
    // The settings outlive a run, so the result is set up anew before each conversion; otherwise
    // the counts shown below could include those of an earlier run.
    settings.initResult();
    MoGetProjectTools().convertDeprecatedFeaturesInProject(context.project, settings);
    showResult(settings.successCount, settings.failureCount);
}

void convertDeprecatedFeaturesInFolder(MoCommandContext&) {
    MoToolDialogHost* host = toolDialogs();
    if (!gOptions || !host) return;
    MoDeprecatedFeaturesConverterSettings& settings = gOptions->deprecatedFeatureConverterSettings;
    if (!host->deprecatedFeaturesConverter(settings)) return;
    // The folder used last goes into the selection, and the same variable holds the folder that is
    // listed and stored afterwards.
    UnicodeString folder = gOptions->strValue(u"lastConvertDeprecatedFolder");
    if (!host->selectFolder(UnicodeString(), folder)) return;
    // Stored and saved before the files are listed, so the choice is remembered even when the
    // folder turns out to hold no project file.
    gOptions->setValue(u"lastConvertDeprecatedFolder", folder);
    gOptions->saveToFile();
    // A bit mask of log levels. With logFailedOnly off it becomes 0xC | 0x2 = 0xE, the same mask
    // optimizeProjectJob passes as 14.
    std::uint32_t levels = 0xC;
    if (!settings.logFailedOnly) levels |= 0x2;
    // Has to stay in scope through both the job and the log summary below, since the summary shows
    // what was captured in between.
    MoLogCaptureSection capture(levels, 0, false);
    ConvertThreadParam run;
    // The last argument takes in the subfolders; optimizeFolder passes its procSubFolders option
    // in the same place.
    run.files = MoPath::listFiles(folder, u"*." + MoProject::defaultExtension(), false, true);
    run.settings = &settings;
    if (run.files.empty()) return;
    // The job gets only the address of run, a local record, so run must live until Execute
    // returns. The job calls initResult itself, which is why it is not called here.
    TLoadProgressDlg::Execute(convertProjectFilesJob, reinterpret_cast<std::intptr_t>(&run), true, UnicodeString(),
                              true);
    showCapturedLogSummary(!settings.logFailedOnly, UnicodeString());
    showResult(settings.successCount, settings.failureCount);
}

void multiAnimation(MoCommandContext& context) {
    context.releaseGLLock();
    if (MoToolDialogHost* host = toolDialogs()) host->multiAnimation();
}

void instancedAnimation(MoCommandContext&) {
    if (MoToolDialogHost* host = toolDialogs()) host->instanceList();
}

void makeSpriteSheet(MoCommandContext& context) {
    const MoAnime* anime = gController.getAnimation_();
    if (!context.project || !anime) return;
    // A setup animation is refused with a beep, while a missing project or animation ends the
    // command without a sound.
    if (anime->isSetup) {
        MoBeep();
        return;
    }
    context.releaseGLLock();
    if (MoToolDialogHost* host = toolDialogs()) host->spriteSheet();
}

void openEffectFile(MoCommandContext& context) {
    MoEffectFile* effect = context.project ? context.project->currentEffect_ : nullptr;
    // Without a project the effect is null as well, so this one test covers no project, no current
    // effect and an effect whose file is missing.
    if (!effect || effect->fileMissing) return;
    context.releaseGLLock();
    if (MoToolDialogHost* host = toolDialogs()) host->openEffectFile(effect);
}

void openBackupSetting(MoCommandContext& context) {
    // The backup object is only tested for presence here; the settings handed to the dialog come
    // from gOptions.
    if (!gAutoBackup || !gOptions) return;
    context.releaseGLLock();
    if (MoToolDialogHost* host = toolDialogs()) host->backupSettings(gOptions->backupSettings);
}

// Needs no open project: the optimiser reads the project files it names.
void optimizeProject(MoCommandContext&) {
    // The notice comes before any other check, and every answer but OK ends the command with
    // nothing changed.
    if (MoShowMessageDirect_(u"Message_ProjectOptimizeNotice", MoMsgDlgType::Confirmation,
                             MoMsgDlgBtn::OK | MoMsgDlgBtn::Cancel, MoMsgDlgBtn::OK, {gMoNoArgsId}) != MoQueryResult::OK)
        return;
    MoToolDialogHost* host = toolDialogs();
    if (!gOptions || !host) return;
    // A copy, so that cancelling the dialog leaves the stored option as it was. It is written back
    // at the end, after the run.
    MoProjectOptimizer::Option option = gOptions->projectOptimizerOption;
    if (!host->projectOptimizer(option)) return;
    // The record carries its own copy of the option and brings back the counters; as with the
    // conversion job, it must outlive Execute.
    OptimizeProjectThreadParam run;
    run.optimizer = &MoGetProjectTools();
    run.option = option;
    TLoadProgressDlg::Execute(optimizeProjectJob, reinterpret_cast<std::intptr_t>(&run), true, UnicodeString(), true);
    showResult(run.succeeded, run.failed);
    gOptions->projectOptimizerOption = option;
}

}  // namespace

// Appends the rows at the end, so those already in the table keep their places. A row holds the
// command number, its names, the handler and the host operations the handler depends on; row 196
// lists two because its handler opens both the settings dialog and the folder selection.
void MoAddToolCommands(MoCommandTable& table) {
    table.insert(table.end(), {
        {192, {u"Options"}, projectOptions<1, 3>, {MO_HOST_OPERATION(toolDialogs, projectOptions)}},
        {193, {u"ProjectOptions"}, projectOptions<0, -1>, {MO_HOST_OPERATION(toolDialogs, projectOptions)}},
        {194, {u"ExportProjectWithVersion"}, exportProjectWithVersion,
         {MO_HOST_OPERATION(toolDialogs, oldVersionExporter)}},
        {195, {u"ConvertDeprecatedFeatures"}, convertDeprecatedFeatures,
         {MO_HOST_OPERATION(toolDialogs, deprecatedFeaturesConverter)}},
        {196, {u"ConvertDeprecatedFeaturesInFolder"}, convertDeprecatedFeaturesInFolder,
         {MO_HOST_OPERATION(toolDialogs, deprecatedFeaturesConverter), MO_HOST_OPERATION(toolDialogs, selectFolder)}},
        {235, {u"MultiAnimation"}, multiAnimation, {MO_HOST_OPERATION(toolDialogs, multiAnimation)}},
        {236, {u"InstancedAnimation"}, instancedAnimation, {MO_HOST_OPERATION(toolDialogs, instanceList)}},
        {237, {u"MakeSpriteSheetAM", {u"MakeSpriteSheet", MoContextRule::animationMode}}, makeSpriteSheet,
         {MO_HOST_OPERATION(toolDialogs, spriteSheet)}},
        {247, {u"OpenEffectFile"}, openEffectFile, {MO_HOST_OPERATION(toolDialogs, openEffectFile)}},
        {278, {u"OpenBackupSetting"}, openBackupSetting, {MO_HOST_OPERATION(toolDialogs, backupSettings)}},
        {327, {u"OptimizeProject"}, optimizeProject, {MO_HOST_OPERATION(toolDialogs, projectOptimizer)}},
    });
}
