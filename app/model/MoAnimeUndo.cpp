/*
 * Builds and runs the undo records that change an animation's settings, labels, guidelines and
 * part animations. The MoAnime factories capture what a record needs; the change itself is made in
 * onPerform and taken back in onRevert, while onUpdate requests the view refreshes. Settings and
 * label-scaling records capture both states when they are built, whereas label edits and guideline
 * records take a fresh backup at the start of each perform. Part-animation records move one object
 * in and out of the animation, so its owner changes with the performed state.
 */
#include "app/model/MoAnimeUndo.h"

#include "app/foundation/MoAssert.h"
#include "app/foundation/MoShellHost.h"
#include "app/model/MoAnime.h"
#include "app/model/MoAttributeUndo.h"
#include "app/model/MoPartAnime.h"
#include "app/model/MoPartAnimeUndo.h"
#include "app/serialization/MoEditorState.h"

#include <algorithm>
#include <cmath>

// ---- settings and background images ----

template <class Value>
void MoAnimeValueUndo<Value>::onUpdate() {
    requestUpdateAnimationViews(1);
}

// onUpdate is defined here and not in the header, so both value types are instantiated explicitly;
// another Value type needs its own line or its onUpdate will not link.
template class MoAnimeValueUndo<MoAnimationSettings>;
template class MoAnimeValueUndo<MoBgImageSettings>;

namespace {

// Both states are copied at build time, so the record must be built while dest still holds the
// value a revert shall bring back. dest itself stays a bare pointer and has to outlive the record.
template <class Command, class Value>
Command* makeValueUndo(MoAnime* anime, Value* dest, const Value& src) {
    auto* command = new Command();
    command->anime_ = anime;
    command->dest_ = dest;
    command->src_ = std::make_unique<Value>(src);
    command->old = std::make_unique<Value>(*dest);
    return command;
}

}  // namespace

// Differences are worked out before the assignment, because afterwards target equals from. Perform
// and revert both come through here, so a revert reloads images and flags the layout by the same
// tests.
void MoAnimeSettingsUndo::apply(const MoAnimationSettings& from) {
    MoAnimationSettings& target = *dest_;
    const unsigned int layoutFlag = target.sortMode != from.sortMode ? 1 : 0;
    const bool imagesChanged = target.bgSettings[0].imagePath != from.bgSettings[0].imagePath ||
                               target.bgSettings[1].imagePath != from.bgSettings[1].imagePath;
    // The frame count survives the whole-struct copy: with 60 in target and 90 in from, target
    // still has 60 afterwards.
    const int frameCount = target.frameCount;
    target = from;
    target.frameCount = frameCount;
    // Loading follows the copy, when target already carries the new paths, and is skipped for
    // edits that leave both paths alone.
    if (imagesChanged) {
        anime_->BGImageLoad(true);
        anime_->BGImageLoad(false);
    }
    requestUpdateLayoutInfo(layoutFlag);
}

void MoChangeBgImageUndo::apply(const MoBgImageSettings& from) {
    // Must be read before the copy overwrites the old path.
    const bool pathChanged = dest_->imagePath != from.imagePath;
    *dest_ = from;
    if (pathChanged) {
        anime_->BGImageLoad(true);
        anime_->BGImageLoad(false);
    }
    requestUpdateLayoutInfo(0);
}

MoAnimeSettingsUndo* MoAnime::createModifyUndo(MoAnime* anime, MoAnimationSettings* dest,
                                               const MoAnimationSettings& src) {
    MoAnimeSettingsUndo* command = makeValueUndo<MoAnimeSettingsUndo>(anime, dest, src);
    // apply ignores the frame count of src, so a caller passing a different one is reported here.
    if (dest->frameCount != src.frameCount) assertFailed(u"dest_->frameCount == src_->frameCount");
    return command;
}

MoChangeBgImageUndo* MoAnime::createChangeBgImage(MoAnime* anime, MoBgImageSettings* dest,
                                                  const MoBgImageSettings& src) {
    return makeValueUndo<MoChangeBgImageUndo>(anime, dest, src);
}

// ---- rescaling and optimisation ----

void MoAnimeCompositeUndo::onPerform() {
    for (const auto& step : steps) step->perform();
}

// The factories below add one step per part animation, so list order serves for reverting too.
// Steps that build on each other's results would need the reverse order.
void MoAnimeCompositeUndo::onRevert() {
    for (const auto& step : steps) step->revert();
}

MoScaleAnimeKeyPosUndo* MoAnime::createScaleKeyPosUndo(MoAnime* anime, int oldLength, int newLength,
                                                       std::map<MoPartAnime*, std::vector<MoDroppedKeys>>* droppedOut) {
    auto* command = new MoScaleAnimeKeyPosUndo();
    command->anime_ = anime;
    for (const auto& [part, partAnime] : anime->animes) {
        // Dropped keys are gathered locally and stored only when there are some, so part
        // animations that lost nothing get no entry in droppedOut. A null droppedOut turns the
        // gathering off.
        MoDroppedKeys local;
        command->steps.emplace_back(
            MoPartAnime::createScaleKeyPosUndo(partAnime, oldLength, newLength, droppedOut ? &local : nullptr));
        if (droppedOut && !local.empty()) (*droppedOut)[partAnime].push_back(std::move(local));
    }
    return command;
}

MoOptimizeKeyUndo* MoAnime::createOptimizeKeyUndo(MoAnime* anime, const MoKeyOptimizerParams& params) {
    auto* command = new MoOptimizeKeyUndo();
    command->anime_ = anime;
    command->kinds = params.kinds;
    for (const auto& [part, partAnime] : anime->animes)
        command->steps.emplace_back(MoPartAnime::createOptimizeKeyUndo(partAnime, params, 0, -1));
    return command;
}

void MoScaleLabelPosUndo::apply(const std::vector<int>& frames) {
    // Frame i belongs to the label at index i; the smaller size bounds the loop should the counts
    // differ.
    const std::size_t n = std::min(frames.size(), anime_->labels.size());
    for (std::size_t i = 0; i < n; ++i) anime_->labels[i]->time = frames[i];
}

MoScaleLabelPosUndo* MoAnime::createScaleLabelPosUndo(MoAnime* anime, int oldLength, int newLength) {
    auto* command = new MoScaleLabelPosUndo();
    command->anime_ = anime;
    for (const MoLabel* label : anime->labels) {
        command->before.push_back(label->time);
        // The product is formed in double and cut toward zero: a label at 25 scaled from 60 to 30
        // frames gives 12.5 and lands on 12. A label at 24 lands there too, so old positions
        // cannot be computed back and are kept in before. An old length of 0 keeps the time and
        // avoids a division by zero.
        const double scaled = oldLength != 0
                                  ? static_cast<double>(label->time) * newLength / static_cast<double>(oldLength)
                                  : label->time;
        command->after.push_back(static_cast<int>(std::trunc(scaled)));
    }
    return command;
}

// ---- labels ----

void MoLabelEditUndo::restore(const std::vector<std::unique_ptr<MoLabel>>& from) {
    // Every label object is replaced by a new copy, so label pointers held elsewhere dangle after
    // this. Copying leaves the backup intact in the record.
    for (MoLabel* l : anime_->labels) delete l;
    anime_->labels.clear();
    for (const auto& l : from) anime_->labels.push_back(new MoLabel(*l));
}

void MoLabelEditUndo::onPerform() {
    std::vector<MoLabel*>& labels = anime_->labels;
    // The backup is retaken on each perform, so a redo followed by a revert returns to the list as
    // it was just before that redo.
    backup.clear();
    for (const MoLabel* l : labels) backup.push_back(std::make_unique<MoLabel>(*l));
    auto erase = [&](std::vector<MoLabel*>::iterator it) {
        delete *it;
        return labels.erase(it);
    };
    switch (operation) {
    case Add:
        labels.push_back(new MoLabel{name, time});
        break;
    case Delete:
        if (!label) {
            // Without a label pointer, all labels at the frame go, not just the first. erase
            // returns the following iterator, so the loop advances only past labels it keeps.
            for (auto it = labels.begin(); it != labels.end();) it = (*it)->time == time ? erase(it) : it + 1;
        } else {
            // Name and time are tried first because a revert recreates the labels, after which the
            // stored pointer no longer matches. The pointer is a fallback for a label edited since
            // the copy was taken, and is only compared, not followed.
            auto it = std::find_if(labels.begin(), labels.end(), [&](const MoLabel* l) {
                return l->name == labelCopy.name && l->time == labelCopy.time;
            });
            if (it == labels.end()) it = std::find(labels.begin(), labels.end(), label);
            if (it != labels.end()) erase(it);
        }
        break;
    case Move:
        // time2 is the frame where the label is now and time is its destination; with no label at
        // time2 nothing changes.
        if (MoLabel* l = anime_->getLabelAt(time2)) l->time = time;
        break;
    case Rename:
        if (MoLabel* l = anime_->getLabelAt(time2)) l->name = name;
        break;
    case Shift:
        // Here time is a distance: with time2 10 and time 5, labels at 4, 10 and 12 end at 4, 15
        // and 17.
        for (MoLabel* l : labels)
            if (l->time >= time2) l->time += time;
        break;
    default:
        break;
    }
    // Adding, moving or a negative shift can break the time order, so it is re-established after
    // each edit. The stable sort keeps labels sharing a frame in their previous relative order.
    std::stable_sort(labels.begin(), labels.end(),
                     [](const MoLabel* a, const MoLabel* b) { return a->time < b->time; });
}

void MoLabelEditUndo::onRevert() { restore(backup); }

void MoLabelEditUndo::onUpdate() {
    requestUpdateAnimationViews(1);
    // Label edits can change whether a previous or next label exists, so both navigation commands
    // are re-evaluated.
    if (MoShellHost* shell = MoGetShellHost()) {
        const MoEditorStateSource& state = MoEditorState();
        shell->SetCommandEnabled(u"AnimeMoveToPrevLabel", state.animationHasPrevLabel(), false);
        shell->SetCommandEnabled(u"AnimeMoveToNextLabel", state.animationHasNextLabel(), false);
    }
}

namespace {

MoLabelEditUndo* makeLabelEdit(MoAnime* anime, int operation) {
    auto* command = new MoLabelEditUndo();
    command->anime_ = anime;
    command->operation = operation;
    return command;
}

} // namespace

MoLabelEditUndo* MoAnime::createAddLabelUndo(MoAnime* anime, const UnicodeString& labelName, int time) {
    MoLabelEditUndo* command = makeLabelEdit(anime, MoLabelEditUndo::Add);
    command->name = labelName;
    command->time = time;
    return command;
}

MoLabelEditUndo* MoAnime::createDeleteLabelUndo(MoAnime* anime, int time) {
    MoLabelEditUndo* command = makeLabelEdit(anime, MoLabelEditUndo::Delete);
    command->time = time;
    return command;
}

MoLabelEditUndo* MoAnime::createDeleteLabelUndo(MoAnime* anime, MoLabel* label) {
    MoLabelEditUndo* command = makeLabelEdit(anime, MoLabelEditUndo::Delete);
    command->label = label;
    // Copied now, while the pointer is still valid, for the lookup by name and time in onPerform.
    if (label) command->labelCopy = *label;
    return command;
}

MoLabelEditUndo* MoAnime::createRenameLabelUndo(MoAnime* anime, MoLabel* label, const UnicodeString& newName) {
    MoLabelEditUndo* command = makeLabelEdit(anime, MoLabelEditUndo::Rename);
    command->label = label;
    command->name = newName;
    // onPerform finds the label through this frame and not through the pointer, so a redo works on
    // recreated labels as well.
    command->time2 = label ? label->time : -1;
    return command;
}

MoLabelEditUndo* MoAnime::createMoveLabelUndo(MoAnime* anime, int from, int to) {
    MoLabelEditUndo* command = makeLabelEdit(anime, MoLabelEditUndo::Move);
    command->time2 = from;
    command->time = to;
    return command;
}

MoLabelEditUndo* MoAnime::createLabelEditUndo(MoAnime* anime, int from, int delta) {
    MoLabelEditUndo* command = makeLabelEdit(anime, MoLabelEditUndo::Shift);
    command->time2 = from;
    command->time = delta;
    return command;
}

// ---- guidelines ----

void MoAnimeGuidelineUndo::updateGuidelineParam(std::vector<MoGuidelineParam*> params) {
    // The record takes ownership of the passed pointers; clearing first frees any guidelines given
    // earlier.
    guidelines.clear();
    for (MoGuidelineParam* p : params) guidelines.emplace_back(p);
}

// The animation receives copies, so its list and the record's lists never share objects and the
// record can be performed and reverted repeatedly.
void MoAnimeGuidelineUndo::replace(const std::vector<std::unique_ptr<MoGuidelineParam>>& from) {
    for (MoGuidelineParam* g : anime_->guidelines) delete g;
    anime_->guidelines.clear();
    for (const auto& g : from) anime_->guidelines.push_back(new MoGuidelineParam(*g));
}

void MoAnimeGuidelineUndo::onPerform() {
    backup.clear();
    for (const MoGuidelineParam* g : anime_->guidelines) backup.push_back(std::make_unique<MoGuidelineParam>(*g));
    replace(guidelines);
}

void MoAnimeGuidelineUndo::onRevert() { replace(backup); }

void MoAnimeGuidelineUndo::onUpdate() { requestUpdateAnimationViews(1); }

MoAnimeGuidelineUndo* MoAnime::updateAnimeGuidelineUndo(MoAnime* anime, std::vector<MoGuidelineParam*> guidelines) {
    auto* command = new MoAnimeGuidelineUndo();
    command->anime_ = anime;
    command->updateGuidelineParam(std::move(guidelines));
    return command;
}

// ---- part animations ----

void MoAnimeEnterPartAnime(MoAnime* anime, MoPart* part, MoPartAnime* partAnime) {
    // Indexing creates a null slot for an unknown part, so one lookup serves both the test and the
    // insertion.
    MoPartAnime*& slot = anime->animes[part];
    if (slot) {
        assertFailed(u"it == anime_->animes.end()");
        // The map's previous object would be lost once the slot is overwritten, so it is deleted,
        // unless it is the very one being entered.
        if (slot != partAnime) delete slot;
    }
    slot = partAnime;
    partAnime->animation = anime;
    partAnime->part = part;
}

// The part animation is detached but not deleted; the calling record becomes responsible for it.
// Its part pointer stays set, while the link to the animation is cleared.
void MoAnimeTakeOutPartAnime(MoAnime* anime, MoPart* part, MoPartAnime* partAnime) {
    const auto it = anime->animes.find(part);
    if (it == anime->animes.end()) assertFailed(u"it != anime_->animes.end()");
    else anime->animes.erase(it);
    partAnime->animation = nullptr;
    MoUndoCommand::requestUpdateCurveEditorPartAnime(partAnime);
}

// Once performed, the animation holds the object; before that, or after a revert, the record is
// the only owner and must free it.
MoAddPartAnimeUndo::~MoAddPartAnimeUndo() {
    if (!performed) delete partAnime;
}

void MoAddPartAnimeUndo::onPerform() { MoAnimeEnterPartAnime(anime_, part, partAnime); }
void MoAddPartAnimeUndo::onRevert() { MoAnimeTakeOutPartAnime(anime_, part, partAnime); }

void MoAddPartAnimeUndo::onUpdate() {
    requestUpdateAnimationViews(1);
    requestUpdatePartViews(part);
    requestUpdateModel(nullptr, 1);
}

// Mirror image of the add record: here the performed state is the one in which the object is out
// of the animation.
MoRemovePartAnimeUndo::~MoRemovePartAnimeUndo() {
    if (performed) delete partAnime;
}

void MoRemovePartAnimeUndo::onPerform() { MoAnimeTakeOutPartAnime(anime_, part, partAnime); }
void MoRemovePartAnimeUndo::onRevert() { MoAnimeEnterPartAnime(anime_, part, partAnime); }

void MoRemovePartAnimeUndo::onUpdate() {
    requestUpdatePartViews(part);
    requestUpdateModel(nullptr, 1);
}
