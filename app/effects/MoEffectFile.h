#pragma once
// The effect document ("moee", root MotiloomEffect): one effect model with
// its own undo buffer.

#include "app/serialization/MoDocumentBase.h"

class MoEffectModel;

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
    static MoEffectFile* createFromFile(const UnicodeString& path, const MoDocumentIoOptions& options);

    static const UnicodeString defaultExtension;
    static const UnicodeString filter;

    MoEffectModel* effectData;   // owned
};
