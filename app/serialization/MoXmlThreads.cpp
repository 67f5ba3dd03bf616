#include "app/serialization/MoXmlThreads.h"

#include "app/dialogs/TLoadProgressDlg.h"
#include "app/foundation/MoFile.h"
#include "app/shell/GxGuiShell.h"

MoXmlLoadThread::MoXmlLoadThread(const UnicodeString& path_) : path(path_) { Start(); }

MoXmlLoadThread::~MoXmlLoadThread() { WaitFor(); }

void MoXmlLoadThread::Execute() {
    try {
        document = loadXmlDocument(path, &parseResult);
    } catch (...) {
        // The waiting caller must see the end in any case.
        parseResult.success = false;
    }
    finished.store(true, std::memory_order_release);
}

MoXmlSaveThread::MoXmlSaveThread(const MoXmlRef<MoXmlDocumentIntf>& document_, const UnicodeString& path_)
    : path(path_), document(document_) {
    Start();
}

MoXmlSaveThread::~MoXmlSaveThread() { WaitFor(); }

void MoXmlSaveThread::Execute() {
    try {
        // Checked again: time passes between the caller's check and the write.
        result = MoFile::isPathWritable(path) && document->SaveToFile(path);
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
    if (textId.IsEmpty() || !gGxGuiShell) TLoadProgressDlg::SetMessagePrefix(UnicodeString());
    else TLoadProgressDlg::SetMessagePrefix(gGxGuiShell->StringTable(textId));
}
