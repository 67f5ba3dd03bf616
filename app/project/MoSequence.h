#pragma once
// A sequence chains animations of the project's packs; the editor plays it
// as one generated animation. Sequences are held and stored by their
// sequence pack.

#include "app/serialization/MoProjectItem.h"

#include <cstdint>
#include <utility>
#include <vector>

class MoAnime;
class MoAnimePack;
class MoSequencePack;

// One animation of a sequence, played repeatCount times in a row.
class MoSequenceItem {
public:
    MoSequenceItem() = default;
    MoSequenceItem(const MoSequenceItem&) = default;
    MoSequenceItem& operator=(const MoSequenceItem&) = default;
    virtual ~MoSequenceItem() = default;

    virtual bool save(MoXmlOutputArchive& archive, unsigned int version) const;
    virtual bool load(MoXmlInputArchive& archive, unsigned int version);

    UnicodeString refAnimePack;
    UnicodeString refAnime;
    std::int32_t repeatCount = 1;
};

// Where the items of a sequence lie in its play animation.
struct MoSequenceTiming {
    // What the play animation needs of one item's animation; found is false
    // when the item names no animation of the project.
    struct Source {
        bool found = false;
        std::int32_t startFrame = 0;
        std::int32_t endFrame = 0;
        std::int32_t fps = 0;
        std::int32_t repeatCount = 1;
    };

    // (start frame, length) of each item, in item order.
    std::vector<std::pair<std::int32_t, std::int32_t>> ranges;
    // Playback speed of each item's instance (its rate over the sequence's).
    std::vector<float> speeds;
    std::int32_t fps = 0;
    std::int32_t frameCount = 0;
    std::int32_t loopBackFrame = 0;
};

class MoSequence : public MoProjectItem {
public:
    // The timing of a play animation for the sources of its items. A rate
    // below 1 (the fastest of the items, or an item's own) falls back on
    // defaultFps; lengths are computed in 64 bits and held to 32.
    static MoSequenceTiming computeTiming(const std::vector<MoSequenceTiming::Source>& sources, MoSequenceType type,
                                          std::int32_t defaultFps, std::int32_t defaultFrameCount);

    MoSequence();
    // Copies the item base, index, type, items and pack; the copy's play
    // animation stays empty until it is rebuilt.
    MoSequence(const MoSequence& other);
    ~MoSequence() override;

    // Inside a pack the pack renames (and may refuse, proposing a free name
    // in suggestion); outside one the name is taken as it is.
    bool setName(const UnicodeString& newName, UnicodeString* suggestion) override;
    UnicodeString ToString() const override { return UnicodeString(); }
    void onDirtyChanged(bool newModified) override;

    // Name, pack, index, type and items of other; tags, the play animation
    // and the ranges stay.
    void copy(const MoSequence& other);

    bool save(MoXmlOutputArchive& archive, unsigned int version) const;
    bool load(MoXmlInputArchive& archive, unsigned int version);

    // Rebuilds the play animation from the items: one instance part per item,
    // shown in turn. Edits the private pack directly, never recorded for undo;
    // the caller holds the GL lock.
    void updateAnimation();

    std::int32_t index = 0;
    MoSequenceType type = MoSequenceType::last;
    std::vector<MoSequenceItem> list;
    MoSequencePack* pack_ = nullptr;   // not owned
    // (start frame, length) of each item in the play animation.
    std::vector<std::pair<std::int32_t, std::int32_t>> itemRanges_;
    // The private pack of the play animation (owned) with its "Setup" and
    // the play animation itself (owned by the pack).
    MoAnimePack* animePack_ = nullptr;
    MoAnime* anime_ = nullptr;

private:
    void createPlayAnimation();

    template <typename Archive>
    bool serialize(Archive& archive, unsigned int version, bool saving);
};
