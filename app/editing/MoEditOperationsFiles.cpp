// Deleting, removing and duplicating the documents of a project. None of it
// is undoable: each change ends the undo history.
#include "app/editing/MoEditOperations.h"

#include "app/editing/MoController.h"
#include "app/editing/MoControllerHosts.h"
#include "app/editing/hosts/MoSourceListHost.h"
#include "app/foundation/MoFileDialog.h"
#include "app/editing/MoFileUsageQueries.h"
#include "app/editing/MoProjectFileSupport.h"
#include "app/editing/MoQueryGoNotUndoable.h"
#include "app/undo/MoUndoCommand.h"
#include "app/effects/MoEffectFile.h"
#include "app/foundation/MoAssert.h"
#include "app/foundation/MoFile.h"
#include "app/foundation/MoMessage.h"
#include "app/foundation/MoPath.h"
#include "app/foundation/MoStringTable.h"
#include "app/model/MoAnime.h"
#include "app/model/MoAnimePack.h"
#include "app/model/MoCell.h"
#include "app/model/MoCellMap.h"
#include "app/model/MoCellMapTexture.h"
#include "app/model/MoPart.h"
#include "app/project/MoProject.h"
#include "app/project/MoSequencePack.h"
#include "app/playback/MoAnimePlayer.h"
#include "app/serialization/MoUniqueName.h"
#include "app/settings/MoOptions.h"

namespace {

// Reports a missing project and still returns null, so callers have to test the result.
MoProject* projectOrAssert() {
    MoProject* project = MoEditOperations::getProject_();
    if (!project) assertFailed(u"must exist->%s", {u"project", UnicodeString()});
    return project;
}

// Asks before a file goes to the trash, unless the user switched it off;
// the box's check box is bound to that preference.
bool queryDeleteFile(const UnicodeString& path) {
    // Stands in when there are no options: the question is then asked and the check box writes to
    // a local that is thrown away.
    bool unused = false;
    bool& dontAsk = gOptions ? gOptions->dontQueryDeleteFile : unused;
    if (dontAsk) return true;
    const bool before = dontAsk;
    // Has to be set before the message is shown, since it applies to the next one. The bound flag
    // must stay alive until the box closes.
    MoSetNextMessageCheckBox(stringTableText(u"DoNotShowThisMessageAgain"), &dontAsk);
    const int answer = showMessage(MoMessageId::QueryDeleteFile, {MoPath::toMessagePath(path)});
    // The preference is saved when it changed, whatever the answer to the deletion was.
    if (gOptions && dontAsk != before) gOptions->saveToFile();
    // Closing the box deletes nothing either.
    return answer == MoQueryResult::Yes;
}

// Through the controller, which tells every view: a view must let go of
// what it shows before the document that holds it is destroyed. Clearing
// the project's record alone left the views showing it, and the view pass
// then saw no change to report.
void clearCurrentPart() { gController.SetCurrentPart(nullptr, MoAttributeKind::invalid, false); }

// The test for a model comes first so that a part without a model does not match a pack without
// one.
bool partOfPack(const MoPart* part, const MoAnimePack* pack) {
    return part && pack->model && part->ownerModel == pack->model;
}

} // namespace

// Asks its questions first, takes the document out of the project, and moves the file to the trash
// last. Refusing any question leaves the file where it is.
bool MoEditOperations::DeleteFile(MoDocumentBase* document, bool skipUsageQueries) {
    MoProject* project = projectOrAssert();
    if (!project || !document || !MoIsProjectDocumentKind(document->classId)) return false;
    if (!MoQueryGoNotUndoableCommand()) return false;
    // Taken now because the document is gone by the time the path is needed for the trash.
    const UnicodeString path = document->absolutePath();
    if (!skipUsageQueries) {
        if (auto* cellMap = dynamic_cast<MoCellMap*>(document)) {
            if (!MoQueryDeleteCellMapUsedByAnimes(cellMap) || !MoQueryDeleteCellMapUsedByEffects(cellMap)) return false;
        } else if (auto* pack = dynamic_cast<MoAnimePack*>(document)) {
            std::vector<MoAnimePack*> users;
            EnumerateAnimePacksHavingInstancePartsReferTo(users, pack);
            if (!users.empty() && !MoQueryDeleteAnimePackUsedByInstances(users)) return false;
        }
    }
    if (!queryDeleteFile(path)) return false;
    if (auto* pack = dynamic_cast<MoAnimePack*>(document); pack && partOfPack(project->currentPart_, pack))
        clearCurrentPart();
    // The usage questions are switched off here, but a modified document still brings up the save
    // question, and cancelling that ends the deletion as well.
    if (!RemoveFromProject(document, true)) return false;
    gController.ClearUndo();
    // The document has already left the project at this point, so false here means that the file
    // stayed on disk, not that nothing happened.
    if (!MoFile::trash(path)) {
        showMessage(MoMessageId::ErrorFileDeleteFailed, {MoPath::toMessagePath(path)});
        return false;
    }
    return true;
}

// Questions come first, then the selections are released, then the views drop the item, and the
// object itself goes last. noQuery skips the undo and usage questions.
bool MoEditOperations::RemoveFromProject(MoProjectItem* item, bool noQuery) {
    MoProject* project = projectOrAssert();
    if (!project || !item) return false;
    // Images are handled ahead of the document check, which is for document kinds. They go without
    // any question, but the views are still told before the removal.
    if (auto* image = dynamic_cast<MoCellMapTexture*>(item)) {
        MoUndoCommand::requestRemoveProjectItem(image);
        MoRunViewPasses();
        project->removeResource(image, true, true);
        return true;
    }
    if (!MoIsProjectDocumentKind(item->classId)) return false;
    auto* document = static_cast<MoDocumentBase*>(item);
    if (!noQuery && !MoQueryGoNotUndoableCommand()) return false;
    // Asked even with noQuery, as unsaved work is at stake. No discards the changes; Cancel or any
    // other answer stops the removal.
    if (document->modified) {
        const int answer =
            MoShowMessageDirect_(u"Message_QuerySaveBeforeRemove", MoMsgDlgType::Confirmation,
                                 MoMsgDlgBtn::Yes | MoMsgDlgBtn::No | MoMsgDlgBtn::Cancel, MoMsgDlgBtn::Yes,
                                 {u"\n" + document->filename() + u"\n"});
        if (answer != MoQueryResult::Yes && answer != MoQueryResult::No) return false;
        // The changes must not go with the document when they could not be kept.
        if (answer == MoQueryResult::Yes && !project->saveResource(document)) return false;
    }

    // Both are filled by the branches below and used after them, for the view update and the
    // unlinking.
    MoPart* effectPart = nullptr;
    std::vector<MoAnimePack*> instanceUsers;
    if (auto* effect = dynamic_cast<MoEffectFile*>(document)) {
        if (!noQuery && !MoQueryDeleteEffectUsedByAnimePacks(effect)) return false;
        gController.SetCurrentEffectFile(nullptr);
        MoUndoCommand::requestChangeProjectItem(nullptr);
        // Remembered so that its views can be refreshed once the effect is gone; the part itself
        // stays current.
        if (project->currentPart_ && project->currentPart_->type == MoPartType::effect) effectPart = project->currentPart_;
    } else if (auto* cellMap = dynamic_cast<MoCellMap*>(document)) {
        if (!noQuery && (!MoQueryDeleteCellMapUsedByAnimes(cellMap) || !MoQueryDeleteCellMapUsedByEffects(cellMap)))
            return false;
        // The cell is released before the map that holds it, and only if it belongs to this map.
        if (project->currentCell_ && project->currentCell_->cellMap == cellMap)
            gController.SetCurrentCell(nullptr, true);
        gController.SetCurrentCellMap(nullptr, true);
    } else if (auto* pack = dynamic_cast<MoAnimePack*>(document)) {
        // Collected even with noQuery, because the instances still have to be unlinked further
        // down.
        EnumerateAnimePacksHavingInstancePartsReferTo(instanceUsers, pack);
        if (!noQuery && !instanceUsers.empty() && !MoQueryDeleteAnimePackUsedByInstances(instanceUsers)) return false;
        if (partOfPack(project->currentPart_, pack)) clearCurrentPart();
        if (project->currentAnime_ && project->currentAnime_->animePack == pack) gController.SetCurrentAnime(nullptr);
    } else if (auto* sequences = dynamic_cast<MoSequencePack*>(document)) {
        // The timeline shows the sequence's own play animation.
        if (project->currentSequence_ && project->currentSequence_->pack_ == sequences)
            gController.SetCurrentSequence(nullptr);
    }

    // Stopped before the removal, so that playback does not run on with a document that is going
    // away.
    MoAnimePlayer::instance()->stop();
    // The list can be filled only in the pack branch, which is what makes this cast valid.
    if (!instanceUsers.empty()) MoUnlinkInstancePartsReferTo(static_cast<MoAnimePack*>(document), nullptr, false);

    // The neighbour before it becomes current once it is gone; the views
    // let go of the entries before the objects go.
    MoSourceListHost* sourceList = MoGetControllerHosts().sourceList;
    MoProjectItem* next = sourceList ? sourceList->selectItem(document, -1) : nullptr;
    // The list may answer with the document itself, for example if it has no neighbour to offer.
    // Keeping it would make a removed object current below.
    if (next == document) next = nullptr;
    MoUndoCommand::requestRemoveProjectItem(document);
    MoRunViewPasses();
    // A use count of 1 means that this cell map is the texture's last user, so the texture's entry
    // leaves the views too. This has to happen while the cell map can still be asked for its
    // texture.
    if (auto* cellMap = dynamic_cast<MoCellMap*>(document); cellMap && cellMap->texture &&
                                                            cellMap->texture->useCount == 1) {
        MoUndoCommand::requestRemoveProjectItem(cellMap->texture);
        MoRunViewPasses();
    }
    project->removeResource(document, true, true);
    // Comes after the removal because undo steps may refer to the document that has just gone.
    gController.ClearUndo();
    if (effectPart) MoUndoCommand::requestUpdatePartViews(effectPart);
    if (next) gController.SetCurrentItem(next);
    MoUndoCommand::requestUpdateProjectModified();
    MoRunViewPasses();
    return true;
}

// Makes the copy by saving the document under a new path and loading that file back into the
// project, so the copy is a separate object built from what was written.
bool MoEditOperations::DuplicateFile(MoDocumentBase* document) {
    MoProject* project = projectOrAssert();
    if (!project || !document || !MoIsProjectDocumentKind(document->classId)) return false;
    if (!MoQueryGoNotUndoableCommand()) return false;

    MoOpenFileDialogParams params;
    params.isSave = true;
    // The dialog's own prompt is off because the loop below asks about overwriting itself, once
    // the extension is complete and the project checks have passed.
    params.noOverwritePrompt = true;
    params.title = stringTableText(u"FileDialogDuplicateFile");
    params.defaultExt = document->fileExtension();
    params.filter = document->fileFilter();
    // Suggests an unused name, without its extension, which is added after the dialog if the user
    // types none.
    params.initialPath = MoPath::removeExtension(MoGetUniqueFileName(document->absolutePath(), true, 999));
    UnicodeString path;
    // A rejected path or a refused overwrite opens the dialog again; cancelling it is the way out
    // without a copy.
    for (;;) {
        if (!MoOpenFileDialog(params)) return false;
        path = params.fileName;
        // A name that already has an extension is kept as typed, even if it differs from the
        // default one.
        if (MoPath::getExtension(path, false).IsEmpty()) path += u"." + params.defaultExt;
        // Tested before the overwrite question, so a file that belongs to the project cannot be
        // overwritten by agreeing to it.
        if (project->hasResource(path)) {
            showMessage(MoMessageId::ErrorProjectFileAlreadyRegisterd, {MoPath::toMessagePath(path)});
            continue;
        }
        if (!project->isInProjectFolders(path)) {
            showMessage(MoMessageId::ErrorCreateFilePathInvalid, {MoPath::toMessagePath(path)});
            continue;
        }
        if (MoFile::exists(path, true) &&
            MoShowMessageDirect_(u"Message_QueryOverwriteFile", MoMsgDlgType::Confirmation,
                                 MoMsgDlgBtn::Yes | MoMsgDlgBtn::No, MoMsgDlgBtn::Yes,
                                 {MoPath::getFilename(path)}) != MoQueryResult::Yes)
            continue;
        break;
    }

    // The copy carries its own name; the original keeps its name and state.
    const UnicodeString name = document->name;
    // Name and state are put back before the result is looked at, so a failed save leaves the
    // original as it was too.
    const bool modified = document->modified;
    document->name = MoPath::getFilenameWithoutExtension(path);
    const bool saved = document->saveToFile(path, MoDocumentBase::defaultIoOptions, false);
    document->name = name;
    document->modified = modified;
    if (!saved) return false;   // the save reported it

    MoDocumentBase* copy = project->loadResourceFile(path);
    // Loading can return a document that is marked as failed. It is taken out of the project again
    // and reported like a null result; the written file remains on disk.
    if (copy && MoProject::isLoadFailed(copy)) {
        project->removeResource(copy, true, false);
        copy = nullptr;
    }
    if (!copy) {
        showMessage(MoMessageId::ErrorFileLoadFailed, {MoPath::toMessagePath(path)});
        return false;
    }
    // The copy is announced before it is made the current item, and the pass at the end delivers
    // the requests together.
    MoUndoCommand::requestAddProjectItem(nullptr, copy);
    MoUndoCommand::requestUpdateProjectModified();
    MoUndoCommand::requestChangeProjectItem(copy);
    gController.ClearUndo();
    MoRunViewPasses();
    return true;
}
