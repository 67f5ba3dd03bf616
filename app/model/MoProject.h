#pragma once
// The project document: the registries of a project's documents, its
// settings and the current editing context. Its documents resolve relative
// paths against its directory.

#include "app/model/MoAttributeKind.h"
#include "app/model/MoBaseDirType.h"
#include "app/model/MoCellMap.h"
#include "app/model/MoProjectSettings.h"
#include "app/model/MoTexPackSettings.h"
#include "app/serialization/MoDocumentBase.h"

#include <array>
#include <map>
#include <vector>

class MoAnime;
class MoCellMapTexture;

class MoProject : public MoDocumentBase {
public:
    MoProject() {
        classId = MoClassId::project;
        supportedAttributes.fill(MoAttributeKind::invalid);
        for (int k = 0; k < static_cast<int>(MoAttributeKind::num); ++k)
            supportedAttributes[k] = static_cast<MoAttributeKind>(k);
    }
    ~MoProject() override {
        for (auto& [cellMapPath, cellMap] : cellmaps_) delete cellMap;
        deleteImages();
        for (MoDocumentBase* resource : resources_) delete resource;
    }

    // Moves the project to the folder (separators made slashes) and the file
    // name (without extension); touches no file.
    void changeDirAndName(const UnicodeString& folder, const UnicodeString& newName);
    // The base-folder setting of the kind as stored: relative, absolute or
    // empty (the project folder). Bad kinds are reported and give "".
    UnicodeString baseDirectorySetting(MoBaseDirType kind) const;
    // The absolute folder of documents of the kind.
    UnicodeString getBaseDirectory(MoBaseDirType kind) const;
    // The path relative to the folder the base-folder setting names (the
    // project folder when empty): the form under which resources register.
    UnicodeString makeRelativePath(const UnicodeString& filePath, const UnicodeString& baseSetting) const;
    UnicodeString makeRelativePath(const UnicodeString& filePath, MoBaseDirType kind) const;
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

    // The registered cell map of the path, or null.
    MoCellMap* findCellMap(const UnicodeString& cellMapPath) const;
    // Registers (and owns) the map under its path.
    void addCellMap(MoCellMap* cellMap);
    // The registered image of the path, or null.
    MoCellMapTexture* findImage(const UnicodeString& imagePath) const;
    // Registers (and owns) the image under its path.
    void addImage(MoCellMapTexture* image);
    // Unregisters and deletes the image.
    void removeImage(MoCellMapTexture* image);
    bool supportsAttribute(MoAttributeKind kind) const;
    void deleteImages();
    // Registers (and owns) a resource document of a registered kind
    // (animation pack, cell map, image, effect, sequence pack); another
    // kind is reported and not registered.
    void addResource(MoDocumentBase* resource);
    // Appends every registered resource document (not the project itself).
    void getResources(std::vector<MoDocumentBase*>& out) const;
    // Whether saving the project document also saves the modified resources.
    void setSaveAllModifiedFilesWhenSaveProject(bool on) { saveAllModifiedFilesWhenSaveProject_ = on; }
    bool saveAllModifiedFilesWhenSaveProject() const { return saveAllModifiedFilesWhenSaveProject_; }

    // Absolute folder of the project, with slashes; the base of every
    // relative base-folder setting.
    UnicodeString projectDirectory;
    MoProjectSettings settings_;
    // Copied into each cell map made while the project is current.
    MoTexPackSettings texPackSettings_;
    MoAnime* currentAnime_ = nullptr;
    MoAttributeKind currentAttribute_ = MoAttributeKind::invalid;
    bool setupMode_ = false;
    std::map<UnicodeString, MoCellMap*> cellmaps_;
    std::map<UnicodeString, MoCellMapTexture*> images_;
    // Kinds the targeted player supports, ended by -1 when shorter.
    std::array<MoAttributeKind, 48> supportedAttributes;

private:
    std::vector<MoDocumentBase*> resources_;   // kinds other than cell maps
    bool saveAllModifiedFilesWhenSaveProject_ = true;
};
