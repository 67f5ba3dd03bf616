/*
 * Carries the program through start-up before the event loop and shut-down after it.
 * MoInitForemost is a fixed sequence in which later steps use what earlier ones made: the
 * preferences are loaded before the text table because they name its language, and a log that
 * failed to open is reported only after that table is set up. A refusal returns -1 at once and
 * leaves the earlier steps as they are. The saved floating-point mask and the text table are
 * globals that the terminate functions restore or free. A timer separately counts the seconds
 * spent in each view.
 */
#include "app/shell/MoInitForemost.h"

#include "app/commands/MoCommandDispatcher.h"
#include "app/foundation/MoCsvReader.h"
#include "app/foundation/MoException.h"
#include "app/foundation/MoFile.h"
#include "app/foundation/MoLog.h"
#include "app/foundation/MoMessage.h"
#include "app/foundation/MoModule.h"
#include "app/foundation/MoPath.h"
#include "app/foundation/MoShellFlags.h"
#include "app/foundation/MoShellUtil.h"
#include "app/foundation/MoStringTable.h"
#include "app/model/MoPlayerSettings.h"
#include "app/model/MoSignal.h"
#include "app/settings/MoOptions.h"
#include "app/shell/GxGuiShell.h"
#include "app/shell/MoCrashHandler.h"
#include "app/shell/MoWindowUtil.h"
#include "platform/os/MoFloatingPoint.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/Forms.h"
#include "platform/ui/MoSystemFontService.h"
#include "platform/ui/Platform.h"
#include "platform/ui/Timer.h"

#include <new>
#include <string>

std::map<UnicodeString, std::uint32_t> gViewActiveTimes;
TTimer* gViewActiveTimesCheckerTimer = nullptr;

namespace {

std::uint8_t gSavedFloatMask = 0;
// Keeps MoTerminateBackmost from setting a mask that was never read, should it run without
// MoInitForemost.
bool gFloatMaskSaved = false;

// Before the UI texts and any window exist a message box could show
// nothing readable: the message goes to the log instead, and the box counts
// as closed. The full read of the preferences later shows it.
class MoLogOnlyMessages final : public MoMessagePresenter {
public:
    // Installs itself and keeps the presenter it displaced, which the destructor puts back. Such
    // objects must therefore end in the reverse order of their making, as a scoped local does.
    MoLogOnlyMessages() : previous_(MoSetMessagePresenter(this)) {}
    ~MoLogOnlyMessages() override { MoSetMessagePresenter(previous_); }
    MoLogOnlyMessages(const MoLogOnlyMessages&) = delete;
    MoLogOnlyMessages& operator=(const MoLogOnlyMessages&) = delete;

    int present(const MoMessageRequest& request, MoMsgDlgHandler*) override {
        UnicodeString arguments;
        for (const UnicodeString& argument : request.arguments) arguments += u" " + argument;
        writeLog(MoLogLevel::warning, u"Message not shown at start-up: %s%s", {request.textId, arguments});
        return MoQueryResult::Cancel;
    }

private:
    MoMessagePresenter* previous_;
};

// Clears the timer's global when its owner destroys it.
class MoViewActiveTimesTimer final : public TTimer {
public:
    explicit MoViewActiveTimesTimer(TComponent* owner) : TTimer(owner) {}
    ~MoViewActiveTimesTimer() override {
        // The comparison leaves the global alone if it already points to another timer.
        if (gViewActiveTimesCheckerTimer == this) gViewActiveTimesCheckerTimer = nullptr;
    }
};

}  // namespace

int MoInitForemost() {
    gSavedFloatMask = MoGetFloatExceptionMask();
    gFloatMaskSaved = true;
    MoSetFloatExceptionMask(kMoAllFloatExceptions);

    ensureProductDataFolder(false);
    ensureProductDataFolder(true);

    UnicodeString logResult;
    // A failure does not end the start here: the result and its reason are kept for the box
    // further down, whose text is looked up by id.
    const bool logReady = setupLogFile(&logResult);

    // The boxes below need the window system, though no window exists yet.
    Application->Initialize();

    // The UI texts are read into rows once, for the check and for the table
    // of the UI language.
    std::string texts;
    MoLoadTextResource(u"locale_texts", texts);
    CsvLoader textRows;
    const bool textsRead = MoReadTextTable(texts, textRows);

    // Runs only when the build is not a beta. The box takes its text directly, as the text table
    // is not set up yet. Only the answer No ends the start; any other goes on with the texts as
    // they are.
    if (!MoIsBetaBuild()) {
        UnicodeString report;
        if (!test_CheckTextResources(textsRead ? &textRows : nullptr, &report)) {
            writeLog(MoLogLevel::error, report, {gMoNoArgsId});
            if (MoMessageDlg(u"ローカライズ警告\n\n" + report, MoMsgDlgType::Warning, MoMsgDlgBtn::Yes | MoMsgDlgBtn::No,
                             0, MoMsgDlgBtn::OK) == MoQueryResult::No)
                return -1;
        }
    }

    const UnicodeString& dataFolder = getProductDataFolder(false);
    const UnicodeString optionPath = MoPath::combine(dataFolder, u"MoOption_v6." + MoOptions::defaultExtension());
    const UnicodeString oldOptionPath = MoPath::combine(dataFolder, u"MoOption." + MoOptions::defaultExtension());
    // The old file is copied only when the v6 file is missing and the old one exists, so existing
    // v6 preferences are not replaced. With neither file the start goes on, and only a failed copy
    // ends it.
    if (!MoFile::exists(optionPath, true) && MoFile::exists(oldOptionPath, true) &&
        !MoFile::copy(oldOptionPath, optionPath, false)) {
        writeLog(MoLogLevel::error, u"Failed to create v6 option file. code:%d, reason:%s",
                 {MoFile::errorCode, MoFile::errorMessage});
        return -1;
    }
    gOptionFilePath = optionPath;
    {
        // The block bounds the presenter's life: the former one is back before the text table is
        // set up, so the messages that follow are shown again.
        MoLogOnlyMessages logOnly;
        MoOptions::loadFromFile(gOptionFilePath, true, nullptr, MoDocumentBase::defaultIoOptions);
    }

    // Must follow the loading of the preferences, since gOptions->language chooses the texts.
    gTextResourceManager = TextResourceManager::newInstance();
    if (textsRead) gTextResourceManager->initWithRows(textRows, gOptions->language, true);
    else gTextResourceManager->initWithMemory(nullptr, 0, gOptions->language, true);  // reports the failure

    if (!logReady) {
        MoMessageRequest request;
        request.route = MoMessageRoute::SystemDialog;
        request.type = MoMsgDlgType::Error;
        request.textId = u"Message_ErrorFailedToInitLogFile";
        request.arguments = {MoLogGetFullPath() + u"\n\n" + logResult};
        // The text is composed here from the id and its one argument, the log path followed by the
        // reason.
        request.text = MoGetMessageDirect_(request.textId, {request.arguments[0]});
        request.buttons = MoMsgDlgBtn::Close;
        request.defaultButton = MoMsgDlgBtn::Close;
        MoPresentMessage(std::move(request), nullptr);
        return -1;
    }

    logPcInformation();
    writeLog(MoLogLevel::info, u"Checking previous instance.");
    for (const char16_t* plugins : {u"plugins/player_settings", u"plugins/shaders", u"plugins/signal_settings"})
        MoPath::createDirectory(MoPath::combine(dataFolder, plugins));
    // Stands before HandleAppInit, so a second instance leaves without running the shell's own
    // initialisation.
    if (!GxGuiShell::CheckPrevInstance()) {
        writeLog(MoLogLevel::warning, u"Cannot boot because Motiloom already booted.");
        return -1;
    }
    writeLog(MoLogLevel::info, u"HandleAppInit.");
    GxGuiShell::HandleAppInit();
    gSignalFilePath = MoSignal::filePathForName(UnicodeString());
    MoSystemFontService::SetPreferredLanguageSource(MoGetPreferredLanguage);
    MoSystemFontService::SetInternationalFont(MoLanguageCode(gOptions->language));
    return 0;
}

// The main form is destroyed while the start-up mask still holds; the mask found at start comes
// back last.
int MoTerminateBackmost() {
    GxGuiShell::ReleasePrevGuard();
    if (TCommonCustomForm* mainForm = Application->MainForm()) mainForm->Free();
    if (gFloatMaskSaved) MoSetFloatExceptionMask(gSavedFloatMask);
    return 0;
}

bool MoInitApplicationServices() {
    writeLog(MoLogLevel::info, u"Initializing exception handling...");
    MoInitException(MoSignalHandler, MoExceptionHandler);
    // Nothing can be shown or saved through a display that is gone.
    MoSetDisplayLostHandler(
        [] { writeLog(MoLogLevel::error, u"The connection to the display broke: the program ends."); });
    // MoOnException takes a non-const Exception pointer, so other standard exceptions are wrapped
    // first: std::bad_alloc becomes EOutOfMemory, the rest a plain Exception with the same text.
    // The wrappers are locals, so the pointer handed over is valid only during the call.
    Application->OnException = [](TObject* sender, const std::exception& e) {
        if (const auto* known = dynamic_cast<const Exception*>(&e)) {
            MoOnException(sender, const_cast<Exception*>(known));
        } else if (dynamic_cast<const std::bad_alloc*>(&e)) {
            EOutOfMemory outOfMemory(UnicodeString(e.what()));
            MoOnException(sender, &outOfMemory);
        } else {
            Exception other{UnicodeString(e.what())};
            MoOnException(sender, &other);
        }
    };
    MoMiscTest(false);
    writeLog(MoLogLevel::info, u"Loading player settings...");
    MoPlayerSettings::loadAll();
    return true;
}

void MoApplicationTerminate() {
    // MoTerminateBackmost releases the guard again after the loop, so the release has to bear a
    // second call.
    GxGuiShell::ReleasePrevGuard();
    Application->Terminate();
}

void MoTerminateApplicationServices() {
    delete gTextResourceManager;
    // Cleared so that later code can test for the table instead of using a freed one.
    gTextResourceManager = nullptr;
}

TTimer* MoInitLoggingTimer(TComponent* owner) {
    // While a timer exists the owner given is ignored and the same timer is returned. Each call
    // also stops it, so the caller has to enable it.
    if (!gViewActiveTimesCheckerTimer) {
        gViewActiveTimesCheckerTimer = new MoViewActiveTimesTimer(owner);
        gViewActiveTimesCheckerTimer->OnTimer = [](TObject*) { MoSampleViewActiveTime(); };
        gViewActiveTimesCheckerTimer->SetInterval(1000);
    }
    gViewActiveTimesCheckerTimer->SetEnabled(false);
    return gViewActiveTimesCheckerTimer;
}

void MoSampleViewActiveTime() {
    // Without a main form or a screen the tick is not counted.
    if (!Application->MainForm() || !Screen) return;
    UnicodeString target = MoCommandDispatcher::GetActiveTarget();
    if (target.IsEmpty()) {
        const TCommonCustomForm* top = MoGetTopModalForm();
        target = gDoesAnyDialogShowModal && top ? top->Name() : UnicodeString(u"Unknown");
    }
    // A name seen for the first time starts at 0 and becomes 1. At the 1000 ms interval, 60 ticks
    // on one target add 60, about a minute.
    ++gViewActiveTimes[target];
}
