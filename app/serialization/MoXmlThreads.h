#pragma once
// Worker threads that parse or write an XML document while the progress
// dialog is showing, so that the dialog stays responsive. Each worker starts
// when it is created, does its one piece of work, sets finished and ends;
// its creator waits (MoWaitForXmlWorker) and then deletes it.

#include "app/serialization/MoXmlDom.h"
#include "platform/rtl/Thread.h"

#include <atomic>

class MoXmlLoadThread : public TThread {
public:
    explicit MoXmlLoadThread(const UnicodeString& path);
    ~MoXmlLoadThread() override;

    bool isFinished() const { return finished.load(std::memory_order_acquire); }

    std::atomic<bool> finished{false};
    UnicodeString path;
    MoXmlRef<MoXmlDocumentIntf> document;
    MoXmlDocumentParseResult parseResult;

protected:
    void Execute() override;
};

class MoXmlSaveThread : public TThread {
public:
    // Takes a second reference to the document, on the creating thread.
    MoXmlSaveThread(const MoXmlRef<MoXmlDocumentIntf>& document, const UnicodeString& path, MoWriteTarget target);
    ~MoXmlSaveThread() override;

    bool isFinished() const { return finished.load(std::memory_order_acquire); }

    std::atomic<bool> finished{false};
    bool result = true;
    UnicodeString path;
    MoWriteTarget target;
    MoXmlRef<MoXmlDocumentIntf> document;

protected:
    void Execute() override;
};

// One pass of the waiting loop: pump the progress dialog, then sleep 10 ms.
void MoXmlWorkerWaitStep();

template <typename Worker>
void MoWaitForXmlWorker(const Worker& worker) {
    while (!worker.isFinished()) MoXmlWorkerWaitStep();
}

// Sets the progress dialog's message prefix to the UI text of the id, or
// clears it for an empty id.
void MoSetXmlProgressPrefix(const UnicodeString& textId);

// Parses a file for a reader: on the calling thread, or on the load thread
// while the progress dialog is showing (the prefix shows the parsing text
// meanwhile). An exception of the runtime library is logged and shown as
// "Unknown error"; a failed parse is logged with its cause. Under the
// progress dialog a failed parse hands over its document only with
// keepFailedDocument. Returns the parse's success.
bool MoParseXmlForReading(const UnicodeString& path, MoXmlRef<MoXmlDocumentIntf>& document, bool keepFailedDocument);
