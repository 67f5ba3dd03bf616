#include "app/shell/MoInitForemost.h"

#include "app/foundation/MoFile.h"
#include "app/foundation/MoLog.h"
#include "app/foundation/MoMessage.h"
#include "app/foundation/MoModule.h"
#include "app/foundation/MoStringTable.h"
#include "app/foundation/MoPath.h"
#include "app/settings/MoOptions.h"
#include "app/settings/MoSignal.h"
#include "app/foundation/MoShellUtil.h"

#include <string>

int MoInitForemost() {
    ensureProductDataFolder(false);
    ensureProductDataFolder(true);
    UnicodeString logResult;
    bool logReady = setupLogFile(&logResult);
    writeLog(MoLogLevel::info, u"Log file: %s", {logResult});

    if (!MoIsBetaBuild()) {
        UnicodeString report;
        if (!test_CheckTextResources(&report)) {
            writeLog(MoLogLevel::warning, report, {gMoNoArgsId});
            if (MoMessageDlg(report, MoMsgDlgType::Warning, MoMsgDlgBtn::Yes | MoMsgDlgBtn::No, 0,
                             MoMsgDlgBtn::Yes) == MoQueryResult::No)
                return -1;
        }
    }

    // The preferences, values only: the language and the early switches.
    const UnicodeString& dataFolder = getProductDataFolder(false);
    gOptionFilePath = MoPath::combine(dataFolder, u"MoOption_v6." + MoOptions::defaultExtension());
    const UnicodeString oldOptionPath = MoPath::combine(dataFolder, u"MoOption." + MoOptions::defaultExtension());
    if (!MoFile::exists(gOptionFilePath, true) && MoFile::exists(oldOptionPath, true) &&
        !MoFile::copy(oldOptionPath, gOptionFilePath, false)) {
        writeLog(MoLogLevel::error, u"Failed to create v6 option file. code:%d, reason:%s",
                 {MoFile::errorCode, MoFile::errorMessage});
        return -1;
    }
    MoOptions::loadFromFile(gOptionFilePath, true, nullptr, MoDocumentBase::defaultIoOptions);
    gTextResourceManager = TextResourceManager::newInstance();
    std::string texts;
    MoLoadTextResource(u"locale_texts", texts);
    gTextResourceManager->initWithMemory(texts.data(), static_cast<int>(texts.size()), gOptions->language, true);
    if (!logReady) {
        UnicodeString path = MoLogGetFullPath();
        MoShowMessageDirect_(u"Message_ErrorFailedToInitLogFile", MoMsgDlgType::Error, MoMsgDlgBtn::OK,
                             MoMsgDlgBtn::OK, {path});
        return -1;
    }
    writeLog(MoLogLevel::info, u"Text resources loaded: %d texts.",
             {static_cast<int>(gTextResourceManager->getTextTable().size())});
    for (const char16_t* plugins : {u"plugins/player_settings", u"plugins/shaders", u"plugins/signal_settings"})
        MoPath::createDirectory(MoPath::combine(dataFolder, plugins));
    gSignalFilePath = MoSignal::filePathForName(UnicodeString());
    logPcInformation();
    return 0;
}

void MoTerminateBackmost() {
    delete gTextResourceManager;
    gTextResourceManager = nullptr;
    MoOptions::destroy();
}

