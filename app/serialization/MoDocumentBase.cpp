/*
 * Saves and loads document files through XML archives and leaves the content itself to the kind's
 * writeDocument and readDocument. Both directions first take a semaphore and resolve the path
 * argument. A successful save clears the modified state when asked to; a load sets the loaded,
 * fileMissing and loadFailed flags, then brings the name in line with the file name. The error
 * code and text of a save are statics, shared by all documents.
 */
#include "app/serialization/MoDocumentBase.h"

#include "app/foundation/MoAssert.h"
#include "app/foundation/MoFile.h"
#include "app/foundation/MoLog.h"
#include "app/foundation/MoMessage.h"
#include "app/foundation/MoPath.h"
#include "app/foundation/MoSemaphore.h"
#include "app/foundation/MoShellHost.h"
#include "app/progress/TLoadProgressDlg.h"
#include "app/serialization/MoDocumentOwner.h"
#include "app/undo/MoUndoBuffer.h"
#include "app/undo/MoUndoRecording.h"
#include "platform/rtl/MoFileRead.h"

std::int32_t MoDocumentBase::errorCode = 0;
UnicodeString MoDocumentBase::errorMessage;
const UnicodeString MoDocumentBase::defaultPathSentinel(u"***INVALID***");
const MoDocumentIoOptions MoDocumentBase::defaultIoOptions(false);

namespace {

void setProgressPrefix(const char16_t* textId) {
    TLoadProgressDlg::SetMessagePrefix(MoGetShellHost() ? MoGetShellHost()->StringTable(textId) : UnicodeString());
}


// Carries a save through the single integer argument of the progress dialog's callback. It lives
// on the stack of saveToFile, so the callback has to be done with it before that block ends.
struct SaveJob {
    MoDocumentBase* document;
    MoXmlOutputArchive* archive;
    bool result;
};

void runSaveJob(std::intptr_t argument) {
    auto* job = reinterpret_cast<SaveJob*>(argument);
    // When the kind refuses to write, saveDocument is not reached and the result is false.
    job->result = job->document->writeDocument(*job->archive) && job->archive->saveDocument();
}

} // namespace

MoDocumentBase::MoDocumentBase() { classId = MoClassId::fileObject; }

UnicodeString MoDocumentBase::filename() const { return MoPath::getFilename(path); }

UnicodeString MoDocumentBase::baseName() const { return MoPath::getFilenameWithoutExtension(path); }

// The relative part comes from the kind's relativePath, not from path itself. A missing project is
// reported even when path is absolute and the project would not be needed.
UnicodeString MoDocumentBase::absolutePath() const {
    if (!project) assertFailed(u"must exist->%s", {u"project", UnicodeString()});
    if (MoPath::isAbsolute(path)) return path;
    return MoPath::makeAbsolute(project ? project->ownerDirectory() : UnicodeString(), relativePath());
}

// One routine serves both archive types, so the elements written and read cannot drift apart in
// name or order.
template <typename Archive>
bool MoDocumentBase::serialize(Archive& archive, unsigned int) {
    archive & makeXmlNameValue(gMoEmptyString, static_cast<MoProjectItem&>(*this), false);
    archive & makeXmlNameValue(u"exportPath", exportPath, false);
    return true;
}

bool MoDocumentBase::save(MoXmlOutputArchive& archive, unsigned int version) const {
    // The shared routine is not const because reading fills the fields; the cast relies on an
    // output archive leaving them as they are.
    return const_cast<MoDocumentBase*>(this)->serialize(archive, version);
}

bool MoDocumentBase::load(MoXmlInputArchive& archive, unsigned int version) {
    return serialize(archive, version);
}

MoSaveResult MoDocumentBase::saveToFile(const UnicodeString& targetPath, const MoDocumentIoOptions& options,
                                        bool markSaved) {
    MoSemaphore lock(10, 500);
    if (lock.HasError()) return MoSaveResult::failed(false);
    // Addresses are compared, not texts: a caller's own string with the sentinel's text counts as
    // an ordinary path.
    const UnicodeString target = &targetPath == &defaultPathSentinel ? path : targetPath;
    bool result = false;
    try {
        // A document marked ownFile keeps that whatever the options say; the options decide only
        // for the others.
        const MoWriteTarget whose =
            writeTarget == MoWriteTarget::ownFile ? MoWriteTarget::ownFile : options.target;
        MoXmlOutputArchive archive(target, whose);
        setProgressPrefix(u"ProgressDialogProcessSaving");
        // Cleared before writing, so that the statics do not go on showing the failure of an
        // earlier save.
        errorCode = 0;
        errorMessage = UnicodeString();
        // When a progress dialog is already up, the save runs directly under it instead of
        // starting another one.
        if (TLoadProgressDlg::IsActive() || !options.withProgress) {
            // A kind that refuses to write ends the save without a message.
            if (!writeDocument(archive)) return MoSaveResult::failed(false);
            result = archive.saveDocument();
        } else {
            SaveJob job{this, &archive, false};
            // Without the dialog (no user interface) the job runs all the same.
            const auto argument = reinterpret_cast<std::intptr_t>(&job);
            if (!TLoadProgressDlg::Execute(runSaveJob, argument, false, UnicodeString(), true)) runSaveJob(argument);
            // The outcome is taken from the job, since the value of Execute only decides whether
            // the job still has to be run here.
            result = job.result;
        }
        if (!result) {
            errorCode = archive.errorCode();
            errorMessage = archive.errorMessage();
            // The guard's report has told the log, once; a box at every save
            // of the preferences would tell the user nothing more.
            if (archive.leftAsFound()) return MoSaveResult::failed(false);
            showMessage(MoMessageId::ErrorFileSaveFailed, {MoPath::toMessagePath(target), errorCode, errorMessage});
            return MoSaveResult::failed(true);
        }
    } catch (...) {
        // Whatever the archive or the kind's writer throws becomes a message and a failed result.
        // The thrown value is not examined, hence the fixed code and text.
        const UnicodeString unknown(u"Unknown");
        showMessage(MoMessageId::ErrorFileSaveFailed, {MoPath::toMessagePath(target), -1, unknown});
        return MoSaveResult::failed(true);
    }
    // With markSaved false the document stays modified, which suits a copy written beside the
    // original.
    if (markSaved) {
        setDirty(false);
        if (undoBuf) undoBuf->markSaved();
    }
    return MoSaveResult::written();
}

bool MoDocumentBase::loadFromFile(const UnicodeString& sourcePath, const MoDocumentIoOptions&) {
    MoSemaphore lock(10, 500);
    if (lock.HasError()) return false;
    const UnicodeString source = &sourcePath == &defaultPathSentinel ? path : sourcePath;
    // A busy lock returns before this point and leaves the flags of the previous load standing;
    // from here on they describe this load.
    loaded = false;
    modifiedOnLoad = false;
    // A folder or a pipe at the path holds no document: it is missing, and
    // never opened.
    if (!MoFile::exists(source, true) || MoRefusalToRead(source.ToUtf8().c_str()) != 0) {
        fileMissing = true;
        loadFailed = true;
        setDirty(false);
        return false;
    }
    fileMissing = false;
    // A failed read leaves a partly read document.
    loadFailed = !readFile(source);
    loaded = !loadFailed;
    return loaded;
}

// A false from loadDocument or readDocument is passed on without a message from here; only thrown
// errors show one.
bool MoDocumentBase::readFile(const UnicodeString& source) {
    {
        // The enclosing block ends the life of the archive and of the undo guard before the name
        // is reconciled below.
        MoXmlInputArchive archive;
        MoUndoRecordingGuard recordingOff;
        try {
            if (!archive.loadDocument(source)) return false;
            setProgressPrefix(u"ProgressDialogProcessRestructuring");
            UnicodeString versionText;
            if (!archive.readRootElement(nullptr, nullptr, &versionText, nullptr))
                throw static_cast<int>(MoMessageId::ErrorFileUnknownType);
            // Stored before readDocument runs, so a kind's reader can already ask versionAtLoad
            // which format it is reading.
            versionAtLoad_ = static_cast<std::int32_t>(
                MoVersionNumber(versionText, MoVersionNumber::ThreePart).integer(MoVersionNumber::ThreePart));
            if (!readDocument(archive)) return false;
            TLoadProgressDlg::SetMessagePrefix(UnicodeString());
        } catch (int messageId) {
            // A reader's own message id (2014 for a wrong root element) says more
            // than the general load failure.
            showMessage(static_cast<MoMessageId>(messageId), {MoPath::toMessagePath(source)});
            return false;
        } catch (...) {
            showMessage(MoMessageId::ErrorFileLoadFailed, {MoPath::toMessagePath(source)});
            return false;
        }
    }
    // A file renamed from "a" to "b" outside the editor still holds the name "a"; the document
    // then takes "b" and opens as modified. The file name comes from path, not from source, so
    // reading from another place keeps the document's own name. Documents without an undo buffer
    // keep the name they read.
    if (undoBuf && name != baseName()) {
        const UnicodeString oldName = name;
        const UnicodeString newName = baseName();
        MoLogId_(MoLogLevel::info, u"NameTagWasReconciled", {path, oldName, newName});
        name = newName;
        setModifiedOnLoad();
    }
    // Set by the kind's reader or by the renaming just above. With an undo buffer the modified
    // state goes through the buffer, otherwise straight to the dirty flag.
    if (modifiedOnLoad) {
        if (undoBuf) undoBuf->markModified();
        else setDirty(true);
    } else {
        setDirty(false);
    }
    return true;
}

bool MoDocumentBase::reload(const MoDocumentIoOptions* options) {
    const bool wasReloading = reloading;
    reloading = true;
    const bool result = loadFromFile(path, options ? *options : defaultIoOptions);
    // Restored rather than cleared, so a reload nested in another leaves the outer one still
    // marked.
    reloading = wasReloading;
    return result;
}

// A newer file gives false even when the user answers Yes, so a caller has to look at cancelled to
// tell going on from stopping. It is not written on Yes or for a supported version and must be
// initialised by the caller.
bool MoDocumentBase::checkFileVersion(const MoVersionNumber& fileVersion, const MoVersionNumber& supported,
                                      bool* cancelled) {
    if (fileVersion.integer(MoVersionNumber::FourPart) <= supported.integer(MoVersionNumber::FourPart)) return true;
    writeLog(MoLogLevel::warning, u"Unknown file version. Some unknown information is possibly ignored. %s", {path});
    const int answer = showMessage(MoMessageId::QueryUnknownFileVersion, {MoPath::toMessagePath(path)});
    if (answer != MoQueryResult::Yes && cancelled) *cancelled = true;
    return false;
}
