/*
 * Joins an effect model to the document base: it writes and reads the XML, opens an effect from
 * disk and finds the animation parts that show it. Writing runs from writeDocument through save
 * into the model. Reading runs from readDocument, which checks the registry, root name and
 * version, through load into the model. Errors thrown on that path end in readDocument, which
 * turns them into a false result. createFromFile follows a successful read with a check of the
 * cell maps and cells that emitters name.
 */
#include "app/effects/MoEffectFile.h"

#include "app/effects/MoEffectElementFactory.h"
#include "app/effects/MoEffectModel.h"
#include "app/effects/MoEffectNode.h"
#include "app/foundation/MoAssert.h"
#include "app/foundation/MoLog.h"
#include "app/foundation/MoMessage.h"
#include "app/foundation/MoPath.h"
#include "app/model/MoAnimePack.h"
#include "app/model/MoCellMap.h"
#include "app/model/MoCellMapAutoLoad.h"
#include "app/model/MoModel.h"
#include "app/model/MoPart.h"
#include "app/serialization/MoCurrentProject.h"
#include "app/serialization/MoDocumentOwner.h"
#include "app/serialization/MoEditorVersion.h"
#include "app/undo/MoUndoBuffer.h"

#include <set>

namespace {
// Written as the root element and compared on reading, so changing it makes files already saved
// count as an unknown type.
const UnicodeString kRootName = u"MotiloomEffect";
const UnicodeString kNamespace = u"Effect";

// A part, then each child's whole subtree in child order.
void collectEffectParts(MoPart* part, const UnicodeString& effectName, std::vector<MoPart*>& out) {
    if (part->type == MoPartType::effect && part->refEffectName == effectName) out.push_back(part);
    for (MoTreeNode* child = part->firstChild; child; child = child->next)
        collectEffectParts(static_cast<MoPart*>(child), effectName, out);
}
}   // namespace

const UnicodeString MoEffectFile::defaultExtension = u"moee";
const UnicodeString MoEffectFile::filter = u"Effect files (*.moee)|*.moee";

// The model is made here and load refills it in place, which is why the methods use effectData
// without a null test.
MoEffectFile::MoEffectFile() : effectData(new MoEffectModel) {
    classId = MoClassId::effect;
    undoBuf = new MoUndoBuffer(this, 0);
}

MoEffectFile::~MoEffectFile() {
    delete effectData;
}

UnicodeString MoEffectFile::relativePath() const {
    if (!project) return path;
    UnicodeString absolute = path;
    // A relative path is taken as relative to the project's effect directory and made absolute
    // first. Without a project there is nothing to resolve against, and the stored path is
    // returned as it is.
    if (!MoPath::isAbsolute(absolute))
        absolute = MoPath::makeAbsolute(project->getBaseDirectory(MoBaseDirType::effect), absolute);
    return project->makeRelativePath(absolute, UnicodeString());
}

bool MoEffectFile::writeDocument(MoXmlOutputArchive& archive) {
    const MoFileVersionDesc& desc = MoGetFileVersionDesc(MoGetEditorVersionToSave());
    if (!archive.createRootElement(kRootName, kNamespace, desc.effectVersion.string(MoVersionNumber::ThreePart),
                                   UnicodeString(MoGetBuildEditionName())))
        return false;
    return save(archive, 0);
}

bool MoEffectFile::readDocument(MoXmlInputArchive& archive) {
    // Without the element prototypes every emitter would read as an empty
    // element list and be saved back so: refuse instead.
    if (!MoEffectEmitterElementFactory::myInst) {
        assertFailed(u"must exist->%s", {u"effect element registry", UnicodeString()});
        writeLog(MoLogLevel::error, u"Effect not read without its element registry: %s", {path});
        return false;
    }
    try {
        UnicodeString root, versionText;
        if (!archive.readRootElement(&root, nullptr, &versionText, nullptr) || root != kRootName)
            throw static_cast<int>(MoMessageId::ErrorFileUnknownType);
        const MoVersionNumber newest = MoGetFileVersionDesc(MoEditorVersionId(static_cast<int>(MoEditorVersionId::num) - 1)).effectVersion;
        bool cancelled = false;
        // Only a failed check together with cancelled stops the read; a failed check without a
        // cancel goes on to load.
        if (!checkFileVersion(MoVersionNumber(versionText, MoVersionNumber::ThreePart), newest, &cancelled) &&
            cancelled)
            return false;
        return load(archive, 0);
    } catch (int messageId) {
        // An int is a message id, thrown above or by the model's load, and is shown with the path.
        // Other exceptions give false with no message from here.
        showMessage(static_cast<MoMessageId>(messageId), {MoPath::toMessagePath(path)});
    } catch (...) {
    }
    return false;
}

bool MoEffectFile::save(MoXmlOutputArchive& archive, unsigned int version) {
    MoDocumentBase::save(archive, version);
    MoXmlRef<MoXmlNodeIntf> previous = archive.enterElement(u"effectData");
    effectData->save(archive, version);
    archive.popNode(previous);
    return true;
}

bool MoEffectFile::load(MoXmlInputArchive& archive, unsigned int version) {
    MoDocumentBase::load(archive, version);
    MoXmlRef<MoXmlNodeIntf> previous = archive.enterElement(u"effectData");
    // A document without this element still loads: the model keeps its present content and the
    // result is true.
    if (!previous) return true;
    effectData->load(archive, version);
    archive.popNode(previous);
    return true;
}

MoEffectFile* MoEffectFile::createFromFile(const UnicodeString& path, const MoDocumentIoOptions& options,
                                           MoDocumentOwner* owner) {
    auto* document = new MoEffectFile;
    // Set before the read because readDocument puts the path into its log entry and message.
    document->path = path;
    document->project = owner;
    if (!document->loadFromFile(path, options)) {
        // The panels and commands treat an unreadable effect as a missing one.
        if (!document->fileMissing) {
            document->fileMissing = true;
            document->modified = false;
        }
        // Set for a missing file as well as an unreadable one. The caller gets a document in
        // either case and has to test this flag, not for null.
        document->loadFailed = true;
        return document;
    }
    MoEffectModel* model = document->effectData;
    // A file without effectData never reaches the model's load, which would fill the list, so it
    // is rebuilt before the loop.
    model->updateNodeList();
    UnicodeString problems;
    std::set<UnicodeString> askedMaps;
    for (MoEffectNode* node : model->getNodeList()) {
        if (node->GetType() != u"Emitter") continue;
        const MoEffectBehavior* behavior = node->getBehavior();
        MoDocumentOwner* project = document->project ? document->project : MoCurrentProject();
        if (behavior->CellMapName.IsEmpty() || !project) continue;
        const MoCellMap* cellMap = project->findCellMap(behavior->CellMapName);
        // insert comes first so that each map name is asked about at most once, however many
        // emitters use it. Emitters whose map stays missing are still reported one by one.
        if (askedMaps.insert(behavior->CellMapName).second && !cellMap &&
            MoQueryCellMapAutoLoad(behavior->CellMapName)) {
            writeLog(MoLogLevel::warning, u"CellMap is not found so try to load it: %s in Effect %s",
                     {behavior->CellMapName, path});
            cellMap = project->loadMissingCellMap(behavior->CellMapName);
        }
        if (!cellMap || !cellMap->findCellByName(behavior->CellName))
            problems += u" File: " + path + u" Emitter: " + node->name + u" CellMap: " + behavior->CellMapName +
                        u" Cell:" + behavior->CellName;
    }
    if (!problems.IsEmpty()) MoLogId_(MoLogLevel::error, u"EffectFileRefCellMapFileDoesNotExist", {problems});
    return document;
}

int MoEffectFile::getPartReferences(const MoAnimePack* pack, std::vector<MoPart*>& out) const {
    if (!project) {
        assertFailed(u"must exist->%s", {u"project", UnicodeString()});
        return static_cast<int>(out.size());
    }
    if (pack && pack->model && pack->model->getRootPart()) collectEffectParts(pack->model->getRootPart(), name, out);
    // Counts what out held on entry too: 2 entries before and 3 matches give 5.
    return static_cast<int>(out.size());
}

int MoEffectFile::getAnimePackReferences(std::vector<MoAnimePack*>& out) const {
    if (!project) {
        assertFailed(u"must exist->%s", {u"project", UnicodeString()});
        return static_cast<int>(out.size());
    }
    std::vector<MoAnimePack*> packs;
    project->getAnimePacks(packs);
    for (MoAnimePack* pack : packs) {
        // A fresh vector for each pack, because the result is the vector's total size. With a
        // shared one, a first pack with 2 parts would make the packs after it count as users as
        // well.
        std::vector<MoPart*> parts;
        if (getPartReferences(pack, parts) > 0) out.push_back(pack);
    }
    return static_cast<int>(out.size());
}
