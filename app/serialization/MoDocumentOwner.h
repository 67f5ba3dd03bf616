#pragma once
// What a document asks of the project that owns it: the folders its paths
// are relative to, the project's settings, the images and cell maps it
// shares with other documents, and the project as a document of its own.
// The project implements it; a document's owner is handed down by whoever
// creates or loads the document (MoDocumentBase::project).

#include "app/foundation/MoAttributeKind.h"
#include "app/foundation/MoEnums.h"
#include "platform/rtl/UnicodeString.h"

#include <vector>

class MoAnimationSettings;
class MoAnimePack;
class MoCellMap;
class MoCellMapTexture;
class MoDocumentBase;
class MoEffectFile;
class MoProjectSettings;
class MoTexPackSettings;
class MoUndoCommand;

class MoDocumentOwner {
public:
    // The project folder, with slashes: the base of relative base folders.
    virtual UnicodeString ownerDirectory() const = 0;
    // The absolute folder of documents of the kind.
    virtual UnicodeString getBaseDirectory(MoBaseDirType kind) const = 0;
    // The path relative to the folder the base-folder setting names (the
    // project folder when empty).
    virtual UnicodeString makeRelativePath(const UnicodeString& filePath, const UnicodeString& baseSetting) const = 0;
    // The absolute path of a resource registered under the relative path.
    virtual UnicodeString resolveResourcePath(const UnicodeString& registeredPath, MoBaseDirType kind) const = 0;
    virtual const MoProjectSettings& projectSettings() const = 0;
    // What new animations and cell maps of the project start with.
    virtual const MoAnimationSettings& animationSettings() const = 0;
    virtual const MoTexPackSettings& texPackSettings() const = 0;
    virtual bool supportsAttribute(MoAttributeKind kind) const = 0;

    // The registered image of the path, or null.
    virtual MoCellMapTexture* findImage(const UnicodeString& imagePath) const = 0;
    // Registers the image; neither marks the project modified nor counts a
    // use of the image.
    virtual void addImage(MoCellMapTexture* image) = 0;
    // Unregisters and deletes the image.
    virtual void removeImage(MoCellMapTexture* image) = 0;
    // The registered cell maps and animation packs, in registry order.
    virtual void getCellMaps(std::vector<MoCellMap*>& out) const = 0;
    virtual void getAnimePacks(std::vector<MoAnimePack*>& out) const = 0;
    virtual MoCellMap* findCellMap(const UnicodeString& cellMapPath) const = 0;
    // Opens the named cell map from the project's cell-map folder and
    // registers it; null when it cannot be read.
    virtual MoCellMap* loadMissingCellMap(const UnicodeString& cellMapName) = 0;
    // Appends each effect file with an emitter that draws from the cell map
    // of the file name, once per emitter.
    virtual void getEffectsDrawingFrom(const UnicodeString& cellMapFile, std::vector<MoEffectFile*>& out) const = 0;
    // Appends the undo steps that rename a cell in every emitter drawing it
    // from the cell map of the name (without extension), each followed by
    // one marking its effect file modified; the renaming is done at once.
    // The caller owns the steps.
    virtual void renameCellInEmitters(const UnicodeString& cellMapName, const UnicodeString& oldName,
                                      const UnicodeString& newName, std::vector<MoUndoCommand*>& steps) = 0;
    // Appends the cell maps, animation packs, effects and sequence packs.
    virtual void getResources(std::vector<MoDocumentBase*>& out) const = 0;

    // The project file's document: its path and its modified state.
    virtual MoDocumentBase& ownerDocument() = 0;
    virtual const MoDocumentBase& ownerDocument() const = 0;

protected:
    ~MoDocumentOwner() = default;
};
