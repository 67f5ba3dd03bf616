/*
 * Collects the users of a cell map, pack or effect into a short report and asks whether the
 * deletion may go on. The question functions change nothing in the project themselves; they return
 * the decision and leave the deletion to the caller. They share one report type, which limits the
 * length of the message, and one rule for reading the answer. The last function stands apart: it
 * walks the instance parts of the current project's packs and either tests for a reference or
 * removes it.
 */
#include "app/editing/MoFileUsageQueries.h"

#include "app/editing/MoEditOperations.h"
#include "app/effects/MoEffectFile.h"
#include "app/effects/MoEffectModel.h"
#include "app/effects/MoEffectNode.h"
#include "app/foundation/MoMessage.h"
#include "app/foundation/MoStringTable.h"
#include "app/model/MoAnime.h"
#include "app/model/MoAnimePack.h"
#include "app/model/MoCellMap.h"
#include "app/model/MoModel.h"
#include "app/model/MoPart.h"
#include "app/project/MoProject.h"
#include "platform/rtl/SysUtils.h"

namespace {

constexpr std::size_t kMaxReportLines = 10;

// One user per line; the lines past the tenth are summed up as omitted.
class UsageReport {
public:
    // Counting goes on past the limit although the text no longer grows; that is how text() knows
    // that lines are missing. Ten users are shown in full, and the eleventh only brings up the
    // note.
    void add(const UnicodeString& line) {
        if (++count_ <= kMaxReportLines) text_ += line;
    }
    UnicodeString text() const {
        return count_ > kMaxReportLines ? text_ + u"\n" + stringTableText(u"Snip") : text_;
    }
    bool empty() const { return count_ == 0; }

private:
    UnicodeString text_;
    std::size_t count_ = 0;
};

// Each line starts with its own line break, so lines can be joined without a separator.
UnicodeString userLine(const UnicodeString& file, const UnicodeString& kind, const UnicodeString& name) {
    return Format(u"\n%s: %s %s: %s", {stringTableText(u"File"), file, stringTableText(kind), name});
}

UnicodeString packLine(const MoAnimePack* pack) {
    return Format(u"\n%s: %s", {stringTableText(u"File"), pack->path});
}

// Any result other than No counts as consent.
bool notNo(MoMessageId id, const UsageReport& report) {
    return showMessage(id, {report.text()}) != MoQueryResult::No;
}

} // namespace

bool MoQueryDeleteCellMapUsedByAnimes(MoCellMap* cellMap) {
    std::vector<MoAnime*> animes;
    if (!cellMap || cellMap->getReferencingAnimes(&animes) == 0) return true;
    UsageReport report;
    for (const MoAnime* anime : animes)
        report.add(userLine(anime->animePack ? anime->animePack->path : UnicodeString(), u"Animation", anime->name));
    return notNo(MoMessageId::QueryDeleteUsingCellMap, report);
}

// Effects refer to a cell map by file name, so the emitters are compared by name to find the ones
// to list.
bool MoQueryDeleteCellMapUsedByEffects(MoCellMap* cellMap) {
    std::vector<MoEffectFile*> effects;
    if (!cellMap || cellMap->getEffectReferences(&effects) == 0) return true;
    const UnicodeString file = cellMap->filename();
    UsageReport report;
    for (MoEffectFile* effect : effects) {
        if (!effect->effectData) continue;
        // The node list is refreshed before it is walked, so the report follows the current tree.
        effect->effectData->updateNodeList();
        for (MoEffectNode* node : effect->effectData->getNodeList()) {
            const MoEffectBehavior* behavior = node->GetType() == u"Emitter" ? node->getBehavior() : nullptr;
            // The empty check keeps an emitter without a cell map from matching a cell map whose
            // file name is empty.
            if (behavior && !behavior->CellMapName.IsEmpty() && behavior->CellMapName == file)
                report.add(userLine(effect->path, u"Emitter", node->name));
        }
    }
    return notNo(MoMessageId::QueryDeleteUsingCellMapEffect, report);
}

// Takes the packs as given and asks straight away; finding the users is up to the caller.
bool MoQueryDeleteAnimePackUsedByInstances(std::vector<MoAnimePack*> packs) {
    UsageReport report;
    for (const MoAnimePack* pack : packs) report.add(packLine(pack));
    return notNo(MoMessageId::QueryDeleteUsingAnimation, report);
}

bool MoQueryDeleteEffectUsedByAnimePacks(MoEffectFile* effect) {
    std::vector<MoAnimePack*> packs;
    if (!effect || !effect->project || effect->getAnimePackReferences(packs) == 0) return true;
    UsageReport report;
    for (const MoAnimePack* pack : packs) report.add(packLine(pack));
    return notNo(MoMessageId::QueryDeleteUsingEffect, report);
}

bool MoUnlinkInstancePartsReferTo(MoAnimePack* pack, MoAnime* anime, bool checkOnly) {
    if (!pack && anime) pack = anime->animePack;
    const MoProject* project = MoEditOperations::getProject_();
    if (!project || !pack) return true;
    for (const auto& [packPath, owner] : project->animepacks_) {
        if (!owner->model) continue;
        for (MoPart* part : owner->model->getPartList()) {
            if (part->type != MoPartType::instance) continue;
            const MoAnime* shown = part->getRefAnime_();
            // A part also belongs to the pack when only its stored pack name matches and no
            // animation is resolved. When a particular animation is asked for, such a part drops
            // out below, because it shows none.
            const bool ofPack = (shown && shown->animePack == pack) || part->refAnimePack == pack->name;
            if (!ofPack || (anime && shown != anime)) continue;
            if (checkOnly) return false;
            // Set directly on the part, with no undo command made here.
            part->setRefAnime_(nullptr);
        }
    }
    return true;
}
