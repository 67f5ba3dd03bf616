/*
 * Keeps one animation's part animations, labels, guidelines and background images, and moves them
 * to and from XML. Part animations enter the map through addPartAnime, which either changes it
 * directly or, while undo is recording and a pack is set, hands the change to a record executed on
 * the pack. Copying therefore switches recording off first. Loading reads the settings before the
 * images and part animations, because the image paths come from them. The setup animation serves
 * as a fallback for cells and is looked up through the pack, with a cache for pack members.
 */
#include "app/model/MoAnime.h"

#include "app/foundation/MoAssert.h"
#include "app/foundation/MoLog.h"
#include "app/foundation/MoMessage.h"
#include "app/foundation/MoPath.h"
#include "app/foundation/MoScopedValue.h"
#include "app/globalundo/MoExecuteCommand.h"
#include "app/model/MoAnimePack.h"
#include "app/model/MoAnimeUndo.h"
#include "app/model/MoAttribute.h"
#include "app/model/MoBgImage.h"
#include "app/model/MoCellRef.h"
#include "app/model/MoLocationString.h"
#include "app/model/MoModel.h"
#include "app/model/MoPart.h"
#include "app/model/MoPartAnime.h"
#include "app/serialization/MoCurrentProject.h"
#include "app/serialization/MoDocumentOwner.h"
#include "app/serialization/MoEditorVersion.h"
#include "app/undo/MoUndoCommand.h"
#include "app/undo/MoUndoRecording.h"
#include "platform/bitmap/Bitmap.h"

#include <memory>

MoAnime* MoAnime::currentSerializing = nullptr;

namespace {

// Null has to be accepted: while loading, a part animation may be reported before it is known
// whether its part exists.
UnicodeString nameOrUnknown(const MoProjectItem* item) { return item ? item->name : UnicodeString(u"???"); }

void warnNoKeys(const MoPart* part, const MoAnime* anime) {
    MoLogWarn(u"No keys but part anime exists. part: " + nameOrUnknown(part) + u" anime: " + nameOrUnknown(anime));
}

} // namespace

// Without a current project the settings keep the defaults of their class.
MoAnime::MoAnime() {
    classId = MoClassId::animation;
    if (const MoDocumentOwner* project = MoCurrentProject()) settings = project->animationSettings();
}

// Members not named here keep their initial values: the copy has isSetup false, no thumbnail and
// no cached setup animation. The thumbnail is owned, so copying its pointer would have both
// animations delete it.
MoAnime::MoAnime(const MoAnime& src) : MoProjectItem(src) {
    classId = MoClassId::animation;
    overrideSettings = src.overrideSettings;
    settings = src.settings;
    for (const MoLabel* label : src.labels) labels.push_back(new MoLabel(*label));
    for (const MoGuidelineParam* guideline : src.guidelines) guidelines.push_back(new MoGuidelineParam(*guideline));
    animePack = src.animePack;
    model = src.model;
    {
        // animePack is already set at this point, so with recording on addPartAnime would put each
        // copied part animation on the pack's undo buffer instead of just storing it here.
        MoUndoRecordingGuard recordingOff;
        for (const auto& [part, partAnime] : src.animes) {
            MoPart* p = const_cast<MoPart*>(part);
            addPartAnime(p, new MoPartAnime(*partAnime, this, p));
        }
    }
    loop = src.loop;
    // The images are opened anew from the copied paths, since each animation deletes its own.
    BGImageLoad(true);
    BGImageLoad(false);
}

MoAnime::~MoAnime() {
    for (auto& [part, partAnime] : animes) delete partAnime;
    animes.clear();
    delete thumbnail;
    delete bgImages[0];
    delete bgImages[1];
    for (MoGuidelineParam* guideline : guidelines) delete guideline;
    for (MoLabel* label : labels) delete label;
}

// ---- part animations ----

MoPartAnime* MoAnime::anime(const MoPart* part) const {
    const auto it = animes.find(part);
    return it == animes.end() ? nullptr : it->second;
}

// Only builds the record; the map changes when the record is executed. Unlike the direct path of
// addPartAnime, which replaces an existing entry, this one asserts that the part has none yet. The
// part animation must belong to no animation or to this one.
MoAddPartAnimeUndo* MoAnime::createAddPartAnimeUndo(MoAnime* anime, MoPart* part, MoPartAnime* partAnime) {
    if (anime->animes.count(part)) assertFailed(u"The anime was already added");
    if (!part) assertFailed(u"must exist->%s", {u"part", UnicodeString()});
    if (partAnime && partAnime->animation && partAnime->animation != anime)
        assertFailed(u"!pa->animation || pa->animation == anime_");
    auto* command = new MoAddPartAnimeUndo();
    command->anime_ = anime;
    command->part = part;
    command->partAnime = partAnime;
    return command;
}

void MoAnime::addPartAnime(MoPart* part, MoPartAnime* partAnime) {
    // Without a pack there is no buffer to take the record.
    if (MoIsUndoRecording() && animePack) {
        MoExecuteCommand(animePack, createAddPartAnimeUndo(this, part, partAnime));
        return;
    }
    if (!part) {
        // A part animation is never kept under no part.
        assertFailed(u"must exist->%s", {u"part", UnicodeString()});
        delete partAnime;
        return;
    }
    MoPartAnime*& slot = animes[part];
    // The map owns its values, so a replaced one is deleted here. Adding the same object again
    // must not delete it, as the slot would then keep a freed pointer.
    if (slot && slot != partAnime) delete slot;
    slot = partAnime;
    // Both back links are set here, so the caller need not have filled them in.
    partAnime->animation = this;
    partAnime->part = part;
}

MoPartAnime* MoAnime::removePartAnime(MoPart* part, bool deleteIt) {
    const auto it = animes.find(part);
    if (it == animes.end()) return nullptr;
    MoPartAnime* partAnime = it->second;
    // Deleting goes past the undo record even while recording, because a record has to keep the
    // part animation alive to put it back.
    if (MoIsUndoRecording() && animePack && !deleteIt) {
        auto* command = new MoRemovePartAnimeUndo();
        command->anime_ = this;
        command->part = part;
        command->partAnime = partAnime;
        MoExecuteCommand(animePack, command);
        return partAnime;
    }
    animes.erase(it);
    // Requested while the part animation still exists; it may be deleted just below.
    MoUndoCommand::requestUpdateCurveEditorPartAnime(partAnime);
    if (deleteIt) {
        delete partAnime;
        return nullptr;
    }
    // Clearing the link lets the part animation be added to another animation, which
    // createAddPartAnimeUndo would otherwise reject.
    partAnime->animation = nullptr;
    return partAnime;
}

MoPartAnime* MoAnime::getOrCreatePartAnime(MoPart* part, int frame) {
    if (MoPartAnime* existing = anime(part)) return existing;
    auto* partAnime = new MoPartAnime(this, part);
    addPartAnime(part, partAnime);
    // A negative frame leaves the new part animation without keys, as ensureRootHideKey needs.
    if (frame >= 0 && part) partAnime->setDefaultKeys(frame, part->type);
    return partAnime;
}

// ---- frames ----

void MoAnime::insertFrames(int at, int count, const std::vector<MoPart*>* parts) {
    // A part must be listed once only, as each mention shifts its keys again. Parts without a part
    // animation are skipped.
    if (parts) {
        for (MoPart* part : *parts)
            if (MoPartAnime* partAnime = anime(part)) partAnime->shiftKeyframes(at, count);
    } else {
        for (const auto& [part, partAnime] : animes) partAnime->shiftKeyframes(at, count);
    }
    // The length changes even if only some parts were shifted. Labels, startFrame and endFrame are
    // left to the caller.
    settings.frameCount += count;
}

void MoAnime::deleteFrames(int at, int count, const std::vector<MoPart*>* parts) {
    std::vector<MoPartAnime*> targets;
    if (parts) {
        for (MoPart* part : *parts)
            if (MoPartAnime* partAnime = anime(part)) targets.push_back(partAnime);
    } else {
        for (const auto& [part, partAnime] : animes) targets.push_back(partAnime);
    }
    // Removal has to come first, or keys shifted into the range would be removed too. With at 5
    // and count 3, the keys on 5 to 7 go, then a key on 8 moves to 5; a frameCount of 20 becomes
    // 17.
    for (MoPartAnime* partAnime : targets) {
        partAnime->removeKeyframesInRange(at, at + count - 1);
        partAnime->shiftKeyframes(at + 1, -count);
    }
    settings.frameCount -= count;
}

// ---- labels ----

int MoAnime::findLabelTime(const UnicodeString& labelName) const {
    for (const MoLabel* label : labels)
        if (label->name == labelName) return label->time;
    // Serves as "no such label"; labelToFrame tests for it.
    return -1;
}

MoLabel* MoAnime::getLabelAt(int time) const {
    for (MoLabel* label : labels)
        if (label->time == time) return label;
    return nullptr;
}

// With a play range of 10 to 50, "_end" and -5 give 45, while a label at 45 with offset 10 gives
// 55, clamped to 50. An unknown label counts as frame 0, so offset 3 gives 3, raised to 10.
int MoAnime::labelToFrame(const UnicodeString& label, int offset) const {
    const int start = settings.startFrame;
    const int end = settings.endFrame;
    int f;
    if (label == u"_start") {
        f = start + offset;
    } else if (label == u"_end") {
        f = end + offset;
    } else if (label == u"none") {
        return offset;
    } else {
        const int t = findLabelTime(label);
        f = t != -1 ? t + offset : offset;
    }
    // The upper limit is applied last, so it wins if the range is reversed.
    if (f < start) f = start;
    if (f > end) f = end;
    return f;
}

// ---- setup animation ----

void MoAnime::setMySetupAnimation() {
    setupAnimeCache = nullptr;
    if (!animePack) return;
    MoAnime* setup = animePack->getSetupAnimation();
    // Only a member of the pack keeps the answer: the pack clears the caches
    // of its members when its animations change.
    if (animePack->anime(name) == this) setupAnimeCache = setup;
}

// An animation outside the pack's list never gets a cached answer and asks the pack on every call.
// The same holds while the pack has no setup animation, since null is not remembered as a result.
MoAnime* MoAnime::getMySetupAnimation() {
    if (setupAnimeCache) return setupAnimeCache;
    setMySetupAnimation();
    if (setupAnimeCache) return setupAnimeCache;
    return animePack ? animePack->getSetupAnimation() : nullptr;
}

MoCell* MoAnime::getSetupMesh(MoPart* part, int frame) {
    MoCellRef ref;
    bool found = false;
    // An own CELL track decides alone: if its reference yields no cell, the setup animation is not
    // consulted.
    if (const MoPartAnime* own = anime(part))
        if (const MoAttribute* track = own->getAttribute(MoAttributeKind::CELL)) {
            track->value(frame, &ref);
            found = true;
        }
    if (!found)
        if (MoAnime* setup = getMySetupAnimation())
            if (const MoPartAnime* partAnime = setup->anime(part))
                if (const MoAttribute* track = partAnime->getAttribute(MoAttributeKind::CELL)) {
                    // The setup animation is read at frame 0 whatever frame was asked for, as
                    // saving and loading hold it to a single frame.
                    track->value(0, &ref);
                    found = true;
                }
    return found ? ref.getCell() : nullptr;
}

// ---- background images ----

MoBgImage* MoAnime::BGImageOpen(const UnicodeString& imagePath) {
    MoDocumentOwner* project = MoCurrentProject();
    if (!project || imagePath.IsEmpty()) return nullptr;
    // The pointer frees the image if loading fails; on success release hands it to the caller.
    auto image = std::make_unique<MoBgImage>();
    image->project = project;
    image->path = MoPath::makeAbsolute(project->ownerDirectory(), imagePath);
    if (!image->load()) return nullptr;
    return image.release();
}

void MoAnime::BGImageLoad(bool front) {
    const int i = front ? 0 : 1;
    delete bgImages[i];
    // Cleared before opening, so the slot does not hold a freed pointer while BGImageOpen runs.
    bgImages[i] = nullptr;
    bgImages[i] = BGImageOpen(settings.bgSettings[i].imagePath);
}

// ---- repairs and references ----

bool MoAnime::ensureRootHideKey() {
    MoPart* root = model ? model->rootPart : nullptr;
    if (!root) return false;
    // With -1 no default keys are set, so a part animation created here is still empty when the
    // HIDE track is looked for.
    MoPartAnime* partAnime = getOrCreatePartAnime(root, -1);
    if (partAnime->hasAttribute(MoAttributeKind::HIDE)) return false;
    partAnime->addKeyframe(MoAttributeKind::HIDE, 0, nullptr);
    writeLog(MoLogLevel::info,
             MoGetMessageDirect_(u"Message_InfoAddedHideKeyOnRootPart", {}) +
                 MoMakeKeyframeLocationString(0, MoAttributeKind::HIDE, partAnime, this, animePack,
                                              MoCurrentProject()));
    return true;
}

bool MoAnime::fixToPartAnimeData() {
    bool changed = false;
    // No early exit: every part animation has to be repaired, not just the first that needs it.
    for (const auto& [part, partAnime] : animes)
        if (partAnime->fixToData()) changed = true;
    return changed;
}

void MoAnime::collectReferencedCellMaps(std::vector<MoCellMap*>* maps, std::set<int>* missingMapIds) const {
    for (const auto& [part, partAnime] : animes) partAnime->collectReferencedCellMaps(maps, missingMapIds);
}

// ---- project item ----

bool MoAnime::setName(const UnicodeString& newName, UnicodeString* suggestion) {
    // In a pack the rename is left to the pack, which may refuse it. Outside one the name is taken
    // unchecked and suggestion is not filled in.
    if (animePack) return animePack->renameAnime(this, newName, suggestion);
    name = newName;
    return true;
}

void MoAnime::onDirtyChanged(bool newModified) {
    if (newModified == modified) return;
    modified = newModified;
    // Only becoming modified is passed up; an animation turning clean says nothing about the rest
    // of its pack.
    if (newModified && animePack) animePack->setDirty(true);
}

void MoAnime::releaseThumbnail() {
    delete thumbnail;
    thumbnail = nullptr;
}

// ---- XML ----

bool MoAnime::saveToArchive(MoXmlOutputArchive& archive, unsigned int) const {
    auto& self = const_cast<MoAnime&>(*this);
    // Names the animation being written for as long as this call lasts; loading does the same.
    MoScopedValue<MoAnime*> serializing(&currentSerializing, &self);
    const MoEditorVersionId v = MoGetEditorVersionToSave();
    // Although the method is const, this changes the live settings, not just the written ones:
    // after saving, a setup animation really is one frame long.
    if (isSetup) {
        self.settings.frameCount = 1;
        self.settings.startFrame = 0;
        self.settings.endFrame = 0;
    }
    MoProjectItem::save(archive, 0);
    archive & makeXmlNameValue(u"overrideSettings", self.overrideSettings);
    archive & makeXmlNameValue(u"settings", self.settings);
    archive & makeXmlNameValue(u"labels", self.labels);
    if (v >= MoEditorVersionId::v6_4) archive & makeXmlNameValue(u"guidelines", self.guidelines);
    if (v >= MoEditorVersionId::v6_0) archive & makeXmlNameValue(u"isSetup", self.isSetup);
    // The list is a short-lived wrapper that puts the part animations under one "partAnimes"
    // element; it owns nothing.
    MoPartAnimeList list(&self);
    archive & makeXmlNameValue(u"partAnimes", list);
    return true;
}

bool MoAnime::loadFromArchive(MoXmlInputArchive& archive, unsigned int) {
    MoScopedValue<MoAnime*> serializing(&currentSerializing, this);
    MoProjectItem::load(archive, 0);
    {
        MoScopedValue<bool> quiet(&archive.logMissingValues, false);
        archive & makeXmlNameValue(u"overrideSettings", overrideSettings);
    }
    archive & makeXmlNameValue(u"settings", settings);
    archive & makeXmlNameValue(u"labels", labels);
    {
        MoScopedValue<bool> quiet(&archive.logMissingValues, false);
        archive & makeXmlNameValue(u"guidelines", guidelines);
        archive & makeXmlNameValue(u"isSetup", isSetup);
    }
    // Has to wait until both settings and isSetup are read, since the settings element would
    // overwrite the values set here.
    if (isSetup) {
        settings.frameCount = 1;
        settings.startFrame = 0;
        settings.endFrame = 0;
    }
    // The paths are known only once the settings are read.
    BGImageLoad(true);
    BGImageLoad(false);
    MoPartAnimeList list(this);
    // The result is that of the part animations alone; the earlier reads do not affect it.
    return archive & makeXmlNameValue(u"partAnimes", list);
}

bool MoPartAnimeList::save(MoXmlOutputArchive& archive, unsigned int) const {
    // The animation's map is ordered by part pointer, which can differ from run to run. Sorting by
    // arrayIndex gives a stable order: parts with indices 2, 0 and 1 are written as 0, 1, 2. Two
    // parts sharing an index would lose one entry, hence the assertion.
    std::map<int, const MoPartAnime*> byIndex;
    for (const auto& [part, partAnime] : anime->animes) {
        if (byIndex.count(part->arrayIndex))
            assertFailed(u"partAnimes.find(e.first->arrayIndex) == partAnimes.end()");
        byIndex[part->arrayIndex] = partAnime;
    }
    for (const auto& [index, partAnime] : byIndex) {
        // Part animations without keys are not written, and the loader drops them as well.
        if (partAnime->attrKeyListDic_.empty()) {
            warnNoKeys(partAnime->part, anime);
            continue;
        }
        const auto element = archive.enterElement(u"partAnime");
        partAnime->save(archive, 0);
        archive.popNode(element);
    }
    return true;
}

bool MoPartAnimeList::load(MoXmlInputArchive& archive, unsigned int) {
    for (int i = 0;; ++i) {
        const auto element = archive.enterElement(i);
        if (!element) break;
        // Owned here until it is handed over, so every continue or return below frees it.
        auto partAnime = std::make_unique<MoPartAnime>(anime, nullptr);
        const bool ok = partAnime->load(archive, 0);
        // The element is left before the result is looked at, so the archive is back at the list
        // on failure too. Part animations added in earlier rounds then stay in the animation.
        archive.popNode(element);
        if (!ok) {
            writeLog(MoLogLevel::error, u"Failed to read partAnime: count:%d", {i});
            return false;
        }
        // Tested before the missing part, so a keyless entry is dropped without marking the pack
        // as modified.
        if (partAnime->attrKeyListDic_.empty()) {
            warnNoKeys(partAnime->part, anime);
            continue;
        }
        if (!partAnime->part) {
            // Its part is not in the model: nothing could show or save it.
            MoLogWarn(u"Part anime of a missing part was dropped. anime: " + anime->name);
            // The content in memory now differs from the file, so the pack is told.
            if (anime->animePack) anime->animePack->setModifiedOnLoad();
            continue;
        }
        // Fetched beforehand because the order in which arguments are evaluated is not fixed:
        // release could run first and leave a null pointer to read the part from.
        MoPart* part = partAnime->part;
        anime->addPartAnime(part, partAnime.release());
    }
    return true;
}
