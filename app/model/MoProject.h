#pragma once
// The project document: the registries of a project's documents, its
// settings and the current editing context. Its documents resolve relative
// paths against its directory.

#include "app/model/MoAttributeKind.h"
#include "app/model/MoCellMap.h"
#include "app/model/MoProjectSettings.h"
#include "app/model/MoTexPackSettings.h"
#include "app/serialization/MoDocumentBase.h"

#include <array>
#include <map>

class MoAnime;
class MoCellMapTexture;

// Base folders of a project's documents.
enum class MoBaseDirType : int { none = -1, animation, cellMap, image, effect, exportDir, num };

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
    }

    // The absolute folder of documents of the kind.
    UnicodeString getBaseDirectory(MoBaseDirType kind) const;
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

    // Absolute directory of the project.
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
};
