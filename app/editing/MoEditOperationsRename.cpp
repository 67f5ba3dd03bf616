// Renaming what the user sees by name: parts, animations and cells through
// their undoable rename commands; documents by writing them under the new
// file name (not undoable).
#include "app/editing/MoEditOperations.h"

#include "app/editing/MoController.h"
#include "app/editing/MoProjectFileSupport.h"
#include "app/editing/MoRenamedDocumentReferences.h"
#include "app/effects/MoEffectFile.h"
#include "app/effects/MoEffectModel.h"
#include "app/effects/MoEffectNode.h"
#include "app/foundation/MoFile.h"
#include "app/foundation/MoMessage.h"
#include "app/foundation/MoPath.h"
#include "app/foundation/MoStringUtil.h"
#include "app/foundation/MoUnicode.h"
#include "app/globalundo/MoGlobalUndoBuffer.h"
#include "app/model/MoAnime.h"
#include "app/model/MoAnimePack.h"
#include "app/model/MoCellMap.h"
#include "app/model/MoPart.h"
#include "app/project/MoProject.h"
#include "app/undo/MoUndoCommand.h"

#include <filesystem>
#include <set>

namespace {

void markModified(MoProjectItem* item) {
    if (MoUndoBuffer* buffer = item->undoBuffer())
        buffer->markModified();
    else
        item->setDirty(true);
}

// Whether both paths exist and name one file (on a file system that ignores
// letter case, two spellings of one name do).
bool sameFile(const UnicodeString& a, const UnicodeString& b) {
    std::error_code error;
    return std::filesystem::equivalent(toUtf8String(a), toUtf8String(b), error) && !error;
}

// A control character would make the document that stores the name
// unreadable, so no name may hold one.
bool hasControlCharacter(const UnicodeString& name) {
    for (char16_t c : name.str())
        if (c < 0x20 || c == 0x7F) return true;
    return false;
}

bool refuseObjectName(const UnicodeString& newName) {
    if (ObjectNameChack(newName) && !hasControlCharacter(newName)) return false;
    MoShowMessageDirect_(u"Message_WarningRenameObjectName", MoMsgDlgType::Warning, MoMsgDlgBtn::OK, MoMsgDlgBtn::OK,
                         {gMoNoArgsId});
    return true;
}

// What a document rename changed beyond the document itself.
struct DocumentRename {
    bool changed = false;
    std::vector<MoAnime*> packAnimes;
};

void renameEffectReferences(MoEffectFile& effect, const UnicodeString& oldName, const UnicodeString& newName,
                            DocumentRename& result) {
    std::vector<MoAnimePack*> packs;
    std::vector<MoPart*> parts;
    // The users are found by the name they still hold.
    effect.name = oldName;
    effect.getAnimePackReferences(packs);
    MoEditOperations::EnumerateEffectPartsReferTo(parts, &effect);
    effect.name = newName;
    if (packs.empty()) return;
    for (MoPart* part : parts) part->refEffectName = newName;
    for (MoAnimePack* pack : packs) markModified(pack);
    gController.ClearUndo();
    result.changed = true;
}

void renameCellMapReferences(MoProject& project, MoCellMap& cellMap, const UnicodeString& oldName,
                             const UnicodeString& newName, DocumentRename& result) {
    std::vector<MoAnime*> animes;
    if (cellMap.getReferencingAnimes(&animes) > 0) {
        std::set<MoAnimePack*> packs;
        for (MoAnime* anime : animes)
            if (anime->animePack) packs.insert(anime->animePack);
        for (MoAnimePack* pack : packs) markModified(pack);
        gController.ClearUndo();
        result.changed = true;
    }
    for (const auto& [effectPath, effect] : project.effects_) {
        MoEffectModel* model = effect ? effect->effectData : nullptr;
        if (!model) continue;
        model->updateNodeList();
        for (MoEffectNode* node : model->getNodeList()) {
            MoEffectBehavior* behavior = node->GetType() == u"Emitter" ? node->getBehavior() : nullptr;
            if (!behavior || MoPath::getFilenameWithoutExtension(behavior->CellMapName) != oldName) continue;
            behavior->CellMapName = newName + u"." + MoCellMap::defaultExtension();
            markModified(effect);
            gController.ClearUndo();
            result.changed = true;
        }
    }
}

// Writes the document under the new name and lets the old file go. On any
// failure the document keeps its name, its file and its registration, and
// no file written here is left behind.
bool renameDocument(MoProject& project, MoDocumentBase& document, const UnicodeString& newName,
                    DocumentRename& result) {
    if (MoPath::containsInvalidFileNameChars(newName) || hasControlCharacter(newName)) {
        showMessage(MoMessageId::ErrorFileNameInvalid, {newName});
        return false;
    }
    const UnicodeString oldPath = document.absolutePath();
    const UnicodeString newPath = MoPath::combine(MoPath::getDirectory(oldPath),
                                                  newName + u"." + MoPath::getExtension(document.path, false));
    // Writing and then deleting the same path would lose the file.
    if (newPath == oldPath) return true;
    const bool caseOnly = newPath.LowerCase() == oldPath.LowerCase();
    // Where letter case counts, another spelling is another file: one that
    // exists is refused like any taken name, never written over.
    const bool newIsOldFile = caseOnly && sameFile(oldPath, newPath);
    if (!newIsOldFile) {
        if (MoFile::exists(newPath, true)) {
            showMessage(MoMessageId::WarningSameNameFileExists, {MoPath::toMessagePath(newPath)});
            return false;
        }
        const MoDocumentBase* registered = project.findResource(newPath);
        if (registered && registered != &document) {
            showMessage(MoMessageId::ErrorProjectFileAlreadyRegisterd, {newPath});
            return false;
        }
    }

    const UnicodeString oldName = document.name;
    // Only the new file goes on failure, never the old one it may be.
    const auto takeBack = [&] {
        document.name = oldName;
        if (!newIsOldFile && !sameFile(oldPath, newPath)) MoFile::del(newPath);
    };
    document.name = newName;
    // Marked saved only once the old file is gone: until then the document
    // on disk under its registered name is the old file.
    if (!document.saveToFile(newPath, MoDocumentBase::defaultIoOptions, false)) {   // the save told the user
        takeBack();
        return false;
    }
    if (newIsOldFile) {
        // The save wrote into the old file; only the letters change.
        if (!MoFile::rename(oldPath, newPath)) {
            document.name = oldName;
            showMessage(MoMessageId::ErrorFileDeleteFailed, {MoPath::toMessagePath(newPath)});
            return false;
        }
    } else if (!MoFile::del(oldPath)) {
        takeBack();
        showMessage(MoMessageId::ErrorFileDeleteFailed, {MoPath::toMessagePath(oldPath)});
        return false;
    }
    document.setDirty(false);
    if (MoUndoBuffer* buffer = document.undoBuffer()) buffer->markSaved();
    gController.ClearUndo();

    if (auto* effect = dynamic_cast<MoEffectFile*>(&document))
        renameEffectReferences(*effect, oldName, newName, result);
    else if (auto* cellMap = dynamic_cast<MoCellMap*>(&document))
        renameCellMapReferences(project, *cellMap, oldName, newName, result);
    else if (auto* pack = dynamic_cast<MoAnimePack*>(&document))
        for (const auto& [animeName, anime] : pack->animes_) result.packAnimes.push_back(anime);

    const UnicodeString oldRelativePath = document.path;
    project.removeResource(&document, false, false);
    document.path = MoPath::replaceBaseName(document.path, newName);
    project.addResource(&document);
    MoWriteRenamedReferences(project, document, oldRelativePath, oldName);
    MoUndoCommand::requestUpdateProjectItem(&document);
    return true;
}

} // namespace

bool MoEditOperations::renameItem(MoProjectItem* item, const UnicodeString& newName, UnicodeString* nameOut) {
    if (newName.IsEmpty() || !item) return false;
    MoProject* project = getProject_();
    MoGlobalUndoGroupSection group;
    DocumentRename document;
    switch (item->classId) {
    case MoClassId::part:
        if (newName == item->name) return true;
        if (refuseObjectName(newName)) return false;
        if (!RenamePart(newName, project ? project->currentPart_ : nullptr)) {
            showMessage(MoMessageId::WarningSameNamePartExists, {newName});
            return false;
        }
        break;
    case MoClassId::animation:
        if (newName == item->name) return true;
        if (refuseObjectName(newName)) return false;
        if (!RenameAnimation(newName)) {
            showMessage(MoMessageId::WarningSameNameAnimeExists, {newName});
            return false;
        }
        break;
    case MoClassId::cell:
        if (newName == item->name) return true;
        if (refuseObjectName(newName)) return false;
        if (!RenameCell(newName)) {
            showMessage(MoMessageId::WarningSameNameCellExists, {newName});
            return false;
        }
        break;
    case MoClassId::animePack:
    case MoClassId::cellMap:
    case MoClassId::effect:
    case MoClassId::sequencePack:
        if (!project || !renameDocument(*project, static_cast<MoDocumentBase&>(*item), newName, document))
            return false;
        break;
    default: break;
    }
    if (nameOut) *nameOut = item->name;

    if (item->classId == MoClassId::animePack && !document.packAnimes.empty()) {
        // A pack listed for several animations is marked once per listing.
        std::vector<MoAnimePack*> users;
        for (MoAnime* anime : document.packAnimes) {
            std::vector<MoAnimePack*> packs;
            EnumerateAnimePacksHavingInstancePartsReferTo(packs, anime);
            users.insert(users.end(), packs.begin(), packs.end());
        }
        for (MoAnimePack* pack : users) markModified(pack);
        gController.ClearUndo();
        document.changed = true;
    }
    if (document.changed) MoUndoCommand::requestUpdateProjectModified();
    MoRunViewPasses();
    return true;
}
