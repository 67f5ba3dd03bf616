/*
 * Writes the bytes through a MoAtomicFile and succeeds only when its commit does; a failed open
 * and a failed commit end in the same logged error.
 */
#include "app/foundation/MoOutputFile.h"

#include "app/foundation/MoAtomicFile.h"
#include "app/foundation/MoLog.h"
#include "app/foundation/MoMessage.h"

bool MoWriteWholeFile(const UnicodeString& path, const void* data, std::size_t size) {
    MoAtomicFile out;
    if (out.open(path.ToUtf8(), false)) {
        out.write(data, size);
        if (out.commit())
            return true;
    }
    writeLog(MoLogLevel::error, getMessageText(MoMessageId::ErrorFileCreateFailed, {path}), {gMoNoArgsId});
    return false;
}
