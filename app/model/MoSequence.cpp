/*
 * Lays the animations of a sequence end to end on one timeline, and keeps and archives the
 * sequence's own data. The timing calculation works only from its arguments and reads no member.
 * Renaming and dirty marking go through the owning pack when there is one. Saving and loading
 * share one serialize template, which fixes the element order for both.
 */
#include "app/model/MoSequence.h"

#include "app/model/MoSequencePack.h"
#include "app/serialization/MoValueTextForms.h"

#include <algorithm>
#include <limits>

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

// With sources at 30 and 60 fps the timeline runs at 60. Frames 0 to 9 of the 30 fps one, repeated
// twice, are 20 source frames, so they fill 20 * 60 / 30 = 40 timeline frames at speed 0.5.
MoSequenceTiming MoSequence::computeTiming(const std::vector<MoSequenceTiming::Source>& sources,
                                           MoSequenceType type, std::int32_t defaultFps,
                                           std::int32_t defaultFrameCount) {
    MoSequenceTiming timing;
    std::int32_t maxFps = 0;
    for (const auto& source : sources)
        if (source.found) maxFps = std::max(maxFps, source.fps);
    // The rate is used as a divisor below, so it must be at least 1 even when no source is found
    // and the default is zero or negative.
    if (maxFps < 1) maxFps = std::max(defaultFps, 1);
    std::int64_t start = 0;
    std::int64_t lastStart = 0;
    constexpr std::int64_t kMaxFrame = std::numeric_limits<std::int32_t>::max();
    // A source that was not found still adds an entry, with length 0 and speed 1, so ranges and
    // speeds keep the same indexes as the sources.
    for (const auto& source : sources) {
        std::int64_t length = 0;
        float speed = 1.0f;
        if (source.found) {
            // An animation without a usable rate plays at the sequence's rate.
            const std::int64_t fps = source.fps >= 1 ? source.fps : maxFps;
            // The end frame is inclusive, hence the + 1.
            const std::int64_t frames =
                (static_cast<std::int64_t>(source.endFrame) - source.startFrame + 1) * source.repeatCount;
            // The division drops fractions: 5 frames at 24 fps on a 30 fps timeline give 6, not
            // 6.25. A negative result becomes 0.
            length = std::clamp<std::int64_t>(frames * maxFps / fps, 0, kMaxFrame);
            speed = static_cast<float>(fps) / static_cast<float>(maxFps);
        }
        // The previous step added its full length, which may have passed the int32 limit. Start is
        // cut back before narrowing, and the stored length is trimmed so that start plus length
        // stays within the limit.
        start = std::min(start, kMaxFrame);
        timing.ranges.emplace_back(static_cast<std::int32_t>(start),
                                   static_cast<std::int32_t>(std::min(length, kMaxFrame - start)));
        timing.speeds.push_back(speed);
        lastStart = start;
        start += length;
    }
    std::int64_t total = std::min(start, kMaxFrame);
    if (total < 1) total = defaultFrameCount;
    timing.fps = maxFps;
    timing.frameCount = static_cast<std::int32_t>(total);
    // For lengths 40 and 30, last loops back to frame 40, keep stays on frame 69 and other types
    // return to 0.
    switch (type) {
    case MoSequenceType::last: timing.loopBackFrame = static_cast<std::int32_t>(lastStart); break;
    case MoSequenceType::keep: timing.loopBackFrame = std::max<std::int32_t>(timing.frameCount - 1, 0); break;
    default: timing.loopBackFrame = 0;
    }
    return timing;
}

MoSequence::MoSequence() { classId = MoClassId::sequence; }

MoSequence::MoSequence(const MoSequence& other)
    : MoProjectItem(other), index(other.index), type(other.type), list(other.list), pack_(other.pack_) {
    classId = MoClassId::sequence;
}

MoSequence::~MoSequence() = default;

bool MoSequence::setName(const UnicodeString& newName, UnicodeString* suggestion) {
    // The pack decides whether the name is accepted. Without a pack the name is taken as it is and
    // suggestion is left untouched.
    if (pack_) return pack_->changeSequenceName(this, newName, suggestion);
    name = newName;
    return true;
}

void MoSequence::onDirtyChanged(bool newModified) {
    // Only a change to modified is passed up. Clearing this flag leaves the pack's alone, since
    // other items may still hold changes.
    if (newModified && pack_) pack_->setDirty(true);
}

// The name is assigned directly, bypassing the pack's rename step in setName.
void MoSequence::copy(const MoSequence& other) {
    name = other.name;
    pack_ = other.pack_;
    index = other.index;
    type = other.type;
    list = other.list;
}

template <typename Archive>
bool MoSequence::serialize(Archive& archive, unsigned int version, bool) {
    archive & makeXmlNameValue(UnicodeString(), static_cast<MoProjectItem&>(*this), false);
    archive & makeXmlNameValue(u"index", index);
    serializeEnumByName(archive, u"type", &type, false);
    archive & makeXmlNameValue(u"list", list);
    return true;
}

bool MoSequence::save(MoXmlOutputArchive& archive, unsigned int version) const {
    return const_cast<MoSequence*>(this)->serialize(archive, version, true);
}

bool MoSequence::load(MoXmlInputArchive& archive, unsigned int version) {
    serialize(archive, version, false);
    return true;
}
