#pragma once
// Helpers of the cell-map tests: a cell-map file made from a few lines of
// content, and a recording message presenter answering every box.

#include "app/foundation/MoRecordingMessagePresenter.h"
#include "app/model/MoCell.h"
#include "app/model/MoCellMap.h"
#include "tests/app/serialization/MoSerializationTestUtil.h"

#include <memory>
#include <string>

// The content elements every readable map needs, around the given cells.
inline std::string moCellMapXml(const std::string& extra, const std::string& cells,
                                const std::string& root = "MotiloomCellMap", const std::string& version = "2.00.00") {
    return "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?>\n<" + root + " version=\"" + version +
           "\">\n<name>m</name><exportPath/><imagePath>m.png</imagePath><pixelSize>100 60</pixelSize>" + extra +
           "<imagePathAtImport/><packInfoFilePath/><texPackSettings/><cells>" + cells + "</cells>\n</" + root + ">\n";
}

inline std::unique_ptr<MoCellMap> moReadCellMap(const MoTestFolder& folder, const std::string& xml,
                                                const std::string& name = "m.moce") {
    moWriteFile(folder.file(name), xml);
    return std::unique_ptr<MoCellMap>(MoCellMap::createFromFile(folder.path(name), MoSerializable(false)));
}

inline MoCell* moAddCell(MoCellMap& map, const UnicodeString& name, MoCell* before = nullptr) {
    auto* cell = new MoCell();
    cell->name = name;
    map.addCell(cell, before);
    return cell;
}
