/*
 * Walks the animation packs of a project to correct or test key and mesh data, and puts the save
 * question before a project change. The two repairs rewrite keys in place and return whether
 * anything differed, so a run over data already in order returns false. isMeshVertexNumError marks
 * the packs it alters, while clearSetupKeyInterpolation changes the keys alone and leaves marking
 * to its caller. confirmSaveModifiedFiles takes no project: it works on the controller's current
 * one.
 */
#include "app/compat/MoVersionCompatibility.h"

#include "app/editing/MoController.h"
#include "app/editing/MoControllerHosts.h"
#include "app/editing/MoEditOperations.h"
#include "app/editing/hosts/MoMainWindowHost.h"
#include "app/undo/MoUndoBuffer.h"
#include "app/editing/MoViewUpdater.h"
#include "app/model/MoAnime.h"
#include "app/model/MoAnimePack.h"
#include "app/model/MoAttribute.h"
#include "app/model/MoCell.h"
#include "app/model/MoDeformAttr.h"
#include "app/model/MoKeyValue.h"
#include "app/model/MoKeyframe.h"
#include "app/model/MoModel.h"
#include "app/model/MoPart.h"
#include "app/model/MoPartAnime.h"
#include "app/project/MoProject.h"
#include "app/foundation/MoShellHost.h"

bool clearSetupKeyInterpolation(MoAnimePack* pack) {
    MoAnime* setup = pack ? pack->getSetupAnimation() : nullptr;
    if (!setup) return false;
    bool changed = false;
    for (const auto& [part, partAnime] : setup->animes)
        for (const auto& [kind, track] : partAnime->attrKeyListDic_) {
            MoKeyframe* first = track ? track->firstKeyframe() : nullptr;
            // Tracks may be null or hold no key, and a key already at none does not count as a
            // change.
            if (!first || first->ipType == MoInterpolationType::none) continue;
            first->ipType = MoInterpolationType::none;
            changed = true;
        }
    return changed;
}

bool isMeshBindingError(const MoProject* project) {
    if (!project) return false;
    // Only reads the flag stored on each model; packs without a model are passed over.
    for (const auto& [packPath, pack] : project->animepacks_)
        if (pack->model && pack->model->meshBindingError) return true;
    return false;
}

bool isMeshVertexNumError(MoProject* project) {
    if (!project) return false;
    bool repaired = false;
    for (const auto& [packPath, pack] : project->animepacks_) {
        bool packRepaired = false;
        for (const auto& [animeName, anime] : pack->animes_)
            for (const auto& [constPart, partAnime] : anime->animes) {
                MoPart* part = partAnime->part;
                const MoAttribute* track = partAnime->getAttribute(MoAttributeKind::DEFM);
                if (!part || part->type != MoPartType::mesh || !track) continue;
                for (const auto& [time, key] : track->keyframeDic_) {
                    if (!key->value || key->value->valueType != MoKeyValueType::deform) continue;
                    // The mesh is looked up at the time of each key, so two keys of one track can
                    // be fitted to different point counts.
                    const MoCell* mesh = anime->getSetupMesh(part, time);
                    if (!mesh || !mesh->ismesh) continue;
                    std::vector<MoVector2>& offsets = key->value->get<MoDeformAttr>().offsets;
                    if (offsets.size() == mesh->meshPointList.size()) continue;
                    // Keeps the leading offsets: 6 offsets on a mesh of 8 points gain 2 default
                    // ones at the end, and 10 lose their last 2.
                    offsets.resize(mesh->meshPointList.size());
                    packRepaired = true;
                }
            }
        if (!packRepaired) continue;
        repaired = true;
        if (pack->undoBuffer()) pack->undoBuffer()->markModified();
        else pack->setDirty(true);
    }
    return repaired;
}

bool confirmSaveModifiedFiles(MoMessageId message) {
    if (static_cast<int>(message) == -1) message = MoMessageId::QuerySaveAllFiles;
    MoMainWindowHost* mainWindow = MoGetControllerHosts().mainWindow;
    // Set ahead of the early returns, so the main window knows it even when no question is shown.
    if (mainWindow) mainWindow->setSaveQueryCancellable(MoMessageHasButton(message, MoMsgDlgBtn::Cancel));
    // The tool windows close before the modified state is read, so whatever their closing changes
    // is counted.
    if (mainWindow && !mainWindow->closeSubForms()) return false;
    MoProject* project = gController.getProject();
    if (!project || !(project->modified || project->hasModifiedResource())) return true;
    if (mainWindow) mainWindow->updateCommandStates(true);
    const int answer = showMessage(message, {gMoNoArgsId});
    if (answer == MoQueryResult::No) return true;
    // Any answer other than Yes or No, a closed box included, counts as Cancel.
    if (answer != MoQueryResult::Yes) return false;
    // A failed save keeps the project, so its changes are not dropped.
    const bool saved = project->saveFile(true);
    MoViewUpdater::UpdateProjectModified(project);
    return saved;
}
