/*
 * Keeps named sequences in a map that owns them and stores them as an XML document. Files come and
 * go by two routes: readDocument and writeDocument work on an archive handed in, with a version
 * check on reading, while the "Independently" pair opens its own archive and skips that check.
 * Both reading routes meet in readContent, and both writing routes in createRoot and save. The map
 * key repeats the sequence's own name field, so a rename has to go through updateSequence or
 * changeSequenceName, which move the entry as well.
 */
#include "app/project/MoSequencePack.h"

#include "app/foundation/MoAssert.h"
#include "app/foundation/MoFile.h"
#include "app/foundation/MoLog.h"
#include "app/foundation/MoMessage.h"
#include "app/foundation/MoPath.h"
#include "app/project/MoProject.h"
#include "app/serialization/MoEditorVersion.h"
#include "app/serialization/MoEnumNames.h"
#include "app/serialization/MoUniqueName.h"
#include "app/undo/MoUndoBuffer.h"
#include "app/undo/MoUndoRecording.h"

#include <memory>
#include <set>

namespace {

// readDocument refuses a file whose root differs from this name, so changing it makes existing
// files unreadable there.
const UnicodeString kSequencePackRootName = u"MotiloomSequencePack";
const UnicodeString kSequencePackNamespace = u"http://www.motiloom.org/Motiloom/XML/SequencePack";
// Applied to generated names only; addSequence and changeSequenceName take a name as it comes.
constexpr int kMaxSequenceNameLength = 32;

// The version a file is compared with on reading. Writing goes by the editor version chosen for
// saving instead, so the two can differ.
const MoVersionNumber& newestVersion() {
    return MoGetFileVersionDesc(MoEditorVersionId::v6_5).sequencePackVersion;
}


} // namespace

MoSequencePack::MoSequencePack() {
    classId = MoClassId::sequencePack;
    undoBuf = new MoUndoBuffer(this, 0);
}

// Covers registered sequences only; one made with add unset, or unregistered without deleteIt,
// belongs to its caller.
MoSequencePack::~MoSequencePack() {
    for (auto& [sequenceName, sequence] : sequences_) delete sequence;
}

UnicodeString MoSequencePack::defaultExtension() { return gMoFileExtEditSequence; }

UnicodeString MoSequencePack::defaultFileFilter() {
    return Format(u"Sequence files (*.%s)|*.%s", {defaultExtension(), defaultExtension()});
}

MoSequencePack* MoSequencePack::createFromFile(const UnicodeString& filePath, const MoDocumentIoOptions& options,
                                               MoDocumentOwner* owner) {
    auto* pack = new MoSequencePack;
    pack->path = filePath;
    pack->project = owner;
    if (!pack->loadFromFile(filePath, options)) {
        // The panels and commands treat an unreadable pack as a missing one.
        if (!pack->fileMissing) {
            pack->fileMissing = true;
            pack->modified = false;
        }
        // Set on each failed read, also when loadFromFile had already flagged the file missing;
        // modified then keeps the value it had.
        pack->loadFailed = true;
    }
    return pack;
}

// Only turning clean is passed down. A pack turning dirty leaves the flags of its sequences as
// they are.
void MoSequencePack::onDirtyChanged(bool newModified) {
    if (newModified) return;
    for (auto& [sequenceName, sequence] : sequences_) sequence->modified = false;
}

UnicodeString MoSequencePack::relativePath() const {
    if (!project) return path;
    // A path that is not absolute counts from the project's animation directory, so it is resolved
    // there before the project makes it relative again.
    const UnicodeString absolute =
        MoPath::isAbsolute(path) ? path : MoPath::makeAbsolute(project->getBaseDirectory(MoBaseDirType::animation), path);
    return project->makeRelativePath(absolute, UnicodeString());
}

std::int32_t MoSequencePack::version() const {
    return static_cast<std::int32_t>(MoGetFileVersionDesc(MoGetEditorVersionToSave())
                                         .sequencePackVersion.integer(MoVersionNumber::ThreePart));
}

bool MoSequencePack::createRoot(MoXmlOutputArchive& archive) const {
    const MoFileVersionDesc& desc = MoGetFileVersionDesc(MoGetEditorVersionToSave());
    return archive.createRootElement(kSequencePackRootName, kSequencePackNamespace, desc.sequencePackVersion.string(MoVersionNumber::ThreePart),
                                     UnicodeString(MoGetBuildEditionName()));
}

bool MoSequencePack::writeDocument(MoXmlOutputArchive& archive) {
    if (!createRoot(archive)) return false;
    return save(archive, 0);
}

// Fails in two ways: an unknown root throws the message id as an int, while a cancelled version
// check returns false.
bool MoSequencePack::readDocument(MoXmlInputArchive& archive) {
    UnicodeString root, versionText;
    if (!archive.readRootElement(&root, nullptr, &versionText, nullptr) || root != kSequencePackRootName)
        throw static_cast<int>(MoMessageId::ErrorFileUnknownType);
    bool cancelled = false;
    // A failed check alone does not stop the read; only one that also reports cancelled does.
    if (!checkFileVersion(MoVersionNumber(versionText, MoVersionNumber::ThreePart), newestVersion(), &cancelled) &&
        cancelled)
        return false;
    return load(archive, 0);
}

bool MoSequencePack::save(MoXmlOutputArchive& archive, unsigned int version) const {
    MoDocumentBase::save(archive, version);
    MoXmlRef<MoXmlNodeIntf> previous = archive.enterElement(u"sequenceList");
    for (const auto& [sequenceName, sequence] : sequences_) {
        MoXmlRef<MoXmlNodeIntf> item = archive.enterElement(u"sequence");
        sequence->save(archive, version);
        archive.popNode(item);
    }
    archive.popNode(previous);
    return true;
}

// One bad entry does not end the read: it is logged and skipped, the rest are still registered,
// and the result is false. With three entries of which index 1 fails, 0 and 2 end up in the pack.
// A document without a sequenceList reads as an empty list and succeeds.
bool MoSequencePack::readContent(MoXmlInputArchive& archive, unsigned int version) {
    MoDocumentBase::load(archive, version);
    bool failed = false;
    MoXmlRef<MoXmlNodeIntf> previous = archive.enterElement(u"sequenceList");
    if (previous) {
        const std::int32_t n = archive.childCount();
        for (std::int32_t i = 0; i < n; ++i) {
            MoXmlRef<MoXmlNodeIntf> item = archive.enterElement(i);
            if (!item) continue;
            // Held by the unique_ptr until the read has succeeded, so a load that fails or throws
            // frees it.
            auto sequence = std::make_unique<MoSequence>();
            sequence->pack_ = this;
            const bool ok = sequence->load(archive, version);
            // Popped before the result is tested, so that a failed entry also leaves the archive
            // at list level for the next index.
            archive.popNode(item);
            if (!ok) {
                writeLog(MoLogLevel::error, u"Failed to read sequence: count:%d", {i});
                failed = true;
                continue;
            }
            // A second sequence of a name already read is dropped.
            MoSequence* read = sequence.release();
            // addSequence does not tell whether it took the sequence, so the name is looked up
            // afterwards; finding another pointer there means this one is still ours to delete.
            addSequence(read);
            if (this->sequence(read->name) != read) delete read;
        }
        archive.popNode(previous);
    }
    correctInvalidData(nullptr);
    if (failed) {
        writeLog(MoLogLevel::error, u"Failed to read sequence file: %s", {path});
        return false;
    }
    return true;
}

bool MoSequencePack::load(MoXmlInputArchive& archive, unsigned int version) { return readContent(archive, version); }

MoSequence* MoSequencePack::sequence(const UnicodeString& sequenceName) const {
    const auto it = sequences_.find(sequenceName);
    return it == sequences_.end() ? nullptr : it->second;
}

// A refusal is silent and leaves ownership with the caller.
void MoSequencePack::addSequence(MoSequence* sequence) {
    if (sequences_.count(sequence->name) != 0) return;
    sequences_[sequence->name] = sequence;
    sequence->pack_ = this;
}

// The name and index are checked against registered sequences only. With add unset they are not
// reserved, so a second call before registration can hand out the same ones.
MoSequence* MoSequencePack::createSequence(const UnicodeString& wantedName, std::int32_t wantedIndex, bool add) {
    auto* sequence = new MoSequence;
    const bool unnamed = wantedName.IsEmpty();
    sequence->name = getUniqueSequenceName(unnamed ? UnicodeString(u"sequence") : wantedName, unnamed, UnicodeString());
    // Passing -1 as excluded means that a sequence with index -1 does not count as using it.
    sequence->index = getUniqueSequenceIndex(wantedIndex, -1);
    if (add) addSequence(sequence);
    return sequence;
}

// The pointer is compared as well as the name, since another sequence may be registered under that
// name. With A, B and C in the pack, deleting B returns A, deleting A returns B, and deleting C
// returns B.
MoSequence* MoSequencePack::deleteSequence(MoSequence* sequence, bool deleteIt) {
    const auto it = sequences_.find(sequence->name);
    if (it == sequences_.end() || it->second != sequence) {
        assertFailed(u"must exist->%s", {u"it != sequences_.end()", UnicodeString()});
        return nullptr;
    }
    const auto next = sequences_.erase(it);
    if (deleteIt) delete sequence;
    // Must come before the next test: in an empty map next equals begin() but points at no
    // element.
    if (sequences_.empty()) return nullptr;
    if (next == sequences_.begin()) return next->second;
    return std::prev(next)->second;
}

bool MoSequencePack::updateSequence(MoSequence* sequence, const MoSequence& source) {
    const auto it = sequences_.find(sequence->name);
    if (it == sequences_.end() || it->second != sequence) {
        assertFailed(u"must exist->%s", {u"it != sequences_.end()", UnicodeString()});
        return false;
    }
    // Checked before anything is erased, so a refusal leaves the map as it was. The sequence
    // holding the name itself is no conflict; it is just updated in place.
    const auto holder = sequences_.find(source.name);
    if (holder != sequences_.end() && holder->second != sequence) {
        // Copying would leave the sequence registered nowhere.
        writeLog(MoLogLevel::warning, u"Sequence name is already used: %s", {source.name});
        return false;
    }
    // The old entry goes before the copy, because copying changes the name and the sequence would
    // otherwise stay listed under the old one too.
    sequences_.erase(it);
    sequence->copy(source);
    sequences_[sequence->name] = sequence;
    sequence->pack_ = this;
    return true;
}

bool MoSequencePack::changeSequenceName(MoSequence* sequence, const UnicodeString& newName,
                                        UnicodeString* suggestion) {
    if (sequences_.count(newName) != 0) {
        if (suggestion) *suggestion = getUniqueSequenceName(newName, false, UnicodeString());
        return false;
    }
    // A map key cannot be changed in place, so the entry is erased and inserted again under the
    // new name; pointers to the sequence stay valid.
    const auto it = sequences_.find(sequence->name);
    if (it == sequences_.end()) assertFailed(u"must exist->%s", {u"it != sequences_.end()", UnicodeString()});
    else sequences_.erase(it);
    sequence->name = newName;
    sequences_[newName] = sequence;
    return true;
}

// excludedName lets a sequence keep its own name by leaving it out of the taken ones; an empty one
// excludes nothing.
UnicodeString MoSequencePack::getUniqueSequenceName(const UnicodeString& base, bool forceNumber,
                                                    const UnicodeString& excludedName) const {
    std::set<UnicodeString> names;
    for (const auto& [sequenceName, sequence] : sequences_)
        if (excludedName.IsEmpty() || sequenceName != excludedName) names.insert(sequenceName);
    return makeUniqueName(names, base, forceNumber, kMaxSequenceNameLength, true);
}

// Keeps the wanted index if it is free, else takes the lowest free one from 0. With 0, 1 and 3 in
// use, wanting 7 gives 7 and wanting 3 gives 2.
std::int32_t MoSequencePack::getUniqueSequenceIndex(std::int32_t wantedIndex, std::int32_t excludedIndex) const {
    std::set<std::int32_t> used;
    for (const auto& [sequenceName, sequence] : sequences_)
        if (sequence->index != excludedIndex) used.insert(sequence->index);
    if (used.count(wantedIndex) == 0) return wantedIndex;
    for (std::int32_t candidate = 0; candidate < 999999; ++candidate)
        if (used.count(candidate) == 0) return candidate;
    assertFailed(u"Couldn't find an usable index: %d", {wantedIndex});
    return wantedIndex;
}

void MoSequencePack::correctInvalidData(bool* changed) {
    if (changed) *changed = false;
}

bool MoSequencePack::loadFromFileIndependently(const UnicodeString& filePath) {
    MoUndoRecordingGuard recordingOff;
    path = filePath;
    if (!MoFile::exists(filePath, true)) return false;
    MoXmlInputArchive archive;
    if (!archive.loadDocument(filePath)) return false;
    UnicodeString versionText;
    if (!archive.readRootElement(nullptr, nullptr, &versionText, nullptr)) return false;
    // The version is only recorded here, not compared with the newest one.
    versionAtLoad_ = static_cast<std::int32_t>(
        MoVersionNumber(versionText, MoVersionNumber::ThreePart).integer(MoVersionNumber::ThreePart));
    // Reading can throw, as readDocument does with an int, so whatever is thrown becomes a logged
    // false for the caller.
    try {
        return readContent(archive, 0);
    } catch (...) {
        writeLog(MoLogLevel::error, u"Failed to read sequence file: %s", {path});
        return false;
    }
}

bool MoSequencePack::saveToFileIndependently(const UnicodeString& filePath) {
    MoXmlOutputArchive archive(filePath);
    if (!createRoot(archive)) return false;
    // save returns true in every case; write errors show up in saveDocument.
    save(archive, 0);
    if (!archive.saveDocument()) {
        writeLog(MoLogLevel::error, u"%s",
                 {getMessageText(MoMessageId::ErrorFileSaveFailed,
                                 {MoPath::toMessagePath(path), archive.errorCode(), archive.errorMessage()})});
        return false;
    }
    return true;
}
