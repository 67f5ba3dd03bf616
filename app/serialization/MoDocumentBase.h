#pragma once
// Base of every object stored as an XML document file of its own (project,
// cell maps, animation packs, effects, sequence packs, signal settings,
// preferences). A kind overrides writeDocument/readDocument and the path
// operations; locking, progress, error messages, the modified state and the
// name reconciliation on load are shared here.

#include "app/serialization/MoProjectItem.h"
#include "app/serialization/MoVersionNumber.h"
#include "platform/rtl/MoAtomicFile.h"

#include <cstdint>

class MoDocumentOwner;

struct MoDocumentIoOptions {
    explicit MoDocumentIoOptions(bool withProgress_) : withProgress(withProgress_) {}
    // Run the save inside the modal progress dialog.
    bool withProgress;
    std::uint32_t reserved = 0;
    // A load that leaves every file and folder as it found them: what it
    // would make for a missing file or folder is kept in memory only.
    bool readOnly = false;
    // Whose file a save writes (MoAtomicFile.h): a save the program makes on
    // its own of a user's document, a backup, writes one of the program's.
    MoWriteTarget target = MoWriteTarget::userOutput;
};

// What a save gives: whether the file was written and, when it was not,
// whether a message box told the user so (a busy file lock, a kind that
// refuses to write and a folder that cannot be made end a save without
// one). Reads as the save's success.
class MoSaveResult {
public:
    static MoSaveResult written() { return MoSaveResult(true, false); }
    static MoSaveResult failed(bool reported) { return MoSaveResult(false, reported); }
    operator bool() const { return written_; }
    bool reported() const { return reported_; }

private:
    MoSaveResult(bool written, bool reported) : written_(written), reported_(reported) {}
    bool written_;
    bool reported_;
};

class MoDocumentBase : public MoProjectItem {
public:
    MoDocumentBase();

    UnicodeString ToString() const override { return UnicodeString(); }

    // Relative to the project directory; kinds implement it.
    virtual UnicodeString relativePath() const { return u"**NOIMPL**"; }
    // Without the dot.
    virtual UnicodeString fileExtension() const { return u"**NOIMPL**"; }
    virtual UnicodeString fileFilter() const { return u"**NOIMPL**"; }
    // The default path argument (recognised by identity) means the
    // document's own path.
    virtual MoSaveResult saveToFile(const UnicodeString& targetPath = defaultPathSentinel,
                                    const MoDocumentIoOptions& options = defaultIoOptions, bool markSaved = true);
    virtual bool loadFromFile(const UnicodeString& sourcePath = defaultPathSentinel,
                              const MoDocumentIoOptions& options = defaultIoOptions);
    virtual MoDocumentBase* duplicate() const { return nullptr; }
    virtual bool reload(const MoDocumentIoOptions* options);
    // The file-format version the kind writes.
    virtual std::int32_t version() const { return 0; }
    virtual std::int32_t versionAtLoad() const { return versionAtLoad_; }
    virtual bool writeDocument(MoXmlOutputArchive& archive) { return true; }
    virtual bool readDocument(MoXmlInputArchive& archive) { return true; }

    UnicodeString filename() const;
    UnicodeString baseName() const;
    UnicodeString absolutePath() const;

    // The base's part of a document's element: name, tags and "exportPath".
    bool save(MoXmlOutputArchive& archive, unsigned int version) const;
    bool load(MoXmlInputArchive& archive, unsigned int version);

    // Called by kinds' readDocument. False when the file is newer than the
    // supported version; then the user was asked, and cancelled (when given)
    // is set unless the answer was Yes.
    bool checkFileVersion(const MoVersionNumber& fileVersion, const MoVersionNumber& supported, bool* cancelled);
    // The content read had to be changed: the document opens as modified.
    void setModifiedOnLoad() { modifiedOnLoad = true; }

    // The error code and text of the last failed save.
    static std::int32_t errorCode;
    static UnicodeString errorMessage;
    static const UnicodeString defaultPathSentinel;
    static const MoDocumentIoOptions defaultIoOptions;

    MoDocumentOwner* project = nullptr;   // the owning project; not owned
    UnicodeString path;
    UnicodeString exportPath;
    bool loaded = false;
    bool fileMissing = false;
    // The last read found no file or could not read it: the document is a
    // placeholder that keeps its name and is never written back.
    bool loadFailed = false;
    bool modifiedOnLoad = false;
    bool reloading = false;
    // A kind the program keeps for itself (preferences, signal settings)
    // is written as its own file wherever it is saved: nothing is written
    // where a device, a pipe, a socket or a folder stands.
    MoWriteTarget writeTarget = MoWriteTarget::userOutput;

protected:
    // Packed three-part version read from the root element at the last load.
    std::int32_t versionAtLoad_ = 0;

private:
    // The read of an existing file, from the parse to the modified state.
    bool readFile(const UnicodeString& source);

    template <typename Archive>
    bool serialize(Archive& archive, unsigned int version);
};
