/*
 * Turns a list of animation references into one generated animation that plays them back to back.
 * The rebuild resolves each item, passes frame range, rate and repeat count to the timing
 * calculation, and then sets keys on one instance part per item so that they appear in turn. The
 * timing is a plain calculation without access to any sequence. The generated animation lives in a
 * private pack made by the constructors and is neither stored nor copied, so after loading,
 * copying or editing the items it is out of date until updateAnimation is called.
 */
#include "app/project/MoSequence.h"

#include "app/model/MoAnime.h"
#include "app/model/MoAnimePack.h"
#include "app/model/MoInstanceAttr.h"
#include "app/model/MoKeyValue.h"
#include "app/model/MoKeyframe.h"
#include "app/model/MoModel.h"
#include "app/model/MoPart.h"
#include "app/model/MoPartAnime.h"
#include "app/model/MoViewSettings.h"
#include "app/project/MoProjectDefaults.h"
#include "app/project/MoSequencePack.h"
#include "app/serialization/MoValueTextForms.h"
#include "app/undo/MoUndoRecording.h"

#include <algorithm>
#include <limits>

// The names must match those in load, or the values are not found again.
bool MoSequenceItem::save(MoXmlOutputArchive& archive, unsigned int) const {
    archive & makeXmlNameValue(u"refAnimePack", refAnimePack);
    archive & makeXmlNameValue(u"refAnime", refAnime);
    archive & makeXmlNameValue(u"repeatCount", repeatCount);
    return true;
}

bool MoSequenceItem::load(MoXmlInputArchive& archive, unsigned int) {
    archive & makeXmlNameValue(u"refAnimePack", refAnimePack);
    archive & makeXmlNameValue(u"refAnime", refAnime);
    archive & makeXmlNameValue(u"repeatCount", repeatCount);
    return true;
}

// Each source yields one range and one speed, found or not, so index i means the same item
// everywhere. Example: frames 0 to 29 at 30 fps played twice, then 0 to 59 at 60 fps once. The
// rate is 60, the ranges are (0, 120) and (120, 60), the speeds 0.5 and 1, and frameCount is 180.
// The loop-back frame is 120 for last, 179 for keep and otherwise 0.
MoSequenceTiming MoSequence::computeTiming(const std::vector<MoSequenceTiming::Source>& sources,
                                           MoSequenceType type, std::int32_t defaultFps,
                                           std::int32_t defaultFrameCount) {
    MoSequenceTiming timing;
    std::int32_t maxFps = 0;
    for (const auto& source : sources)
        if (source.found) maxFps = std::max(maxFps, source.fps);
    // Keeps the rate at 1 or more even if the default is not, since it is used as a divisor below.
    if (maxFps < 1) maxFps = std::max(defaultFps, 1);
    std::int64_t start = 0;
    std::int64_t lastStart = 0;
    constexpr std::int64_t kMaxFrame = std::numeric_limits<std::int32_t>::max();
    for (const auto& source : sources) {
        std::int64_t length = 0;
        float speed = 1.0f;
        if (source.found) {
            // An animation without a usable rate plays at the sequence's rate.
            const std::int64_t fps = source.fps >= 1 ? source.fps : maxFps;
            // The end frame belongs to the animation, hence the + 1. An end before the start gives
            // a count of zero or less, which the clamp turns into length 0.
            const std::int64_t frames =
                (static_cast<std::int64_t>(source.endFrame) - source.startFrame + 1) * source.repeatCount;
            // The division drops fractions: 5 frames at 24 fps in a sequence at 60 fps take 12
            // frames, not 12.5.
            length = std::clamp<std::int64_t>(frames * maxFps / fps, 0, kMaxFrame);
            speed = static_cast<float>(fps) / static_cast<float>(maxFps);
        }
        // The start is capped first and the length then cut to what is left, so start plus length
        // stays within 32 bits.
        start = std::min(start, kMaxFrame);
        timing.ranges.emplace_back(static_cast<std::int32_t>(start),
                                   static_cast<std::int32_t>(std::min(length, kMaxFrame - start)));
        timing.speeds.push_back(speed);
        // Follows the last item even if its length is 0.
        lastStart = start;
        start += length;
    }
    std::int64_t total = std::min(start, kMaxFrame);
    // An empty list, or one whose items all have length 0, still gets a playable length.
    if (total < 1) total = defaultFrameCount;
    timing.fps = maxFps;
    timing.frameCount = static_cast<std::int32_t>(total);
    switch (type) {
    case MoSequenceType::last: timing.loopBackFrame = static_cast<std::int32_t>(lastStart); break;
    case MoSequenceType::keep: timing.loopBackFrame = std::max<std::int32_t>(timing.frameCount - 1, 0); break;
    default: timing.loopBackFrame = 0;
    }
    return timing;
}

MoSequence::MoSequence() {
    classId = MoClassId::sequence;
    createPlayAnimation();
}

// The copy gets a private pack of its own; sharing the pointer would make both destructors delete
// the same pack.
MoSequence::MoSequence(const MoSequence& other)
    : MoProjectItem(other), index(other.index), type(other.type), list(other.list), pack_(other.pack_) {
    classId = MoClassId::sequence;
    createPlayAnimation();
}

MoSequence::~MoSequence() { delete animePack_; }

void MoSequence::createPlayAnimation() {
    MoUndoRecordingGuard notRecorded;
    animePack_ = new MoAnimePack();
    animePack_->createAnime(u"Setup", true, true);
    anime_ = animePack_->createAnime(name, true, false);
}

namespace {

// The key of the kind at the frame on the part animation, made when missing.
template <typename T>
void setKey(MoPartAnime* partAnime, MoAttributeKind kind, int frame, T value) {
    // The value type is deduced from the argument, so callers must pass exactly the type the kind
    // stores, such as float for a position and bool for HIDE. Without a key or value nothing is
    // set.
    if (MoKeyframe* key = partAnime->ensureKeyframe(kind, frame); key && key->value) key->value->set<T>(std::move(value));
}

// Carries the findings of the first pass over the items to the second, because no start frame is
// known before all rates have been seen.
struct PlayedItem {
    MoSequenceItem item;
    MoAnime* anime = nullptr;
    MoPartAnime* partAnime = nullptr;
};

} // namespace

// Removes the instance parts of the last build, creates new ones while collecting the timing
// sources, and sets the start-dependent keys once the timing is known.
void MoSequence::updateAnimation() {
    MoUndoRecordingGuard notRecorded;
    const UnicodeString packName = pack_ ? pack_->name : UnicodeString();
    animePack_->path = packName;
    animePack_->name = packName;
    anime_->name = name;

    MoModel* model = animePack_->model;
    MoPart* root = model->getRootPart();
    std::vector<MoPart*> instanceParts;
    // Collected separately first, since removing parts changes the model's own list.
    for (MoPart* part : model->getPartList())
        if (part != root) instanceParts.push_back(part);
    for (MoPart* part : instanceParts)
        if (part->parent == root) model->removePart(part, true, nullptr, true);
    if (root) {
        root->locked = true;
        root->expandAttribute = false;
        root->expandChildren = false;
    }
    itemRanges_.clear();

    const MoProjectDefaultsSource* stored = MoGetProjectDefaultsSource();
    // Built-in defaults step in when there is no source or it has no animation settings.
    const MoAnimationSettings defaults =
        stored && stored->animationSettings() ? *stored->animationSettings() : MoAnimationSettings();
    std::vector<PlayedItem> played;
    std::vector<MoSequenceTiming::Source> sources;
    std::int32_t maxWidth = 0;
    std::int32_t maxHeight = 0;
    for (const MoSequenceItem& item : list) {
        // May be null. The item still gets a part and a source, which keeps played, sources and
        // ranges at equal length.
        MoAnime* referenced = MoFindAnime(item.refAnimePack, item.refAnime);
        auto* part = new MoPart();
        part->locked = true;
        part->expandAttribute = false;
        part->expandChildren = false;
        part->name = model->getUniquePartName(item.refAnime, false);
        part->type = MoPartType::instance;
        part->referencedAnime = referenced;
        model->addPart(nullptr, part, MoTreeInsertPosition::FirstChild);
        MoPartAnime* partAnime = anime_->anime(part);
        if (!partAnime) {
            partAnime = new MoPartAnime(anime_, part);
            anime_->addPartAnime(part, partAnime);
        }
        // Hidden from the start; the second pass shows each part from its own start frame. For an
        // item starting at 0 that later key replaces this one.
        setKey(partAnime, MoAttributeKind::HIDE, 0, true);

        MoSequenceTiming::Source source;
        source.repeatCount = item.repeatCount;
        if (referenced) {
            const MoAnimationSettings& settings = referenced->settings;
            // Width and height are maximised separately: canvases of 100 x 300 and 200 x 50 give
            // 200 x 300.
            maxWidth = std::max(maxWidth, settings.canvasSize.x);
            maxHeight = std::max(maxHeight, settings.canvasSize.y);
            source.found = true;
            source.startFrame = settings.startFrame;
            source.endFrame = settings.endFrame;
            source.fps = settings.fps;
        }
        sources.push_back(source);
        played.push_back({item, referenced, partAnime});
    }
    if (maxWidth < 1) maxWidth = defaults.canvasSize.x;
    if (maxHeight < 1) maxHeight = defaults.canvasSize.y;

    const MoSequenceTiming timing = computeTiming(sources, type, defaults.fps, defaults.frameCount);
    MoPartAnime* previous = nullptr;
    for (std::size_t i = 0; i < played.size(); ++i) {
        const PlayedItem& entry = played[i];
        const std::int32_t start = timing.ranges[i].first;
        if (entry.anime) {
            const MoVector2& pivot = entry.anime->settings.pivot;
            // The pivot scales the common canvas, not the item's own: width 400 and pivot 0.25
            // give 100.
            setKey(entry.partAnime, MoAttributeKind::POSX, 0, static_cast<float>(maxWidth) * pivot.x);
            setKey(entry.partAnime, MoAttributeKind::POSY, 0, static_cast<float>(maxHeight) * pivot.y);
        }
        MoInstanceAttr instance;
        instance.loopNum = entry.item.repeatCount;
        // An unresolved item takes the default rate over the sequence's, not the placeholder speed
        // 1 from the timing.
        instance.speed = entry.anime ? timing.speeds[i]
                                     : static_cast<float>(defaults.fps) / static_cast<float>(timing.fps);
        // Hiding the previous part at the frame where this one appears leaves one visible at a
        // time. An item of length 0 is shown and hidden at the same frame, and the later key wins,
        // so it never appears. The last part stays visible.
        if (previous) setKey(previous, MoAttributeKind::HIDE, start, true);
        setKey(entry.partAnime, MoAttributeKind::HIDE, start, false);
        setKey(entry.partAnime, MoAttributeKind::IPRM, start, instance);
        itemRanges_.push_back(timing.ranges[i]);
        previous = entry.partAnime;
    }

    MoAnimationSettings& settings = anime_->settings;
    const MoLayoutViewSettings view =
        stored && stored->layoutViewSettings() ? *stored->layoutViewSettings() : MoLayoutViewSettings();
    settings.bgColor = view.bgColor;
    settings.gridColor = view.gridColor;
    settings.gridSize = view.gridSize;
    settings.canvasSize = MoIntPoint(maxWidth, maxHeight);
    settings.sortMode = MoSortMode::prio;
    settings.frameCount = timing.frameCount;
    settings.fps = timing.fps;
    settings.startFrame = 0;
    // The end frame is inclusive: 180 frames end at 179.
    settings.endFrame = std::max(timing.frameCount - 1, 0);
    // Here the field carries the loop-back frame chosen by the sequence type, not the end of the
    // range set above.
    anime_->playEndFrame = timing.loopBackFrame;
    anime_->isSequenceAnime = true;
}

bool MoSequence::setName(const UnicodeString& newName, UnicodeString* suggestion) {
    if (pack_) return pack_->changeSequenceName(this, newName, suggestion);
    name = newName;
    return true;
}

void MoSequence::onDirtyChanged(bool newModified) {
    // Only a change to modified is passed up. A sequence becoming unmodified says nothing about
    // the others in the pack.
    if (newModified && pack_) pack_->setDirty(true);
}

// Takes over the pack pointer without entering this sequence in the pack's list.
void MoSequence::copy(const MoSequence& other) {
    name = other.name;
    pack_ = other.pack_;
    index = other.index;
    type = other.type;
    list = other.list;
}

// One body serves both directions, so that saved and loaded fields cannot drift apart; the archive
// type decides whether & writes or reads.
template <typename Archive>
bool MoSequence::serialize(Archive& archive, unsigned int version, bool) {
    archive & makeXmlNameValue(UnicodeString(), static_cast<MoProjectItem&>(*this), false);
    archive & makeXmlNameValue(u"index", index);
    serializeEnumByName(archive, u"type", &type, false);
    archive & makeXmlNameValue(u"list", list);
    return true;
}

bool MoSequence::save(MoXmlOutputArchive& archive, unsigned int version) const {
    // The shared body needs mutable access for loading; with an output archive the fields are only
    // written out.
    return const_cast<MoSequence*>(this)->serialize(archive, version, true);
}

bool MoSequence::load(MoXmlInputArchive& archive, unsigned int version) {
    serialize(archive, version, false);
    return true;
}
