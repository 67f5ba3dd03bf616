// The names of a renamed document in the files on disk that refer to it.
// Each file is read by itself, outside the project, so that only the names
// change in it and the open documents keep their unsaved edits to
// themselves.
#include "app/editing/MoRenamedDocumentReferences.h"

#include "app/effects/MoEffectFile.h"
#include "app/effects/MoEffectModel.h"
#include "app/effects/MoEffectNode.h"
#include "app/foundation/MoFile.h"
#include "app/foundation/MoMessage.h"
#include "app/foundation/MoPath.h"
#include "app/foundation/MoScopedValue.h"
#include "app/model/MoAnimePack.h"
#include "app/model/MoCellMap.h"
#include "app/model/MoCellRef.h"
#include "app/model/MoModel.h"
#include "app/model/MoPart.h"
#include "app/project/MoProject.h"
#include "app/serialization/MoXmlOutputArchive.h"

#include <set>
#include <vector>

namespace {

struct Names {
    MoClassId kind;
    UnicodeString oldPath, newPath, oldName, newName;
};

bool replaced(UnicodeString& value, const UnicodeString& from, const UnicodeString& to) {
    if (value != from) return false;
    value = to;
    return true;
}

bool replaced(std::vector<UnicodeString>& values, const UnicodeString& from, const UnicodeString& to) {
    bool any = false;
    for (UnicodeString& value : values) any |= replaced(value, from, to);
    return any;
}

// The project file as it is on disk; the files of the packs and effects it
// lists there join `packs` and `effects`.
void rewriteProjectFile(const MoProject& project, const Names& names, std::set<UnicodeString>& packs,
                        std::set<UnicodeString>& effects) {
    if (!MoFile::exists(project.path, true)) return;
    MoProject stored(project.path);
    MoProject::SerializerCache cache;
    if (!stored.loadFromFileIndependently(project.path, &cache)) return;
    for (const UnicodeString& pack : cache.animepackNames)
        packs.insert(stored.resolveResourcePath(pack, MoBaseDirType::animation));
    for (const UnicodeString& effect : cache.effectFileNames)
        effects.insert(stored.resolveResourcePath(effect, MoBaseDirType::effect));
    const UnicodeString &from = names.oldPath, &to = names.newPath;
    bool changed = false;
    switch (names.kind) {
    case MoClassId::animePack:
        changed = replaced(cache.animepackNames, from, to) | replaced(cache.lastAnimeFile, from, to) |
                  replaced(stored.expandAnimation_, from, to);
        break;
    case MoClassId::cellMap:
        changed = replaced(cache.cellmapNames, from, to) | replaced(cache.lastCellMapFile, from, to);
        break;
    case MoClassId::effect:
        changed = replaced(cache.effectFileNames, from, to) | replaced(cache.lastEffectFile, from, to);
        break;
    case MoClassId::sequencePack:
        changed = replaced(cache.sequencepackNames, from, to) | replaced(stored.expandSequence_, from, to);
        break;
    default: break;
    }
    // The save reports its own failure.
    if (changed) stored.saveToFileIndependently(project.path, &cache);
}

void rewritePack(const UnicodeString& file, const Names& names) {
    MoAnimePack stored;
    {
        // Read as it is: no cell is looked up, nothing is repaired.
        MoScopedValue<bool> unchecked(&gIgnoreCellmapValidationInCellAnimeLoader, true);
        MoScopedValue<bool> unrepaired(&MoAnimePack::enableCorrectInvalidDataAfterLoading, false);
        if (!stored.loadFromFileIndependently(file, nullptr)) return;
    }
    bool changed = false;
    if (names.kind == MoClassId::cellMap) changed = replaced(stored.cellmapNames_, names.oldPath, names.newPath);
    for (MoPart* part : stored.model->getPartList()) {
        if (names.kind == MoClassId::effect && part->type == MoPartType::effect)
            changed |= replaced(part->refEffectName, names.oldName, names.newName);
        if (names.kind == MoClassId::animePack && part->type == MoPartType::instance)
            changed |= replaced(part->refAnimePack, names.oldName, names.newName);
    }
    if (!changed) return;
    MoXmlOutputArchive archive(file);
    bool ok = false;
    try {
        // The table as read: CELL keys address it by position.
        ok = stored.writeIndependently(archive, &stored.cellmapNames_) && archive.saveDocument();
    } catch (...) {
    }
    if (!ok)
        showMessage(MoMessageId::ErrorFileSaveFailed,
                    {MoPath::toMessagePath(file), archive.errorCode(), archive.errorMessage()});
}

void rewriteEffect(MoProject& project, const UnicodeString& file, const Names& names) {
    if (!MoFile::exists(file, true)) return;
    MoEffectFile stored;
    stored.path = file;
    stored.project = &project;
    const MoDocumentIoOptions quiet(false);
    if (!stored.loadFromFile(file, quiet) || !stored.effectData) return;
    MoEffectModel* model = stored.effectData;
    model->updateNodeList();
    bool changed = false;
    for (MoEffectNode* node : model->getNodeList()) {
        MoEffectBehavior* behavior = node->GetType() == u"Emitter" ? node->getBehavior() : nullptr;
        // By name, as the open effects are rewritten.
        if (!behavior || MoPath::getFilenameWithoutExtension(behavior->CellMapName) != names.oldName) continue;
        behavior->CellMapName = names.newName + u"." + MoCellMap::defaultExtension();
        changed = true;
    }
    // The save reports its own failure.
    if (changed) stored.saveToFile(file, quiet, false);
}

} // namespace

void MoWriteRenamedReferences(MoProject& project, const MoDocumentBase& renamed, const UnicodeString& oldPath,
                              const UnicodeString& oldName) {
    const Names names{renamed.classId, oldPath, renamed.path, oldName, renamed.name};
    std::set<UnicodeString> packs, effects;
    rewriteProjectFile(project, names, packs, effects);
    // The documents the project holds now, also those its file does not list yet.
    for (const auto& [path, pack] : project.animepacks_)
        if (pack != &renamed) packs.insert(pack->absolutePath());
    for (const auto& [path, effect] : project.effects_)
        if (effect != &renamed) effects.insert(effect->absolutePath());
    const UnicodeString own = renamed.absolutePath();
    packs.erase(own);
    effects.erase(own);
    if (names.kind == MoClassId::cellMap || names.kind == MoClassId::effect || names.kind == MoClassId::animePack)
        for (const UnicodeString& file : packs) rewritePack(file, names);
    if (names.kind == MoClassId::cellMap)
        for (const UnicodeString& file : effects) rewriteEffect(project, file, names);
}
