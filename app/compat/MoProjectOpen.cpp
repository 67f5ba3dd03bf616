/*
 * Opens a project file and makes it the current project, dropping the one that was open. The
 * project is loaded through the progress dialog while already current but not announced; it is
 * then checked and repaired, and only after that announced to the views. Log lines are captured
 * from before the load until the end, so loader messages and the later checks appear in one
 * summary. Questions to the user and the offer to convert deprecated features follow the summary,
 * and the conversion itself is posted to run later.
 */
#include "app/compat/MoProjectOpen.h"

#include "app/editing/MoController.h"
#include "app/editing/MoControllerHosts.h"
#include "app/editing/MoEditOperations.h"
#include "app/compat/MoVersionCompatibility.h"
#include "app/editing/hosts/MoMainWindowHost.h"
#include "app/effects/MoEffectFile.h"
#include "app/foundation/MoGLContextLock.h"
#include "app/foundation/MoHelp.h"
#include "app/foundation/MoLog.h"
#include "app/foundation/MoLogCapture.h"
#include "app/foundation/MoMessage.h"
#include "app/foundation/MoPath.h"
#include "app/foundation/MoShellHost.h"
#include "app/foundation/MoStringTable.h"
#include "app/gl/MoGLTexture.h"
#include "app/model/MoAnimePack.h"
#include "app/model/MoModel.h"
#include "app/model/MoPart.h"
#include "app/progress/TLoadProgressDlg.h"
#include "app/project/MoProject.h"
#include "app/settings/MoOptions.h"
#include "app/undo/MoUndoBuffer.h"

#include <optional>
#include <utility>

namespace {

// Warnings and errors, at most 32 lines of each.
constexpr std::uint32_t kCapturedLevels = (1u << 2) | (1u << 3);
constexpr int kOpenCapturedLinesPerLevel = 32;

// Carries the project into the job and the result out. It lives on openProject's stack, so the job
// must be over before openProject reads result.
struct LoadContext {
    MoProject* project = nullptr;
    bool result = false;
};

void loadJob(std::intptr_t argument) {
    auto* context = reinterpret_cast<LoadContext*>(argument);
    context->result = context->project->loadFromFile();
}

// Effect parts whose effect is not one of the project's effect files.
void warnMissingEffectReferences(const MoProject& project) {
    // Effects are matched by file name without folder and extension: fx/Fire.dat satisfies a part
    // that refers to Fire. Each part is reported by itself, so three parts that lack the same
    // effect give three lines.
    for (const auto& [packPath, pack] : project.animepacks_) {
        if (!pack->model) continue;
        for (const MoPart* part : pack->model->getPartList()) {
            if (part->type != MoPartType::effect) continue;
            bool found = false;
            for (const auto& [effectPath, effect] : project.effects_)
                if (MoPath::getFilenameWithoutExtension(effect->path) == part->refEffectName) {
                    found = true;
                    break;
                }
            if (!found)
                MoLogId_(MoLogLevel::warning, u"ReferredEffectNotFound", {part->name, pack->path, part->refEffectName});
        }
    }
}

// Setup animations play their first keys without interpolation.
void repairSetupKeys(const MoProject& project) {
    // Collects the paths of all repaired packs for a single warning. Each repaired pack that has
    // an undo buffer is marked modified, since its content now differs from its file.
    UnicodeString files;
    for (const auto& [packPath, pack] : project.animepacks_) {
        if (!clearSetupKeyInterpolation(pack)) continue;
        if (pack->undoBuffer()) pack->undoBuffer()->markModified();
        files += u"\n" + pack->path;
    }
    if (!files.IsEmpty()) MoLogId_(MoLogLevel::warning, u"FoundInterpolatedKeyInSetup", {files});
}

class ConversionNoticeHandler : public MoMsgDlgHandler {
public:
    // Custom1 is Convert, Custom2 Later and Custom3 Help, in the order of the captions. Help alone
    // answers false; the other buttons leave convert as the final choice.
    bool operator()(MoMsgDlgBtn pressed) override {
        if (pressed == MoMsgDlgBtn::Custom1) convert = true;
        if (pressed != MoMsgDlgBtn::Custom3) return true;
        showHelpPage(u"ProjectSetting_V5Compatibility");
        return false;
    }
    bool convert = false;
};

// The converter dialog, opened from the notice: centred, as a continuation
// of the notice, for the one command.
bool convertFromNotice() {
    MoShellHost* shell = MoGetShellHost();
    if (!shell) return true;
    if (!gOptions) {
        shell->ExecuteCommand(u"ConvertDeprecatedFeatures");
        return true;
    }
    // Refers into gOptions, which must therefore stay alive until the command returns. The flag is
    // true only during this one command, so the converter opened in another way does not take
    // itself for a continuation of the notice.
    bool& fromWarning = gOptions->deprecatedFeatureConverterSettings.openedFromWarning;
    const bool previous = std::exchange(fromWarning, true);
    shell->ExecuteCommand(u"ConvertDeprecatedFeatures");
    fromWarning = previous;
    return true;
}

// Convert runs the conversion once the opening is over.
void showConversionNotice() {
    const std::vector<UnicodeString> captions{stringTableText(u"ButtonDoConvert"), stringTableText(u"ButtonLater"),
                                              stringTableText(u"ButtonHelp")};
    ConversionNoticeHandler handler;
    MoOpenOwnMessageDialog(MoMsgDlgType::Warning, UnicodeString(),
                           MoGetMessageDirect_(u"Message_WarningVer6DeprecationMsg", {}),
                           MoMsgDlgBtn::Custom1 | MoMsgDlgBtn::Custom2 | MoMsgDlgBtn::Custom3, MoMsgDlgBtn::NoFocus,
                           &captions, &handler);
    if (!handler.convert) return;
    // Posted, not called: openProject still holds the GL lock and the log capture at this point.
    MoPostTimerProc(convertFromNotice, false, 1);
}

} // namespace

// Returns the new current project, or null when loading failed; the former project is gone in both
// cases. It does not ask about unsaved changes, so callers that need the question go through
// MoReplaceProject.
MoProject* openProject(const UnicodeString& path) {
    MoGLContextLock lock;
    if (gOptions) gOptions->lastProjectDirectory = MoPath::getDirectory(path);
    beginLogCapture(kCapturedLevels, kOpenCapturedLinesPerLevel);
    MoControllerHosts& hosts = MoGetControllerHosts();
    if (hosts.mainWindow) hosts.mainWindow->updateCommandStates(false);
    gController.SetCurrentProject(nullptr, false);
    if (MoShellHost* shell = MoGetShellHost()) shell->ProcessMessages();

    // Current but unannounced while it loads: loaders find it through the
    // controller, no view sees it half built.
    auto* project = new MoProject(path);
    gController.SetCurrentProject(project, true);
    LoadContext context{project, false};
    // Without the dialog (no user interface) the job runs all the same.
    const auto argument = reinterpret_cast<std::intptr_t>(&context);
    // Execute answers false when it did not run the job, so the job runs exactly once either way.
    if (!TLoadProgressDlg::Execute(loadJob, argument, true, UnicodeString(), true)) loadJob(argument);
    if (MoGLTextureManager::exists()) MoGLTextureManager::instance()->requestRun();

    bool offerConversion = false;
    if (context.result) {
        MoEditOperations::RelinkMissingRefAnimes();
        warnMissingEffectReferences(*project);
        project->NoSupportsAttributeFind();
        // Only noted here; the notice waits until the summary and the resize questions are done.
        offerConversion = !project->deprecationWarning();
        repairSetupKeys(*project);
        if (isMeshVertexNumError(project))
            MoShowMessageDirect_(u"Message_InvalidMeshVerticesNum", MoMsgDlgType::Warning, MoMsgDlgBtn::OK,
                                 MoMsgDlgBtn::OK, {});
        // The question is asked only when a binding error was found, and the weights are changed
        // only on Yes.
        if (isMeshBindingError(project) &&
            MoShowMessageDirect_(u"Message_InvalidWeightedMeshAreFound", MoMsgDlgType::Warning,
                                 MoMsgDlgBtn::Yes | MoMsgDlgBtn::No, MoMsgDlgBtn::Yes, {}) == MoQueryResult::Yes)
            gEditOperations->applyMeshWeightForceAll();
        project->CorrectPartNameForInstance();
        // Announces the project now that the repairs are done, so views are built from the
        // repaired state. A project that failed to load is never entered in the recent lists.
        gController.SetCurrentProject(project, false);
        if (gOptions) gOptions->addRecentProject(path);
        if (MoGetShellHost()) MoGetShellHost()->AddRecentDocument(path);
    } else {
        // Discards the half-loaded project.
        gController.SetCurrentProject(nullptr, false);
    }
    showCapturedLogSummary(true, UnicodeString());

    // Asks the controller instead of using project, which no longer exists after a failed load.
    if (MoProject* current = gController.getProject()) current->objectNameWarning();
    gEditOperations->queryRequestedResizeCellMaps(nullptr);
    gEditOperations->queryResizeAnimations(nullptr);
    if (offerConversion) showConversionNotice();
    endLogCapture();
    return gController.getProject();
}

// If the user cancels the confirmation, the current project stays open and nothing is loaded.
void MoReplaceProject(const UnicodeString& path) {
    if (confirmSaveModifiedFiles()) openProject(path);
}
