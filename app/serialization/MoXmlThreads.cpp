/*
 * Runs XML parsing and saving on worker threads and turns their outcome, exceptions included, into
 * fields that the waiting thread reads once finished is set. MoParseXmlForReading takes a parse
 * made ahead if there is one; otherwise it parses directly, or through MoXmlLoadThread while the
 * progress dialog is active. Each route ends in the same result and parsed pair, from which a
 * failure is logged at the end.
 */
#include "app/serialization/MoXmlThreads.h"

#include "app/foundation/MoException.h"
#include "app/foundation/MoFile.h"
#include "app/foundation/MoLog.h"
#include "app/foundation/MoMessage.h"
#include "app/foundation/MoShellHost.h"
#include "app/progress/TLoadProgressDlg.h"
#include "app/serialization/MoXmlParseAhead.h"

#include <memory>

MoXmlLoadThread::MoXmlLoadThread(const UnicodeString& path_) : path(path_) { Start(); }

// Joining here, not in a base destructor, keeps the members alive while Execute may still write
// them.
MoXmlLoadThread::~MoXmlLoadThread() { WaitFor(); }

void MoXmlLoadThread::Execute() {
    try {
        document = loadXmlDocument(path, &parseResult);
    } catch (...) {
        // The waiting caller must see the end in any case.
        parseResult.success = false;
    }
    // Set last: the release pairs with the acquire in isFinished, so a waiter that sees true also
    // sees document and parseResult.
    finished.store(true, std::memory_order_release);
}

MoXmlSaveThread::MoXmlSaveThread(const MoXmlRef<MoXmlDocumentIntf>& document_, const UnicodeString& path_,
                                 MoWriteTarget target_)
    : path(path_), target(target_), document(document_) {
    Start();
}

MoXmlSaveThread::~MoXmlSaveThread() { WaitFor(); }

void MoXmlSaveThread::Execute() {
    try {
        // Checked again: time passes between the caller's check and the write.
        result = MoFile::isPathWritable(path) && document->SaveToFile(path, target);
    } catch (...) {
        result = false;
    }
    finished.store(true, std::memory_order_release);
}

void MoXmlWorkerWaitStep() {
    TLoadProgressDlg::Pump();
    TThread::Sleep(10);
}

void MoSetXmlProgressPrefix(const UnicodeString& textId) {
    // Without a shell host there is no string table to ask, so the prefix is cleared instead.
    if (textId.IsEmpty() || !MoGetShellHost()) TLoadProgressDlg::SetMessagePrefix(UnicodeString());
    else TLoadProgressDlg::SetMessagePrefix(MoGetShellHost()->StringTable(textId));
}

bool MoParseXmlForReading(const UnicodeString& path, MoXmlRef<MoXmlDocumentIntf>& document, bool keepFailedDocument) {
    MoXmlDocumentParseResult result;
    MoXmlRef<MoXmlDocumentIntf> parsed;
    // A parse made ahead stands for the one made here: the same document,
    // result and failure, waited for in the same way.
    MoXmlParseAhead* const ahead = MoXmlParseAhead::current();
    const std::unique_ptr<MoXmlParseAhead::Parse> madeAhead = ahead ? ahead->take(path) : nullptr;
    try {
        if (!TLoadProgressDlg::IsActive()) {
            if (madeAhead) {
                ahead->wait(*madeAhead);
                // Rethrown so that the handlers below log and show it as they would for a parse on
                // this thread.
                if (madeAhead->failure) std::rethrow_exception(madeAhead->failure);
                result = madeAhead->result;
                parsed = madeAhead->document;
            } else {
                parsed = loadXmlDocument(path, &result);
            }
            document = parsed;
        } else {
            MoSetXmlProgressPrefix(u"ProgressDialogProcessXMLParsing");
            if (madeAhead) {
                MoWaitForXmlWorker(*madeAhead);
                result = madeAhead->result;
                // As the load thread reports a failure.
                if (madeAhead->failure) result.success = false;
                parsed = madeAhead->document;
            } else {
                auto worker = std::make_unique<MoXmlLoadThread>(path);
                MoWaitForXmlWorker(*worker);
                result = worker->parseResult;
                parsed = worker->document;
            }
            // On this route a failed document is dropped unless asked for, leaving the caller's
            // reference as it was; the direct route above hands over what the parse returned,
            // whatever the flag.
            if (result.success || keepFailedDocument) document = parsed;
            MoSetXmlProgressPrefix(UnicodeString());
        }
    } catch (const Exception& e) {
        writeLog(MoLogLevel::error, u"Failed to load xml document in file:%s. message:\"%s\" stack:\"%s\"",
                 {path, e.Message(), MoGetStackInfoStringProc(nullptr)});
        showMessage(MoMessageId::ErrorUnknown, {gMoNoArgsId});
        result.success = false;
    } catch (...) {
        result.success = false;
    }
    if (!result.success) {
        // Asks parsed, since document may not have been given the failed tree. It is null when an
        // exception kept the parse from returning one; the log then shows error 0 and an empty
        // message.
        const std::int32_t error = parsed ? parsed->errorCode() : 0;
        const UnicodeString message = parsed ? parsed->errorMessage() : UnicodeString();
        writeLog(MoLogLevel::error,
                 u"Failed to load xml file:%s status:%d offset:%d description:%s\n  errno:%d, errmsg:%s",
                 {path, result.status, result.offset, result.description, error, message});
    }
    return result.success;
}
