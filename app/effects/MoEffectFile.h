#pragma once
// The effect document ("moee", root MotiloomEffect): one effect model with
// its own undo buffer.

#include "app/serialization/MoDocumentBase.h"

#include <vector>

class MoAnimePack;
class MoEffectModel;
class MoPart;

class MoEffectFile : public MoDocumentBase {
public:
    MoEffectFile();
    ~MoEffectFile() override;

    UnicodeString relativePath() const override;
    UnicodeString fileExtension() const override { return defaultExtension; }
    UnicodeString fileFilter() const override { return MoEffectFile::filter; }
    bool writeDocument(MoXmlOutputArchive& archive) override;
    bool readDocument(MoXmlInputArchive& archive) override;
    bool save(MoXmlOutputArchive& archive, unsigned int version);
    bool load(MoXmlInputArchive& archive, unsigned int version);

    // Reads the file (a failed read leaves the document flagged missing) and
    // logs the emitters whose cell map or cell the current project lacks.
    // The owner, when given, is the project the effect is read for: the cell
    // maps of its emitters are looked up there (else in the current project).
    static MoEffectFile* createFromFile(const UnicodeString& path, const MoDocumentIoOptions& options,
                                        MoDocumentOwner* owner = nullptr);

    // Appends the effect parts of the pack's model that show this document,
    // depth-first from the root part; the size of out afterwards.
    int getPartReferences(const MoAnimePack* pack, std::vector<MoPart*>& out) const;
    // Appends the project's animation packs, in registry order, that have such
    // parts; the size of out afterwards.
    int getAnimePackReferences(std::vector<MoAnimePack*>& out) const;

    static const UnicodeString defaultExtension;
    static const UnicodeString filter;

    MoEffectModel* effectData;   // owned
};
