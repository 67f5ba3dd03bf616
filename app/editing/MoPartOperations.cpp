/*
 * Works out which parts an edit touches and prepares a new part in animations other than the
 * current one, with a few small queries beside them. Collecting reads the given list or, without
 * one, the controller's timeline selection, and drops parts that lie below one already taken.
 * Filling the other animations goes through the pack's map and gives each receiving animation its
 * own part animation and keys. Nothing is cached here: the current animation, the selection and
 * the preferences are read from the globals when needed.
 */
#include "app/editing/MoPartOperations.h"

#include "app/editing/MoController.h"
#include "app/model/MoAnime.h"
#include "app/model/MoAnimePack.h"
#include "app/model/MoCell.h"
#include "app/model/MoCellRef.h"
#include "app/model/MoKeyValue.h"
#include "app/model/MoPart.h"
#include "app/model/MoPartAnime.h"
#include "app/settings/MoOptions.h"

#include <memory>
#include <set>
#include <type_traits>

namespace {

// The part rows of a timeline selection, which may lend its list (held by
// pointer) or carry its own.
template <typename Selection>
std::vector<MoPart*> rowsOf(const Selection& selection) {
    // Tested at compile time, so for each selection type just the branch that fits its member has
    // to compile.
    if constexpr (std::is_pointer_v<decltype(selection.parts)>) {
        return selection.parts ? *selection.parts : std::vector<MoPart*>();
    } else {
        return selection.parts;
    }
}

std::vector<MoPart*> selectedParts() {
    MoFrameControlSelection selection;
    gController.GetFrameControlSelection(&selection);
    return rowsOf(selection);
}

} // namespace

void MoCollectTopParts(std::vector<MoPart*>& out, const std::vector<MoPart*>* parts, bool withSubtrees,
                       bool allowRoot) {
    // A copy, so out may be the very list passed in; results are appended to what out already
    // holds.
    const std::vector<MoPart*> source = parts ? *parts : selectedParts();
    std::set<const MoTreeNode*> taken;
    // A child listed before its parent is also in the parent's subtree: each part once.
    std::set<const MoPart*> emitted;
    const auto emit = [&out, &emitted](MoPart* part) {
        if (emitted.insert(part).second) out.push_back(part);
    };
    for (MoPart* part : source) {
        if (!part) continue;
        if (!part->parent && !allowRoot) continue;
        bool underTaken = false;
        // Looks up the whole parent chain: with A the parent of B, the list A, B skips B, while B,
        // A takes both, as A was not yet known when B came.
        for (const MoTreeNode* up = part->parent; up && !underTaken; up = up->parent) underTaken = taken.count(up) != 0;
        if (underTaken) continue;
        taken.insert(part);
        if (!withSubtrees) {
            emit(part);
            continue;
        }
        std::vector<MoTreeNode*> subtree;
        part->collectNodes(&subtree);
        for (MoTreeNode* node : subtree) emit(static_cast<MoPart*>(node));
    }
}

void MoAddPartAnimesToOtherAnimes(MoAnimePack* pack, MoPart* part, MoCell* cell, bool addPositionKeys,
                                  const std::deque<MoAttributeKind>& availableKinds) {
    if (!pack || !part) return;
    const MoAnime* current = gController.getAnimation_();
    for (const auto& [name, anime] : pack->animes_) {
        if (anime == current || anime->isSetup) continue;
        auto* partAnime = new MoPartAnime(anime, part);
        anime->addPartAnime(part, partAnime);
        if (cell) {
            // The value is freed at the end of this block, so the part animation must not keep the
            // pointer.
            std::unique_ptr<MoKeyValue> value(MoKeyValue::create(MoAttributeKind::CELL));
            value->set<MoCellRef>(MoCellRef(cell));
            partAnime->addKeyframe(MoAttributeKind::CELL, 0, value.get());
        }
        if (addPositionKeys) {
            for (MoAttributeKind kind : {MoAttributeKind::POSX, MoAttributeKind::POSY}) {
                std::unique_ptr<MoKeyValue> value(MoKeyValue::create(kind));
                value->set<float>(0.0f);
                partAnime->addKeyframe(kind, 0, value.get());
            }
        }
        // The kinds only switch the default keys on; their contents are not used here.
        if (!availableKinds.empty()) partAnime->setDefaultKeys(0, part->type);
    }
}

MoAnimePack* MoCurrentAnimePack() {
    const MoAnime* anime = gController.getAnimation_();
    return anime ? anime->animePack : nullptr;
}

bool MoIsBonePartType(MoPartType type) {
    return type == MoPartType::armature || type == MoPartType::constraint || type == MoPartType::joint ||
           type == MoPartType::bonepoint;
}

bool MoDefaultKeysForOtherAnimesWhenAddingPart() {
    return gOptions && gOptions->boolValue(u"edit.SetDefaultKeysForOtherAnimesWhenAddingPart");
}

// A strict order, as std::sort needs; neither cell may be null.
bool MoCellNameLess(const MoCell* a, const MoCell* b) { return a->name < b->name; }
