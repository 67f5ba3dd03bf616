#include "app/foundation/MoWriteLog.h"

#include "app/foundation/MoLog.h"
#include "app/foundation/MoMessage.h"

void MoWriteLog::cannotWrite(const std::string& path, int) {
    writeLog(MoLogLevel::error, getMessageText(MoMessageId::ErrorFileCreateFailed, {UnicodeString::FromUtf8(path)}),
             {gMoNoArgsId});
}

void MoWriteLog::leftAsFound(const std::string& path, const char* kind) {
    {
        std::lock_guard lock(mutex_);
        if (!told_.insert(path).second) return;
    }
    writeLog(MoLogLevel::warning, u"%s is %s, not a regular file: it is left as it is and not written.",
             {UnicodeString::FromUtf8(path), UnicodeString::FromUtf8(kind)});
}
