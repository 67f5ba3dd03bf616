// The deferred start-up: the window work once it is shown, then the notices,
// the update result and the services that start with an idle editor.
#include "app/mainwindow/TMainForm.h"

#include "app/dialogs/MoMessageDialog.h"
#include "app/backup/MoAutoBackup.h"
#include "app/foundation/MoFile.h"
#include "app/foundation/MoHelp.h"
#include "app/foundation/MoLog.h"
#include "app/foundation/MoMessage.h"
#include "app/foundation/MoPath.h"
#include "app/foundation/MoStringTable.h"
#include "app/gl/MoGLStartup.h"
#include "app/gl/MoGLViewManager.h"
#include "app/mainwindow/MoStartupNotices.h"
#include "app/mainwindow/MoUpdateCheckThread.h"
#include "app/settings/MoOptions.h"
#include "app/settings/MoWindowLayout.h"
#include "app/shell/GxGuiShell.h"
#include "app/shell/MoGLImageHost.h"
#include "app/shell/MoInitForemost.h"
#include "app/shell/MoSplash.h"
#include "app/shell/MoWindowUtil.h"
#include "app/stats/MoLogSender.h"
#include "app/stats/MoUsageRecords.h"
#include "app/update/MoUpdateCheck.h"
#include "app/views/attribute/TAttributeFloating.h"
#include "app/views/layout/TLayoutFloating.h"
#include "app/views/layout/TLayoutInfoFloating.h"
#include "app/views/source/TObjectListFloating.h"
#include "app/views/source/TSourceListFloating.h"
#include "app/views/source/TSourceObjectFloating.h"
#include "app/views/timeline/TFrameControlFloating.h"
#include "platform/rtl/MoAtomicFile.h"
#include "platform/rtl/MoFileRead.h"
#include "platform/ui/Timer.h"

#include <chrono>
#include <sstream>
#include <thread>

namespace {

// The UI text of a key with its one empty argument.
UnicodeString uiText(const UnicodeString& key) { return formatStringTableText(key); }

// Extra button 0x1000 opens the page; any other button closes the box.
class OpenGLErrorHandler final : public MoMsgDlgHandler {
public:
    bool operator()(MoMsgDlgBtn pressed) override {
        if (pressed != MoMsgDlgBtn::Custom1) return true;
        showHelpPage(u"UrlOpenGLErrorPage");
        return false;
    }
};

class V6IntroDialogHandler final : public MoMsgDlgHandler {
public:
    bool operator()(MoMsgDlgBtn pressed) override {
        if (pressed != MoMsgDlgBtn::Custom1) return true;
        if (gGxGuiShell) gGxGuiShell->ExecuteCommand(u"OpenVer6IntroductionPage");
        return false;
    }
};

} // namespace

UnicodeString MoUsageNoticeMarkerPath() {
    return MoPath::getDirectory(gOptionFilePath) + u"/UsageNoticeVersion";
}

int MoUsageNoticeMarker() {
    std::string text;
    if (!MoReadWholeFile(MoUsageNoticeMarkerPath().ToUtf8().c_str(), text)) return 0;
    std::istringstream in(text);
    int version = 0;
    if (!(in >> version)) return 0;
    return version;
}

bool MoSetUsageNoticeMarker(int version) {
    // Written whole beside itself under a name of this process's own, so
    // instances side by side never share a half-written temporary.
    const std::string text = std::to_string(version) + "\n";
    return MoWriteWholeFile(MoUsageNoticeMarkerPath(), text.data(), text.size(), MoWriteTarget::ownFile);
}

bool MoIsOsUpdateWarningDue(std::int32_t lastShown, std::int32_t interval, std::int32_t today) {
    return std::int64_t(lastShown) + interval <= today;
}

void TMainForm::FormInitializedTimerTimer(TObject*) {
    FormInitializedTimer->SetEnabled(false);
    if (gOptions && gOptions->workspaceLayout(0).swsMainForm.isFullScreen) {
        setFullScreen(true);
        OnLayoutViewResized();
    }
    writeLog(MoLogLevel::info, u"Update visibility.");
    UpdateCommandStates(true);
    DialogTimer->Wake();
    writeLog(MoLogLevel::info, u"[mac] workaround window moving issue.");
    if (gMessageDialog) gMessageDialog->workaroundWindowMoving();
    writeLog(MoLogLevel::info, u"[mac] Set window parent.");
    for (TCommonCustomForm* form : std::initializer_list<TCommonCustomForm*>{
             SourceListFloating, ObjectListFloating, SourceObjectFloating, LayoutFloating, FrameControlFloating,
             LayoutInfoFloating, AttributeFloating})
        if (form) MoRaiseWindowLevel(form, this);
    if (LayoutFloating && LayoutFloating->Visible() && gGLViewManager && m_GLHost)
        gGLViewManager->AttachToForm(m_GLHost.get());
    writeLog(MoLogLevel::info, u"Waiting splash finished...");
    PostTimerProc(nullptr, [this](void*) { return onAfterInitialization(); }, 1, false);
}

bool TMainForm::onAfterInitialization() {
    if (MoSplashManager::isPlaying()) return false;
    MoSplashManager::end();

    // The boxes go to the program's own message dialog (gMessageDialog).
    // The extension check's outcome is known after a GL pass; the render
    // thread may not have made one yet, so one is made here (nothing drawn).
    if (gGLViewManager) gGLViewManager->RenderView(0, true);
    if (gGLViewManager && !gGLViewManager->IsGLEWInitSuccess()) {
        OpenGLErrorHandler handler;
        const std::vector<UnicodeString> captions{uiText(u"ButtonOpenSupportPage")};
        MoOpenOwnMessageDialog(MoMsgDlgType::Error, UnicodeString(),
                               uiText(u"Message_QueryOpenGLExInitFailed") + MoGL_UnavailableExtensionMessage(),
                               MoMsgDlgBtn(0x1004), MoMsgDlgBtn::NoFocus, &captions, &handler);
    }
    // Each box turns the event loop: the program may have been quit meanwhile.
    if (m_Closed) return true;

    writeLog(MoLogLevel::info, u"Show notifications.");
    // The usage-statistics notice, once per installation whatever the setting.
    if (MoUsageNoticeMarker() != kUsageNoticeVersion) {
        MoSetUsageNoticeMarker(kUsageNoticeVersion);
        MoShowMessageDirect_(u"Message_InfoAboutSendingUsageStatistics", MoMsgDlgType::Information, MoMsgDlgBtn::OK,
                             MoMsgDlgBtn::OK, {UnicodeString()});
        // Told now, the user's choice decides from here on.
        MoLogsenderSetNoticeShown(true);
        MoLogsenderSettingUpdate();
        if (m_Closed) return true;
    }
    if (gOptions && gOptions->boolValue(u"notification.showVer6Introduction")) {
        bool doNotShow = false;
        MoSetNextMessageCheckBox(uiText(u"DoNotShowThisMessageAgain"), &doNotShow);
        V6IntroDialogHandler handler;
        const std::vector<UnicodeString> captions{uiText(u"ButtonOpenSupportPage")};
        MoOpenOwnMessageDialog(MoMsgDlgType::Information, uiText(u"Message_InfoShowVer6IntroductionTitle"),
                               uiText(u"Message_InfoShowVer6Introduction"), MoMsgDlgBtn(0x1800),
                               MoMsgDlgBtn::Custom1, &captions, &handler);
        if (m_Closed) return true;
        if (doNotShow) {
            gOptions->setValue(u"notification.showVer6Introduction", !doNotShow);
            gOptions->saveToFile();
        }
    }
    // The operating-system update warning is about another operating system:
    // never shown here; its entries stay as they are.

    writeLog(MoLogLevel::info, u"Waiting for update chedk thread finished...");
    for (int wait = 1000; gUpdateCheckThread.load(); std::this_thread::sleep_for(std::chrono::milliseconds(10)))
        if (--wait < 0) break;
    if (gUpdateCheckThread.load()) writeLog(MoLogLevel::error, u"Timeout update check thread.");
    if (gUpdateCheckFinished) {
        writeLog(MoLogLevel::info, u"Show QDUpdate.");
        ShowUpdateCheckResult(true);
    }
    if (gDayChanged) MoSendEnvironmentLog();
    if (gOptions) {
        gOptions->lastBootDate = MoTodayDayNumber();
        gOptions->saveToFile();
    }

    writeLog(MoLogLevel::info, u"Start auto backup task...");
    MoAutoBackup* backup = MoAutoBackup::instance();
    if (gOptions) {
        backup->init(gOptions->backupSettings);
        if (gOptions->backupSettings.enabled) backup->start();
    }
    writeLog(MoLogLevel::info, u"Start logging timer.");
    MoInitLoggingTimer(this);
    // The timer runs while records are sent.
    MoLogsenderSettingUpdate();
    writeLog(MoLogLevel::info, u"Finished initialization.");
    return true;
}
