#pragma once
// An animation-pack document: its animations by name and the cell maps its
// CELL keys refer to by index.

#include "app/serialization/MoDocumentBase.h"
#include "app/serialization/MoVersionNumber.h"

#include <cstdint>
#include <map>
#include <vector>

class MoAnime;
class MoCellMap;
class MoModel;

class MoAnimePack : public MoDocumentBase {
public:
    MoAnimePack();
    ~MoAnimePack() override;

    // The first animation in name order that is the setup animation, or null.
    MoAnime* getSetupAnimation() const;
    // The index of the map in the pack being written, -1 when it has none or
    // no pack is being written.
    static std::int32_t getCellMapIndex(const MoCellMap* cellMap);

    MoModel* model = nullptr;   // owned; made with the pack
    std::vector<UnicodeString> cellmapNames_;
    std::map<UnicodeString, MoAnime*> animes_;   // owned
    std::map<const MoCellMap*, std::int32_t> cellMapIndexes_;
    // One entry per name of cellmapNames_ when read; null where a map is missing.
    std::vector<MoCellMap*> cellMaps_;

    // The pack being written or read.
    static MoAnimePack* currentSerializing;
    // The version of the pack document being read.
    static MoVersionNumber loadingFileVersion;
};
