/*
 * Signals and exceptions meet in MoShowFatalErrorDialog, which stops the render thread, shows the
 * report, logs it and backs up the project, then aborts or starts rendering again. The entry
 * points differ in their message and in that only an exception offers Continue. Logging and backup
 * wait until the window is closed, but come before the abort.
 */
#include "app/shell/MoCrashHandler.h"

#include "app/backup/MoAutoBackup.h"
#include "app/editing/MoController.h"
#include "app/foundation/MoAppVersion.h"
#include "app/foundation/MoFile.h"
#include "app/foundation/MoLog.h"
#include "app/foundation/MoModule.h"
#include "app/foundation/MoPath.h"
#include "app/foundation/MoScopedValue.h"
#include "app/foundation/MoShellUtil.h"
#include "app/foundation/MoStringTable.h"
#include "app/gl/MoGLViewManager.h"
#include "app/model/MoCell.h"
#include "app/model/MoCellMap.h"
#include "app/project/MoProject.h"
#include "app/settings/MoOptions.h"
#include "app/stats/MoLogSender.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"

#include <csignal>
#include <cstdlib>
#include <typeinfo>
#include <vector>

namespace {

// True while a crash window is handled: a crash inside it returns at once.
bool gHandlingCrash = false;

UnicodeString uiText(const char16_t* id) { return formatStringTableText(id); }

// Exceptions are swallowed, since one escaping here would keep the report from being shown.
void stopRenderThread() {
    if (!gGLViewManager) return;
    try {
        gGLViewManager->EndThread();
    } catch (...) {
    }
}

void startRenderThread() {
    if (!gGLViewManager) return;
    try {
        gGLViewManager->BeginThread();
    } catch (...) {
    }
}

// Saves the current project into a new crash folder and says where.
void evacuateProject() {
    if (!gOptions || !gOptions->backupSettings.performWhenCrashed) return;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const UnicodeString folder =
        MoPath::combine(getProductDataFolder(false), u"backups/crashes/" + MoCrashFolderStamp(local) + u"/");
    std::int32_t saved = 0;
    // The user hears of the folder only if the backup succeeded and its count is above zero.
    if (MoSimpleBackup(gController.getProject(), folder, &saved, true) && saved > 0)
        MoMessageDlg(uiText(u"Message_NotifyEvacuated") + folder, MoMsgDlgType::Information, MoMsgDlgBtn::OK, 0,
                     MoMsgDlgBtn::OK);
}

}  // namespace

UnicodeString MoCrashFolderStamp(const std::tm& time) {
    // tm_year counts from 1900 and tm_mon from 0, so 124 and 2 give 202403. The zero padding makes
    // names sort by time.
    return Format(u"%d%02d%02d_%02d%02d%02d", {time.tm_year + 1900, time.tm_mon + 1, time.tm_mday, time.tm_hour,
                                              time.tm_min, time.tm_sec});
}

void MoSignalHandler(int signal, const UnicodeString& stack) {
    const UnicodeString detail = u"Caught signal:" + IntToStr(signal) + u"\nStack\n" + stack;
    MoShowFatalErrorDialog(uiText(u"Message_ErrorFatalHappens"), detail, false);
}

void MoExceptionHandler(TObject*, Exception& exception) {
    // Thumbnails are freed before the window opens, which needs memory itself. The typeid test
    // matches EOutOfMemory exactly, not classes derived from it.
    if (typeid(exception) == typeid(EOutOfMemory)) MoReleaseCellBitmaps();
    MoShowFatalErrorDialog(uiText(u"Message_ErrorAccessViolationHappens"), exception.Message(), true);
}

void MoReleaseCellBitmaps() {
    const MoProject* project = gController.getProject();
    if (!project) return;
    const MoCellMap* current = gController.getCellMap_();
    for (const auto& [path, map] : project->cellmaps_) {
        if (map == current) continue;
        for (MoCell* cell : map->cellList) cell->releaseBitmap();
    }
}

void MoShowFatalErrorDialog(const UnicodeString& message, const UnicodeString& detail, bool continuable) {
    if (gHandlingCrash) return;
    // The flag covers the logging and backup below as well, so a crash in those opens no second
    // window.
    MoScopedValue<bool> handling(&gHandlingCrash, true);
    stopRenderThread();

    // The tail is kept apart from the message because the log receives only the tail, while the
    // window and the clipboard get both.
    const UnicodeString tail = detail + u"\n" + u"Version:" + getAppVersionText(true) +
                               (MoIsBetaBuild() ? u" beta" : u"") + u"\n" + u"OS: " + MoGetOSName(true) + u"\n";
    const UnicodeString text = message + u"\n" + tail;
    bool quit = false;
    if (MoOwnMessageDialog* dialog = MoGetOwnMessageDialog()) {
        // Captions pair with Custom1, Custom2 and so on by position. Continue, when offered, is
        // third and moves Quit from Custom3 to Custom4, so the captions, the button set and the
        // test for quit must change together.
        std::vector<UnicodeString> captions{uiText(u"ButtonCopy"), uiText(u"ButtonOpenSupportPage")};
        if (continuable) captions.push_back(uiText(u"ButtonContinue"));
        captions.push_back(uiText(u"ButtonQuit"));
        const MoMsgDlgBtn buttons = continuable ? MoMsgDlgBtn::Custom1 | MoMsgDlgBtn::Custom2 | MoMsgDlgBtn::Custom3 |
                                                      MoMsgDlgBtn::Custom4
                                                : MoMsgDlgBtn::Custom1 | MoMsgDlgBtn::Custom2 | MoMsgDlgBtn::Custom3;
        exceptionMsgDlgHandler handler;
        handler.text = text;
        const int result = dialog->Open(MoMsgDlgType::Error, u"FatalError", text, buttons,
                                                MoMsgDlgBtn::Custom1, &captions, &handler, nullptr);
        quit = result == (continuable ? MoQueryResult::Custom4 : MoQueryResult::Custom3);
    } else {
        // This plain box offers no choice, so `quit` stays false and the function returns after
        // the backup.
        MessageDlg(text, TMsgDlgType::mtError, {TMsgDlgBtn::mbOK}, 0);
    }

    writeLog(MoLogLevel::error, tail, {gMoNoArgsId});
    MoSendCommandLog(u"FatalError");
    evacuateProject();

    if (quit) {
        // With the default action restored, abort ends the process instead of entering an
        // installed SIGABRT handler again.
        std::signal(SIGABRT, SIG_DFL);
        std::abort();
    }
    startRenderThread();
}

bool exceptionMsgDlgHandler::operator()(MoMsgDlgBtn pressed) {
    if (pressed == MoMsgDlgBtn::Custom1) {
        MoSetOSClipboard(text);
        return false;
    }
    if (pressed == MoMsgDlgBtn::Custom2) {
        openUrl(uiText(u"UrlInquiryPage").ToUtf8().c_str());
        return false;
    }
    return true;
}
