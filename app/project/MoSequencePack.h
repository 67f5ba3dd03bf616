#pragma once
// The sequence-pack document ("moqe", root MotiloomSequencePack): named
// sequences, unique by name, stored in name order.

#include "app/project/MoSequence.h"
#include "app/serialization/MoDocumentBase.h"

#include <map>

class MoSequencePack : public MoDocumentBase {
public:
    MoSequencePack();
    ~MoSequencePack() override;

    static UnicodeString defaultExtension();
    static UnicodeString defaultFileFilter();
    // Never null: a failed read leaves the pack flagged missing and unmodified.
    static MoSequencePack* createFromFile(const UnicodeString& path, const MoDocumentIoOptions& options,
                                          MoDocumentOwner* owner = nullptr);

    UnicodeString ToString() const override { return UnicodeString(); }
    void onDirtyChanged(bool newModified) override;
    UnicodeString relativePath() const override;
    UnicodeString fileExtension() const override { return defaultExtension(); }
    UnicodeString fileFilter() const override { return defaultFileFilter(); }
    std::int32_t version() const override;
    bool writeDocument(MoXmlOutputArchive& archive) override;
    bool readDocument(MoXmlInputArchive& archive) override;
    bool save(MoXmlOutputArchive& archive, unsigned int version) const;
    bool load(MoXmlInputArchive& archive, unsigned int version);

    MoSequence* sequence(const UnicodeString& sequenceName) const;
    // Registers and takes the sequence unless its name is taken.
    void addSequence(MoSequence* sequence);
    // A new sequence with a free name (base "sequence", numbered, for an
    // empty name) and a free index; registered when add is set, else the
    // caller owns it.
    MoSequence* createSequence(const UnicodeString& wantedName, std::int32_t wantedIndex, bool add);
    // Unregisters (and with deleteIt destroys) the sequence; returns the one
    // before it in name order, the new first one, or null when none is left.
    MoSequence* deleteSequence(MoSequence* sequence, bool deleteIt);
    // Copies source into the sequence and registers it under its new name.
    // A name held by another sequence is refused and reported; the sequence
    // then stays unchanged under its old name. True when updated.
    bool updateSequence(MoSequence* sequence, const MoSequence& source);
    // False, proposing a free name, when newName is taken (by the sequence
    // itself too).
    bool changeSequenceName(MoSequence* sequence, const UnicodeString& newName, UnicodeString* suggestion);
    UnicodeString getUniqueSequenceName(const UnicodeString& base, bool forceNumber,
                                        const UnicodeString& excludedName) const;
    std::int32_t getUniqueSequenceIndex(std::int32_t wantedIndex, std::int32_t excludedIndex) const;
    // Nothing needs correcting in this version.
    void correctInvalidData(bool* changed);

    // Without a project, progress or version questions (old-version export).
    bool loadFromFileIndependently(const UnicodeString& filePath);
    bool saveToFileIndependently(const UnicodeString& filePath);

    std::map<UnicodeString, MoSequence*> sequences_;   // owned

private:
    bool createRoot(MoXmlOutputArchive& archive) const;
    bool readContent(MoXmlInputArchive& archive, unsigned int version);
};
