#pragma once
// The project document: the registries of a project's documents (images,
// cell maps, animation packs, effect files, sequence packs), its settings,
// the tables of what its player supports and the current editing context.
// Resources register under their paths relative to the base folder of their
// kind; the project owns every registered document.

#include "app/foundation/MoAttributeKind.h"
#include "app/model/MoAnimationSettings.h"
#include "app/model/MoBaseDirType.h"
#include "app/model/MoCellMap.h"
#include "app/model/MoProjectSettings.h"
#include "app/model/MoTexPackSettings.h"
#include "app/serialization/MoDocumentBase.h"
#include "app/serialization/MoDocumentOwner.h"

#include <array>
#include <map>
#include <vector>

class MoAnime;
class MoAnimePack;
class MoCell;
class MoCellMapTexture;
class MoEffectFile;
class MoPart;
class MoSequence;
class MoSequencePack;
class MoUndoCommand;

class MoProject : public MoDocumentBase, public MoDocumentOwner {
public:
    // The project file's resource lists and last selections.
    struct SerializerCache {
        std::vector<UnicodeString> cellmapNames;
        std::vector<UnicodeString> animepackNames;
        std::vector<UnicodeString> effectFileNames;
        std::vector<UnicodeString> sequencepackNames;
        UnicodeString lastAnimeFile;
        UnicodeString lastAnimeName;
        UnicodeString lastPart;
        UnicodeString lastCellMapFile;
        UnicodeString lastCell;
        UnicodeString lastEffectFile;
    };

    // A new, unsaved project "NewProject" in the product data folder.
    MoProject();
    // A project bound to a project file; nothing is read.
    explicit MoProject(const UnicodeString& projectPath);
    ~MoProject() override;

    UnicodeString ToString() const override { return UnicodeString(); }

    // ---- As the owner of its documents ----
    UnicodeString ownerDirectory() const override { return projectDirectory; }
    const MoProjectSettings& projectSettings() const override { return settings_; }
    const MoAnimationSettings& animationSettings() const override { return animeSettings_; }
    const MoTexPackSettings& texPackSettings() const override { return texPackSettings_; }
    void getCellMaps(std::vector<MoCellMap*>& out) const override;
    void getAnimePacks(std::vector<MoAnimePack*>& out) const override;
    void getEffectsDrawingFrom(const UnicodeString& cellMapFile, std::vector<MoEffectFile*>& out) const override;
    void renameCellInEmitters(const UnicodeString& cellMapName, const UnicodeString& oldName,
                              const UnicodeString& newName, std::vector<MoUndoCommand*>& steps) override;
    MoDocumentBase& ownerDocument() override { return *this; }
    const MoDocumentBase& ownerDocument() const override { return *this; }
    // The project that owns a document (its owner is always a project).
    static MoProject* of(MoDocumentOwner* owner) { return static_cast<MoProject*>(owner); }
    static const MoProject* of(const MoDocumentOwner* owner) { return static_cast<const MoProject*>(owner); }

    // ---- Folders and paths ----
    // Moves the project to the folder (separators made slashes) and the file
    // name (without extension); touches no file.
    void changeDirAndName(const UnicodeString& folder, const UnicodeString& newName);
    // The base-folder setting of the kind as stored: relative, absolute or
    // empty (the project folder). Bad kinds are reported and give "".
    UnicodeString baseDirectorySetting(MoBaseDirType kind) const;
    // The absolute folder of documents of the kind.
    UnicodeString getBaseDirectory(MoBaseDirType kind) const override;
    // The path relative to the folder the base-folder setting names (the
    // project folder when empty): the form under which resources register.
    UnicodeString makeRelativePath(const UnicodeString& filePath, const UnicodeString& baseSetting) const override;
    UnicodeString makeRelativePath(const UnicodeString& filePath, MoBaseDirType kind) const;
    // The absolute path of a resource registered under the relative path.
    UnicodeString resolveResourcePath(const UnicodeString& registeredPath, MoBaseDirType kind) const override;
    // Makes the kind's folder the process's current directory and returns the
    // previous one, which the caller restores.
    UnicodeString enterBaseDirectory(MoBaseDirType kind) const;
    // Creates the missing base folders of packs, cell maps, images and
    // effects; true when one of them could not be created.
    bool hasMissingBaseDirectory() const;
    // Where a folder dialog for the (possibly relative) folder starts.
    UnicodeString getFolderOpenDialogPath(const UnicodeString& folder) const;

    UnicodeString relativePath() const override;
    UnicodeString fileExtension() const override { return defaultExtension(); }
    UnicodeString fileFilter() const override { return defaultFileFilter(); }
    static UnicodeString defaultExtension();
    static UnicodeString defaultFileFilter();

    // ---- Registries ----
    // Registers the document in the registry of its class id and marks the
    // project modified; false (nothing changed) for any other kind.
    bool addResource(MoDocumentBase* resource);
    void addAnimePack(MoAnimePack* pack);
    void addCellMap(MoCellMap* cellMap);
    // Opens the named cell map from the project's cell-map folder, registers
    // it and marks the project changed by loading. The file is opened through
    // its absolute path: the process's current folder is never changed.
    MoCellMap* loadMissingCellMap(const UnicodeString& cellMapName) override;
    void addEffect(MoEffectFile* file);
    void addSequencePack(MoSequencePack* pack);
    // Neither marks the project modified nor counts a use of the image.
    void addImage(MoCellMapTexture* image) override;
    // Unregisters the document (with releaseImage a removed cell map also
    // gives up its image, deleted with its last user) and with
    // deleteDocument deletes it. False, changing nothing, for a document of
    // another kind or one that is not registered.
    bool removeResource(MoDocumentBase* resource, bool deleteDocument, bool releaseImage);
    // Unregisters and deletes the image.
    void removeImage(MoCellMapTexture* image) override;
    void deleteImages();

    MoCellMapTexture* findImage(const UnicodeString& imagePath) const override;
    MoCellMap* findCellMap(const UnicodeString& cellMapPath) const override;
    MoAnimePack* findAnimePack(const UnicodeString& packPath) const;
    MoEffectFile* findEffect(const UnicodeString& effectPath) const;
    MoSequencePack* getSequencePack(const UnicodeString& packPath) const;
    // A registered resource at any path, by the kind of its extension.
    MoDocumentBase* findResource(const UnicodeString& filePath) const;
    bool hasResource(const UnicodeString& filePath) const { return findResource(filePath) != nullptr; }
    MoCellMap* getCellMapByName(const UnicodeString& cellMapName) const;
    MoEffectFile* getEffectByName(const UnicodeString& effectName) const;
    bool containsAnimePack(const MoAnimePack* pack) const;
    MoTag* cellTagNamed(const UnicodeString& tagName);

    // Appends the cell maps, animation packs, effects and sequence packs.
    void getResources(std::vector<MoDocumentBase*>& out) const override;
    int getResourceCount() const;
    bool isAnyModified() const;
    bool hasModifiedResource() const;
    void getEffectList(std::vector<UnicodeString>& names, std::vector<MoDocumentBase*>* documents) const;
    // Whether loading the document failed (it stays as a placeholder).
    static bool isLoadFailed(const MoDocumentBase* document);

    // ---- Current selection ----
    void setCurrentAnime(MoAnime* anime) { currentAnime_ = anime; }
    void setCurrentPart(MoPart* part) { currentPart_ = part; }
    void setCurrentAttribute(MoAttributeKind kind) { currentAttribute_ = kind; }
    void setCurrentCellMap(MoCellMap* cellMap) { currentCellMap_ = cellMap; }
    void setCurrentCell(MoCell* cell) { currentCell_ = cell; }
    void setCurrentSequencePack(MoSequencePack* pack) { currentSequencePack_ = pack; }
    // A sequence also makes its pack current; null keeps the pack.
    void setCurrentSequence(MoSequence* sequence);

    // ---- Settings and life cycle ----
    void setPendingProjectSettings(const MoProjectSettings& settings);
    // Not undoable: a render to files keeps what it was started with.
    void setRenderingSettings(const MoRenderingSettings& settings) { settings_.renderingSettings = settings; }
    // The current project's image limits are the image library's.
    void onSetCurrent() { settings_.applyImageLoadLimits(); }
    // Applies and saves a pending settings copy.
    void onClose();
    UnicodeString getuseDecimalDigitString() const;

    // ---- Player support ----
    void updatePlayerSupport();
    bool supportsAttribute(MoAttributeKind kind) const override;
    bool supportsFeature(const UnicodeString& feature) const;
    // Logs every part animation with tracks of unsupported kinds.
    bool NoSupportsAttributeFind();

    // ---- Consistency warnings of an opened project ----
    // False, after one warning line per finding, when a part animation keys
    // a kind players no longer play or a part inherits other than plainly;
    // an inheritance finding sets deprecatedFeaturesFound.
    bool deprecationWarning();
    // False, after one warning line per part, when a part name is not a
    // valid object name. Nothing is renamed.
    bool objectNameWarning();
    // Renames parts holding ":" (to "_", made unique), unrecorded, marks
    // their packs modified and drops all undo history.
    void CorrectPartNameForInstance();

    // ---- Undoable changes (run through the edit operations) ----
    MoUndoCommand* createCellTagChangeUndo(const std::vector<MoTag>& newTags);
    MoUndoCommand* createChangeProjectSettingsUndo(const MoProjectSettings& settings);

    // ---- Instance references ----
    // Whether the instance parts of the registered pack reach an animation
    // of target, directly or through further packs (each pack walked once).
    bool referencesAnimePack(const MoAnimePack* target, const MoAnimePack* pack) const;
    // Whether the instance parts of pack may show animations of candidate: a
    // registered pack other than pack that does not reach it (no pack may
    // reach itself through instances).
    bool mayReferToAnimePack(const MoAnimePack* pack, const MoAnimePack* candidate) const;
    // Appends, in registry order, the registered packs other than pack that
    // do not reach it: those whose animations pack may show as instances.
    void getAnimePacksReferencing(const MoAnimePack* pack, std::vector<MoAnimePack*>& out) const;

    // ---- Cell-use checks ----
    // No part animation and no effect emitter uses the cell.
    bool chackDeleteUseCell(const MoCell* cell) const;
    // No effect emitter uses the cell.
    bool chackCellEnableMesh(const MoCell* cell) const;
    // The cell is no mesh, or no mesh part's animation references it.
    bool chackCellDisenabledMesh(const MoCell* cell) const;
    // The cell is a mesh and a part animation that shows it belongs to a
    // part whose mesh is bound to bones.
    bool isCellBinded(const MoCell* cell) const;

    // ---- The project file ----
    bool writeDocument(MoXmlOutputArchive& archive) override;
    bool readDocument(MoXmlInputArchive& archive) override;
    bool save(MoXmlOutputArchive& archive, unsigned int version) const;
    bool load(MoXmlInputArchive& archive, unsigned int version);
    void makeSerializerCache(SerializerCache& cache) const;
    bool saveToFileIndependently(const UnicodeString& targetPath, const SerializerCache* cache);
    bool loadFromFileIndependently(const UnicodeString& sourcePath, SerializerCache* cache);

    // Reads the project file and every resource it names; resources that
    // fail stay registered as placeholders and are reported in one message.
    bool loadFromFile(const UnicodeString& sourcePath = defaultPathSentinel,
                      const MoDocumentIoOptions& options = defaultIoOptions) override;
    // Writes the modified resources (with the save-all flag) and then the
    // project file. Failed when the project file or any resource failed,
    // reported when each failure was.
    MoSaveResult saveToFile(const UnicodeString& targetPath = defaultPathSentinel,
                            const MoDocumentIoOptions& options = defaultIoOptions, bool markSaved = true) override;
    MoSaveResult saveFile(bool saveAll);
    // Returns the previous value.
    bool setSaveAllModifiedFilesWhenSaveProject(bool on) {
        const bool previous = saveAllModifiedFilesWhenSaveProject_;
        saveAllModifiedFilesWhenSaveProject_ = on;
        return previous;
    }
    bool saveAllModifiedFilesWhenSaveProject() const { return saveAllModifiedFilesWhenSaveProject_; }

    // ---- Single resources ----
    MoCellMapTexture* findOrLoadImage(const UnicodeString& imagePath, bool* created, bool keepOnFailure);
    // Copies the image into the image folder (into *folder when given and not
    // empty, else where the user chooses, which *folder then receives) and
    // returns its registered image; null when cancelled or failed.
    MoCellMapTexture* importImage(const UnicodeString& source, bool* cancelled, bool* created, UnicodeString* folder);
    // New documents behind a save-file dialog (no dialog when *folder names
    // the folder), written at once and registered when save is set. A
    // registered path is refused and one whose file exists is asked about;
    // the user then chooses again. Null when cancelled or not written.
    MoAnimePack* createAnimePack(const UnicodeString& name, UnicodeString* folder, bool cancelable, bool save);
    MoSequencePack* createSequencePack(const UnicodeString& name, UnicodeString* folder, bool cancelable, bool save);
    MoEffectFile* createEffect(const UnicodeString& name, UnicodeString* folder, bool cancelable, bool save);
    // A new cell map for a registered image, proposed in baseFolder (the
    // cell-map folder when null or empty); bound to the image once saved.
    MoCellMap* createCellMap(MoCellMapTexture* image, UnicodeString* folder, bool* cancelled, bool save,
                             const UnicodeString* baseFolder);
    // Whether the path lies in the project's folder or one of its base
    // folders: the only places the editor writes to.
    bool isInProjectFolders(const UnicodeString& filePath) const;
    // Reads one resource file of any kind and registers it.
    MoDocumentBase* loadResourceFile(const UnicodeString& filePath);
    // Writes one registered resource to its file.
    bool saveResource(MoDocumentBase* resource);

    MoAnime* currentAnime_ = nullptr;
    MoPart* currentPart_ = nullptr;
    MoAttributeKind currentAttribute_ = MoAttributeKind::invalid;
    MoCellMap* currentCellMap_ = nullptr;
    MoCell* currentCell_ = nullptr;
    MoEffectFile* currentEffect_ = nullptr;
    bool setupMode_ = false;
    // Collapsed animation-pack and sequence-pack nodes of the source list.
    std::vector<UnicodeString> expandAnimation_;
    MoSequence* currentSequence_ = nullptr;
    MoSequencePack* currentSequencePack_ = nullptr;
    std::vector<UnicodeString> expandSequence_;
    // Absolute folder of the project, with slashes; the base of every
    // relative base-folder setting.
    UnicodeString projectDirectory;
    MoProjectSettings settings_;
    MoAnimationSettings animeSettings_;
    // Copied into each cell map made while the project is current.
    MoTexPackSettings texPackSettings_;
    bool hasPendingSettings_ = false;
    MoProjectSettings pendingSettings_;
    SerializerCache serializerCache_;
    std::map<UnicodeString, MoCellMapTexture*> images_;
    std::map<UnicodeString, MoCellMap*> cellmaps_;
    std::map<UnicodeString, MoAnimePack*> animepacks_;
    std::map<UnicodeString, MoEffectFile*> effects_;
    std::map<UnicodeString, MoSequencePack*> sequencepacks_;

    // Player-support tables, each ended by -1 when shorter than its array.
    std::array<MoPartType, 15> supportedPartTypes;
    std::array<MoBoundsType, 7> supportedBoundsTypes;
    std::array<MoBlendType, 9> supportedAlphaBlendTypes;
    std::array<MoBlendType, 9> supportedColorBlendTypes;
    std::array<MoBlendType, 9> supportedPartsColorTypes;
    std::array<MoAttributeKind, 48> supportedAttributes;
    std::array<MoAttributeKind, 48> inheritableAttributes;
    std::array<MoInterpolationType, 7> supportedInterpolationTypes;
    std::array<MoSortMode, 4> supportedSortModes;

private:
    void init_(const UnicodeString& folder, const UnicodeString& newName);
    bool loadResources();

    bool saveAllModifiedFilesWhenSaveProject_ = false;
};
