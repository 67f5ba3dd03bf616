#pragma once
// A cell-map document: an image divided into named cells. The map owns the
// cells in it; a cell taken out with removeCell belongs to whoever took it.
// The registry orders names by their UTF-16 code units.

#include "app/foundation/MoEnums.h"
#include "app/model/MoIntPoint.h"
#include "app/model/MoSerializable.h"
#include "app/model/MoTexPackSettings.h"
#include "app/serialization/MoDocumentBase.h"

#include <functional>
#include <map>
#include <memory>
#include <vector>

class MoAnime;
class MoCell;
class MoCellMapTexture;
class MoEffectFile;
class MoDocumentOwner;
class MoUndoCommand;
class MoVector3;

class MoCellMap : public MoDocumentBase {
public:
    using ReaderHook = std::function<bool(MoXmlInputArchive&, unsigned int, bool*)>;
    // Told the old and the new image size; may be empty.
    using SizeChangeHandler = std::function<void(const MoIntPoint&, const MoIntPoint&)>;
    // Requests that the edit facade installs: a queued resize of a map
    // (asked and applied later), and of the animations that use a map.
    using ResizeCellMapRequest = std::function<void(const MoIntPoint&, const MoIntPoint&, MoCellMap*)>;
    using ResizeAnimationsRequest = std::function<void(const std::vector<MoAnime*>&, const MoVector3&, MoCellMap*)>;

    // Takes the packing settings of the controller's current project.
    MoCellMap();
    ~MoCellMap() override;

    UnicodeString ToString() const override { return UnicodeString(); }
    void onDirtyChanged(bool) override {}
    UnicodeString relativePath() const override;
    UnicodeString fileExtension() const override { return defaultExtension(); }
    UnicodeString fileFilter() const override { return defaultFileFilter(); }
    // The document read, then UV coordinates and the image of the current
    // project; records whether the file could be read (loadFailed).
    bool loadFromFile(const UnicodeString& sourcePath = defaultPathSentinel,
                      const MoDocumentIoOptions& options = defaultIoOptions) override;
    // Re-reads the file and merges it: kept cells keep their identity, new
    // ones are appended, missing ones are detached (kept in detachedCells).
    bool reload(const MoDocumentIoOptions* options) override;
    bool writeDocument(MoXmlOutputArchive& archive) override;
    bool readDocument(MoXmlInputArchive& archive) override;
    bool save(MoXmlOutputArchive& archive, unsigned int version) const;
    bool load(MoXmlInputArchive& archive, unsigned int version);

    static UnicodeString defaultExtension();
    static UnicodeString defaultFileFilter();
    // Never null: a map that could not be read carries loadFailed.
    // The owner, when given, is the project the map is read for: its image
    // is looked up and registered there (else in the current project).
    static MoCellMap* createFromFile(const UnicodeString& path, const MoSerializable& context,
                                     const ReaderHook& readerHook = {}, MoDocumentOwner* owner = nullptr);
    // Writes the document for the current editor version to save; the map's
    // path, modified flag and undo buffer stay as they were.
    bool saveToFileIndependently(const UnicodeString& targetPath);
    // The document read alone: no UV, no image, no modified-on-load.
    bool loadFromFileIndependently(const UnicodeString& sourcePath);

    MoCell* findCellByName(const UnicodeString& cellName) const;
    MoCell* nextCell(const MoCell* cell) const;
    MoCell* prevCell(const MoCell* cell) const;
    // At most 32 characters; a free name comes back unchanged.
    UnicodeString makeUniqueCellName(const UnicodeString& wanted) const;
    // Registers the cell before the given one (at the end without it); a
    // name that is taken is logged and the cell stays the caller's.
    void addCell(MoCell* cell, MoCell* before);
    // Unlinks the cell and marks it removed; it is not deleted.
    void removeCell(MoCell* cell);
    // False, with a free name in suggestion, when any cell has the name.
    bool renameCell(MoCell* cell, const UnicodeString& newName, UnicodeString* suggestion);

    bool isPacked() const { return packed; }
    const MoIntPoint& getImgSize() const { return pixelSize; }
    // The map's own modes when it overrides them, else the project's.
    MoTexWrapMode getWrapMode() const;
    MoTexFilterMode getFilterMode() const;
    std::int32_t getReferencingAnimes(std::vector<MoAnime*>* out) const;
    // The effect files of the owning project whose emitters draw from this
    // map (by file name), sorted and each once; the count. Entries already in
    // out take part; out may be null.
    std::int32_t getEffectReferences(std::vector<MoEffectFile*>* out) const;
    // Asks before cells of a packed map are edited; Yes unpacks the map.
    static bool validateEditable(MoCellMap* cellMap);

    // Binds the image (may be null) and counts the map in its use count; a
    // size that differs from pixelSize goes to the handler or is queued.
    void setTexture(MoCellMapTexture* newTexture, const SizeChangeHandler& handler, bool notify);
    // The project's image of imagePath, loaded and registered when new.
    bool loadImage(MoDocumentOwner* owner);
    // pixelSize becomes newSize; with scaleGeometry the cells follow. A zero
    // old side leaves that axis unscaled.
    void scaleCells(const MoIntPoint& oldSize, const MoIntPoint& newSize, bool scaleGeometry);
    static int queryImageSizeModified(MoCellMap* cellMap, const MoIntPoint& oldSize, const MoIntPoint& newSize);
    // Yes scales the cells and queues the animations' resize, No adopts the
    // size, cancel keeps the old one (accepted false).
    void onImageSizeChanged(const MoIntPoint& oldSize, const MoIntPoint& newSize, bool* accepted);
    void checkImageSize(const SizeChangeHandler& handler);

    // Undo commands of the map's cells, order and image.
    using CellOrder = std::function<bool(const MoCell*, const MoCell*)>;
    // A copy of source (or a blank cell) under a free name; added receives it.
    static MoUndoCommand* createAddCellUndo(MoCellMap* map, const MoCell* source, MoCell* before, MoCell** added);
    static MoUndoCommand* createDeleteCellUndo(MoCellMap* map, MoCell* cell);
    static MoUndoCommand* createMoveCellUndo(MoCellMap* map, MoCell* cell, MoCell* before);
    // A stable sort of the list order.
    static MoUndoCommand* createSortCellsUndo(MoCellMap* map, CellOrder order);
    // The map must have an image; scale makes the cells follow a new size.
    static MoUndoCommand* createChangeImageUndo(MoCellMap* map, MoCellMapTexture* image, bool scale);

    static ResizeCellMapRequest requestResizeCellMaps;
    static ResizeAnimationsRequest requestResizeAnimations;

    // Relative to the project's image folder.
    UnicodeString imagePath;
    MoIntPoint pixelSize{0, 0};
    bool overrideTexSettings = false;
    MoTexWrapMode wrapMode = MoTexWrapMode::clamp;
    MoTexFilterMode filterMode = MoTexFilterMode::linear;
    UnicodeString generator;
    bool packed = false;
    UnicodeString imagePathAtImport;
    UnicodeString packInfoFilePath;
    MoTexPackSettings texPackSettings;
    std::map<UnicodeString, MoCell*> cells;
    std::vector<MoCell*> cellList;
    MoCellMapTexture* texture = nullptr;   // not owned
    bool overrideTexSettingsLoaded = false;
    bool skipImageLoad = false;
    // Cells a reload took out: alive for the weak handles and commands
    // that may still name them, freed with the map.
    std::vector<std::unique_ptr<MoCell>> detachedCells;

private:
    bool loadCells(MoXmlInputArchive& archive);
};
