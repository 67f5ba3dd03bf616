// The cell-map document file ("moce"): its content, the envelope, the
// factory and the saves and loads outside a project.
#include "app/foundation/MoLog.h"
#include "app/foundation/MoMessage.h"
#include "app/foundation/MoPath.h"
#include "app/model/MoCell.h"
#include "app/model/MoCellMap.h"
#include "app/serialization/MoEditorVersion.h"
#include "app/serialization/MoValueTextForms.h"

#include <memory>

namespace {

const UnicodeString kCellMapNamespace(u"http://xml.motiloom.org/Motiloom/XML/CellMap");

// Switches the archive's missing-node report off for a stretch of reads.
class SilentReads {
public:
    // Remembers the previous setting instead of assuming true, so scopes can nest and an early
    // exit still restores it. The archive must outlive this object.
    explicit SilentReads(MoXmlInputArchive& archive) : archive_(archive), previous_(archive.logMissingValues) {
        archive.logMissingValues = false;
    }
    ~SilentReads() { archive_.logMissingValues = previous_; }

private:
    MoXmlInputArchive& archive_;
    bool previous_;
};

} // namespace

bool MoCellMap::save(MoXmlOutputArchive& archive, unsigned int version) const {
    MoDocumentBase::save(archive, version);
    archive.save(makeXmlNameValue(u"generator", generator));
    archive.save(makeXmlNameValue(u"packed", packed));
    archive.save(makeXmlNameValue(u"imagePath", imagePath));
    archive.save(makeXmlNameValue(u"pixelSize", pixelSize));
    archive.save(makeXmlNameValue(u"overrideTexSettings", overrideTexSettings));
    // The modes are stored by name, so the file does not depend on the numeric values of the
    // enums.
    UnicodeString wrapName = enumToName(wrapMode);
    UnicodeString filterName = enumToName(filterMode);
    archive.save(makeXmlNameValue(u"wrapMode", wrapName));
    archive.save(makeXmlNameValue(u"filterMode", filterName));
    archive.save(makeXmlNameValue(u"imagePathAtImport", imagePathAtImport));
    archive.save(makeXmlNameValue(u"packInfoFilePath", packInfoFilePath));
    archive.save(makeXmlNameValue(u"texPackSettings", texPackSettings));
    const MoXmlRef<MoXmlNodeIntf> root = archive.enterElement(u"cells");
    // Written in list order rather than registry order; loadCells appends in file order, so the
    // arrangement survives a round trip.
    for (const MoCell* cell : cellList) {
        const MoXmlRef<MoXmlNodeIntf> cells = archive.enterElement(u"cell");
        cell->save(archive, version);
        archive.popNode(cells);
    }
    archive.popNode(root);
    return true;
}

// A missing cells element is a failure, but an unreadable cell is only logged and skipped: the
// remaining ones are still read, and the result is false at the end.
bool MoCellMap::loadCells(MoXmlInputArchive& archive) {
    const MoXmlRef<MoXmlNodeIntf> root = archive.enterElement(u"cells");
    if (!root) return false;
    bool ok = true;
    for (std::int32_t i = 0;; ++i) {
        const MoXmlRef<MoXmlNodeIntf> parent = archive.enterElement(i);
        if (!parent) break;
        auto cell = std::make_unique<MoCell>();
        const bool read = cell->load(archive, 0);
        // The archive leaves the cell element before the result is looked at; otherwise the
        // continue below would leave it one level too deep for the next index.
        archive.popNode(parent);
        if (!read) {
            writeLog(MoLogLevel::error, u"Failed to read cell: count:%d", {i});
            ok = false;
            continue;
        }
        MoCell* candidate = cell.get();
        // With two cells named "a" the first stays and the second is logged and dropped. The
        // result is not changed by this, so a duplicate name does not fail the document.
        addCell(candidate, nullptr);
        // A refused duplicate stays ours and is freed here.
        if (candidate->cellMap == this) cell.release();
    }
    archive.popNode(root);
    return ok;
}

// Values read silently are optional, and imagePathAtImport does not affect the result either. The
// others are joined with &=, which evaluates its right side even after a failure, so one missing
// value does not stop the later ones from being read.
bool MoCellMap::load(MoXmlInputArchive& archive, unsigned int version) {
    MoDocumentBase::load(archive, version);
    bool ok = true;
    {
        SilentReads silent(archive);
        archive.load(makeXmlNameValue(u"generator", generator));
        archive.load(makeXmlNameValue(u"packed", packed));
    }
    ok &= archive.load(makeXmlNameValue(u"imagePath", imagePath));
    ok &= (archive & makeXmlNameValue(u"pixelSize", pixelSize));
    {
        SilentReads silent(archive);
        // Records whether the element was present, not its value; reload takes over the texture
        // modes only when it was.
        overrideTexSettingsLoaded = archive.load(makeXmlNameValue(u"overrideTexSettings", overrideTexSettings));
        UnicodeString wrapName;
        // Without a stored name wrapMode keeps the value it had.
        if (archive.load(makeXmlNameValue(u"wrapMode", wrapName))) nameToEnum(&wrapMode, wrapName);
        serializeEnumByNameOrDefault(archive, u"filterMode", &filterMode, false, MoTexFilterMode::linear);
    }
    archive.load(makeXmlNameValue(u"imagePathAtImport", imagePathAtImport));
    ok &= archive.load(makeXmlNameValue(u"packInfoFilePath", packInfoFilePath));
    ok &= (archive & makeXmlNameValue(u"texPackSettings", texPackSettings));
    ok &= loadCells(archive);
    if (!ok) writeLog(MoLogLevel::error, u"Failed to read cell structure in cell map: %s", {path});
    return ok;
}

bool MoCellMap::writeDocument(MoXmlOutputArchive& archive) {
    const MoFileVersionDesc& versions = MoGetFileVersionDesc(MoGetEditorVersionToSave());
    // The root has to exist before save adds its children, and readDocument accepts only this root
    // name.
    archive.createRootElement(u"MotiloomCellMap", kCellMapNamespace,
                              versions.cellMapVersion.string(MoVersionNumber::ThreePart),
                              UnicodeString(MoGetBuildEditionName()));
    return save(archive, 0);
}

// Checks the root name, then the version, then reads the content. A wrong type, a cancelled
// version check and an exception all end as false, so the caller needs no handler of its own.
// Cells added before a failure stay in the map.
bool MoCellMap::readDocument(MoXmlInputArchive& archive) {
    try {
        UnicodeString rootName;
        UnicodeString versionText;
        if (!archive.readRootElement(&rootName, nullptr, &versionText, nullptr) || rootName != u"MotiloomCellMap") {
            showMessage(MoMessageId::ErrorFileUnknownType, {MoPath::toMessagePath(path)});
            return false;
        }
        const MoVersionNumber fileVersion(versionText, MoVersionNumber::ThreePart);
        bool cancelled = false;
        checkFileVersion(fileVersion, MoGetFileVersionDesc(MoEditorVersionId::v6_5).cellMapVersion, &cancelled);
        if (cancelled) return false;
        return load(archive, 0);
    } catch (...) {
        return false;
    }
}

MoCellMap* MoCellMap::createFromFile(const UnicodeString& filePath, const MoSerializable& context,
                                     const ReaderHook&, MoDocumentOwner* owner) {
    auto* cellMap = new MoCellMap();
    cellMap->path = filePath;
    // Must be set before the load, which looks for the image in this project and turns to the
    // current one only when it is null.
    cellMap->project = owner;
    if (!cellMap->loadFromFile(cellMap->path, context)) {
        // A failed read still yields an object, so callers must test loadFailed instead of the
        // pointer; clearing the dirty flag keeps the failed map from counting as modified.
        cellMap->loadFailed = true;
        cellMap->setDirty(false);
    }
    return cellMap;
}

bool MoCellMap::saveToFileIndependently(const UnicodeString& targetPath) {
    return MoDocumentBase::saveToFile(targetPath, MoSerializable(false), false);
}

bool MoCellMap::loadFromFileIndependently(const UnicodeString& sourcePath) {
    path = sourcePath;
    // The qualified call bypasses this class's own loadFromFile, which is where the coordinates,
    // the image and loadFailed are handled. The path has already been replaced, even if the read
    // fails.
    return MoDocumentBase::loadFromFile(path, MoSerializable(false));
}
