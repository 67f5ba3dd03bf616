#pragma once
// The animation-pack document ("moae"): one model, the pack's settings, the
// names of the cell maps its CELL keys refer to by index, and animations
// kept by unique name (ordered by UTF-16 code units).

#include "app/model/MoAnimationSettings.h"
#include "app/serialization/MoDocumentBase.h"
#include "app/serialization/MoVersionNumber.h"

#include <cstdint>
#include <map>
#include <set>
#include <vector>

class MoAnime;
class MoCellMap;
class MoModel;

class MoAnimePack : public MoDocumentBase {
public:
    struct loadFromFileIndependentlyResult {
        std::vector<UnicodeString> cellmapNames;
    };

    // An empty model (its root part "root") and its own undo buffer.
    MoAnimePack();
    MoAnimePack(const MoAnimePack&) = delete;
    MoAnimePack& operator=(const MoAnimePack&) = delete;
    ~MoAnimePack() override;

    UnicodeString ToString() const override { return UnicodeString(); }
    // Clearing the mark also clears the model's and every animation's.
    void onDirtyChanged(bool newModified) override;
    UnicodeString relativePath() const override;
    UnicodeString fileExtension() const override { return defaultExtension(); }
    UnicodeString fileFilter() const override { return defaultFileFilter(); }
    bool writeDocument(MoXmlOutputArchive& archive) override;
    // Raises message 2014 (thrown as its id) for a root element that is not
    // "MotiloomAnimePack".
    bool readDocument(MoXmlInputArchive& archive) override;
    // The body in the current element.
    bool save(MoXmlOutputArchive& archive, unsigned int version) const;
    bool load(MoXmlInputArchive& archive, unsigned int version);

    // ---- animations ----
    MoAnime* anime(const UnicodeString& animeName) const;
    // Nothing happens when the name is taken (the caller keeps the animation).
    void addAnime(MoAnime* anime);
    // add false: the caller owns the result.
    MoAnime* createAnime(const UnicodeString& animeName, bool add, bool setup);
    // The animation before it in name order (the new first one when it was
    // first), or null when none remains.
    MoAnime* removeAnime(MoAnime* anime, bool deleteIt);
    bool renameAnime(MoAnime* anime, const UnicodeString& newName, UnicodeString* suggestion);
    UnicodeString getUniqueAnimeName(const UnicodeString& baseName, bool forceSuffix) const;
    MoAnime* getSetupAnimation() const;
    // Forgets every animation's cached setup animation.
    void clearSetupAnimeCaches();
    bool fixToAnimeData();

    // Whether other is this pack or reaches it through instance parts.
    bool isReferencedBy(const MoAnimePack* other);

    // ---- the file ----
    std::vector<UnicodeString> makeCellmapNames();
    // The map's index in the pack being written or read; -1 otherwise.
    static std::int32_t getCellMapIndex(const MoCellMap* cellMap);
    void collectReferencedCellMaps(std::vector<MoCellMap*>* maps, std::set<int>* missingMapIds) const;
    // The repair after every read: root HIDE keys and a setup animation.
    void correctInvalidData(bool* changed = nullptr);
    // Never null: a pack that could not be read carries loadFailed.
    // The owner, when given, is the project the pack is read for: its cell
    // maps are looked up there (else in the current project).
    static MoAnimePack* createFromFile(const UnicodeString& filePath,
                                       const MoDocumentIoOptions& options = defaultIoOptions,
                                       MoDocumentOwner* owner = nullptr);
    // Outside a project: no cell map is resolved, nothing is asked.
    bool loadFromFileIndependently(const UnicodeString& filePath, loadFromFileIndependentlyResult* result = nullptr);
    // names given: written unchanged in place of a fresh name table.
    bool saveToFileIndependently(const UnicodeString& filePath, const std::vector<UnicodeString>* names = nullptr);
    // The document saveToFileIndependently saves, into the archive.
    bool writeIndependently(MoXmlOutputArchive& archive, const std::vector<UnicodeString>* names = nullptr) const;

    static UnicodeString defaultExtension();
    static UnicodeString defaultFileFilter();

    MoAnimationSettings settings_;
    std::vector<UnicodeString> cellmapNames_;
    MoModel* model = nullptr;   // owned
    std::map<UnicodeString, MoAnime*> animes_;   // owned
    std::map<const MoCellMap*, std::int32_t> cellMapIndexes_;
    // One entry per name of cellmapNames_ when read; null where a map is missing.
    std::vector<MoCellMap*> cellMaps_;
    int referenceWalkCount_ = 0;

    // The pack being written or read.
    static MoAnimePack* currentSerializing;
    // The version of the pack document being read.
    static MoVersionNumber loadingFileVersion;
    static bool enableCorrectInvalidDataAfterLoading;

private:
    bool walkReferences(const MoAnimePack* pack, std::set<const MoAnimePack*>& visited);
    // The body; resolve false reads outside a project.
    bool loadBody(MoXmlInputArchive& archive, bool resolve, loadFromFileIndependentlyResult* result);
    bool saveBody(MoXmlOutputArchive& archive, const std::vector<UnicodeString>* names) const;
    void resolveCellMaps();
};

// The animation of the name in the animation pack of the name in the
// current project, or null.
MoAnime* MoFindAnime(const UnicodeString& packName, const UnicodeString& animeName);

// Serialises the animations of a pack as "animeList".
class MoAnimeList {
public:
    explicit MoAnimeList(MoAnimePack* pack_) : pack(pack_) {}
    bool save(MoXmlOutputArchive& archive, unsigned int version) const;
    bool load(MoXmlInputArchive& archive, unsigned int version);

    MoAnimePack* pack;
    bool failed = false;
};
