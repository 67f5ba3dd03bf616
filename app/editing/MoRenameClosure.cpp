/*
 * Renames a cell, a part or the item chosen in the source list, from the command to the refreshed
 * views. A closure carries the request: run finds the item, sets the old name and the length limit
 * and opens the box, and OnClose checks the answer and passes it to the edit operations. The
 * project can change while the request waits or the box is open, so it is compared before the
 * start, and project and item are checked again before the rename.
 */
#include "app/editing/MoRenameClosure.h"

#include "app/editing/MoController.h"
#include "app/editing/MoControllerHosts.h"
#include "app/editing/MoEditOperations.h"
#include "app/editing/MoQueryGoNotUndoable.h"
#include "app/editing/MoViewUpdater.h"
#include "app/editing/hosts/MoCellListHost.h"
#include "app/editing/hosts/MoDialogHost.h"
#include "app/editing/hosts/MoSourceListHost.h"
#include "app/editing/hosts/MoTimelineHost.h"
#include "app/effects/MoEffectFile.h"
#include "app/foundation/MoModule.h"
#include "app/foundation/MoPath.h"
#include "app/foundation/MoStringTable.h"
#include "app/model/MoAnime.h"
#include "app/model/MoAnimePack.h"
#include "app/model/MoCell.h"
#include "app/model/MoCellMap.h"
#include "app/model/MoCellMapTexture.h"
#include "app/model/MoModel.h"
#include "app/model/MoPart.h"
#include "app/project/MoProject.h"
#include "app/project/MoSequencePack.h"

#include <algorithm>
#include <memory>

namespace {

template <typename Map>
bool holdsValue(const Map& map, const MoProjectItem* item) {
    for (const auto& [key, value] : map)
        if (static_cast<const MoProjectItem*>(value) == item) return true;
    return false;
}

// The rename of one item, from the Rename command to the entered name.
struct _RenameClosure {
    // Only compared with the controller's current project, never read through.
    MoProject* project = nullptr;
    UnicodeString command;
    int parameter = 0;
    MoProjectItem* item = nullptr;
    bool fromSourceList = false;
    UnicodeString kindText;
    MoDocumentBase* file = nullptr;
    UnicodeString oldName;
    // Stays 32 unless the item is a document, which gets what its folder path leaves of 255: a
    // folder of 200 characters leaves 55, one of 260 leaves the minimum of 1.
    int maxLength = 32;
    UnicodeString newName;

    // Always finished: the deferred call runs once.
    static bool func(std::unique_ptr<_RenameClosure> closure);
    void run();
    void OnClose(bool confirmed, const UnicodeString& text);
    bool chooseItem();
};

// Reads the selection when the rename starts, not when the command was given, so a deferred
// request takes whatever is current by then.
bool _RenameClosure::chooseItem() {
    item = nullptr;
    fromSourceList = false;
    if (command == u"RenameCell") {
        if (!MoCellMap::validateEditable(gController.getCellMap_())) return false;
        item = gController.getCell_();
    } else if (command == u"RenamePart") {
        item = gController.getPart_();
    } else {
        item = gController.GetSourceListSelection(kindText, nullptr);
        fromSourceList = true;
    }
    return item != nullptr;
}

void _RenameClosure::run() {
    if (!chooseItem()) return;
    file = nullptr;
    maxLength = 32;
    switch (item->classId) {
    case MoClassId::animePack:
    case MoClassId::cellMap:
    case MoClassId::effect:
    case MoClassId::sequencePack: {
        file = static_cast<MoDocumentBase*>(item);
        // Renaming a document cannot be undone, so the question comes before any name is typed and
        // a refusal ends here.
        if (!MoQueryGoNotUndoableCommand()) return;
        oldName = MoPath::getFilenameWithoutExtension(file->path);
        // A folder path as long as the file-name limit must not leave no
        // limit at all: the rename itself then refuses the name.
        maxLength = std::max(1, 255 - MoPath::getDirectory(file->absolutePath()).Length());
        break;
    }
    case MoClassId::animation: {
        const MoAnime* anime = gController.getAnimation_();
        if (anime && anime->isSetup) {
            MoBeep();
            return;
        }
        oldName = item->name;
        break;
    }
    default: oldName = item->name; break;
    }
    if (oldName.IsEmpty()) return;
    MoDialogHost* dialogs = MoGetControllerHosts().dialogs;
    if (!dialogs) return;
    const UnicodeString caption = formatStringTableText(u"InputNameDlg");
    const UnicodeString prompt = formatStringTableText(u"InputNameDlgDesc");
    if (parameter != 0) {
        // The callback uses this, which is freed once func returns, so the box must have answered
        // by the time inputPopBox returns.
        dialogs->inputPopBox(caption, prompt, oldName, maxLength,
                             [this](bool confirmed, const UnicodeString& text) { OnClose(confirmed, text); });
        return;
    }
    if (dialogs->inputBox(caption, prompt, oldName, newName, maxLength)) OnClose(true, newName);
}

void _RenameClosure::OnClose(bool confirmed, const UnicodeString& text) {
    if (!confirmed) return;
    newName = text;
    MoControllerHosts& hosts = MoGetControllerHosts();
    // Done for every confirmed box, even when the checks below then drop the rename.
    if (hosts.sourceList) hosts.sourceList->suppressPendingClick();
    if (hosts.cellList) hosts.cellList->suppressPendingClick();
    if (hosts.timeline) hosts.timeline->suppressPendingClick();
    // The box pumps events: the project may have closed or lost the item
    // meanwhile, which then must not be touched.
    MoProject* current = gController.getProject();
    if (current != project || !MoProjectHoldsItem(current, item)) return;
    if (newName.IsEmpty()) {
        MoBeep();
        return;
    }
    if (newName == oldName) return;
    // newName is also the output, so the list update below uses whatever name the edit wrote back.
    if (!gEditOperations->renameItem(item, newName, &newName)) return;
    // A document's path is read only now, after the rename; other items are passed on by name.
    if (fromSourceList && item->classId != MoClassId::animation && hosts.sourceList)
        hosts.sourceList->renameObject(item, file ? file->absolutePath() : newName);
    MoPart* part = gController.getPart_();
    if (item->classId == MoClassId::effect && part && part->type == MoPartType::effect) MoViewUpdater::UpdatePart(part);
}

bool _RenameClosure::func(std::unique_ptr<_RenameClosure> closure) {
    // A deferred rename whose project has gone meanwhile has nothing left.
    if (gController.getProject() == closure->project) closure->run();
    return true;
}

}  // namespace

void MoStartRename(MoProject* project, const UnicodeString& command, int parameter) {
    auto closure = std::make_unique<_RenameClosure>();
    closure->project = project;
    closure->command = command;
    closure->parameter = parameter;
    // A pop-up runs inside this call, and the closure is gone when it returns.
    if (parameter != 0) {
        _RenameClosure::func(std::move(closure));
        return;
    }
    // The shared holder makes the lambda copyable although the closure's owner inside is not.
    // After the first run it is empty, and a further call ends at once.
    auto pending = std::make_shared<std::unique_ptr<_RenameClosure>>(std::move(closure));
    MoPostTimerProc([pending] { return !*pending || _RenameClosure::func(std::move(*pending)); }, true, 1);
}

bool MoProjectHoldsItem(const MoProject* project, const MoProjectItem* item) {
    // Only the item's address is used, but the project itself must be alive, since its maps are
    // walked.
    if (!project || !item) return false;
    if (holdsValue(project->animepacks_, item) || holdsValue(project->cellmaps_, item) ||
        holdsValue(project->effects_, item) || holdsValue(project->sequencepacks_, item) ||
        holdsValue(project->images_, item))
        return true;
    for (const auto& [path, pack] : project->animepacks_) {
        if (holdsValue(pack->animes_, item)) return true;
        // A pack may have no model, and then has no parts to search.
        if (pack->model) {
            const std::vector<MoPart*>& parts = pack->model->getPartList();
            if (std::find(parts.begin(), parts.end(), item) != parts.end()) return true;
        }
    }
    for (const auto& [path, cellMap] : project->cellmaps_)
        if (std::find(cellMap->cellList.begin(), cellMap->cellList.end(), item) != cellMap->cellList.end()) return true;
    for (const auto& [path, pack] : project->sequencepacks_)
        if (holdsValue(pack->sequences_, item)) return true;
    return false;
}
