#pragma once
// What is selected in the timeline: part rows, attribute lines of the
// active part, keys on part rows and keys on attribute lines. Each of the
// four containers is either borrowed (from the timeline panel or the
// controller's buffers) or owned by the record, one flag each; a record
// filled from the live selection must be turned into an owned copy with
// Duplicate before the next read of the selection.

#include "app/foundation/MoAttributeKind.h"

#include <climits>
#include <cstdint>
#include <set>
#include <utility>
#include <vector>

class MoPart;

// What the selection reads of the timeline and the preview player: the part
// rows in display order, the current frame and the play range. The editor
// controller installs its windows' answers; without a source no row is
// shown, the current frame is 0 and no range or animation is played.
class MoTimelineRowSource {
public:
    virtual ~MoTimelineRowSource() = default;
    virtual void getDisplayedParts(std::vector<MoPart*>& out) const = 0;
    virtual std::int32_t currentFrame() const = 0;
    virtual bool playRangeSet() const = 0;
    virtual std::int32_t playRangeFirst() const = 0;
    virtual std::int32_t playRangeLast() const = 0;
    // The frame count of the played animation, -1 without one.
    virtual std::int32_t playedFrameCount() const = 0;
};

// Installs the source (not owned; null removes it); returns the previous one.
MoTimelineRowSource* MoSetTimelineRowSource(MoTimelineRowSource* source);
MoTimelineRowSource* MoGetTimelineRowSource();

class MoFrameControlSelection {
public:
    using PartList = std::vector<MoPart*>;
    using AttributeKindSet = std::set<MoAttributeKind>;
    using PartKey = std::pair<MoPart*, std::int32_t>;
    using PartKeySet = std::set<PartKey>;
    using AttributeKey = std::pair<MoAttributeKind, std::int32_t>;
    using AttributeKeySet = std::set<AttributeKey>;

    static constexpr std::int32_t kEmptyFirstFrame = INT32_MAX;
    static constexpr std::int32_t kEmptyLastFrame = INT32_MIN;

    MoFrameControlSelection();
    ~MoFrameControlSelection();
    MoFrameControlSelection(const MoFrameControlSelection&) = delete;
    MoFrameControlSelection& operator=(const MoFrameControlSelection&) = delete;

    // A new record that owns copies of every container this one holds.
    MoFrameControlSelection* Duplicate() const;
    // Drops the rows (parts, attribute lines) and/or the keys with the frame
    // range; owned containers are deleted, borrowed ones only let go.
    void Clear(bool clearRows, bool clearKeys);

    // Adds a part row; a record with part rows carries no attribute lines.
    void selectPart(MoPart* part);
    void selectPartKey(MoPart* part, std::int32_t frame);
    void selectAttributeKey(MoAttributeKind kind, std::int32_t frame);
    void extendFrameRange(std::int32_t frame);
    // Moves the selected keys (the part keys when there are any, else the
    // attribute keys) by delta; keys that leave 0..lastFrame are dropped.
    void shiftFrames(std::int32_t delta, std::int32_t lastFrame);

    // Rebuilds keyParts and orderedPartKeys in the timeline's row order and
    // appends the row index of each key part to rows when given.
    void getKeyPartRows(std::vector<std::int32_t>* rows) const;
    // The same against a given list of displayed parts in row order.
    void getKeyPartRows(const PartList& displayedParts, std::vector<std::int32_t>* rows) const;
    const PartList& getKeyParts() const;
    void getSelectedFramesOfPart(std::vector<std::int32_t>& out, MoPart* part) const;
    void getSelectedFramesOfAttribute(std::vector<std::int32_t>& out, MoAttributeKind kind) const;
    // The frames of the player's play range, the timeline's current frame
    // listed once when includeCurrent is set. Reads no member.
    void getPlayRangeFrames(std::vector<std::int32_t>& out, bool includeCurrent) const;

    // The same over explicit inputs: the current frame, whether a range is
    // set, its ends and the frame count of the played animation (-1: none).
    static void playRangeFrames(std::vector<std::int32_t>& out, bool includeCurrent, std::int32_t current,
                                bool rangeSet, std::int32_t start, std::int32_t end, std::int32_t frameCount);

    MoPart* activePart = nullptr;
    PartList* parts = nullptr;
    AttributeKindSet* attributeKinds = nullptr;
    PartKeySet* partKeys = nullptr;
    AttributeKeySet* attributeKeys = nullptr;
    std::int32_t firstFrame = kEmptyFirstFrame;
    std::int32_t lastFrame = kEmptyLastFrame;
    std::int32_t frameCount = 0;
    std::vector<MoAttributeKind> keyAttributeKinds;
    bool ownsParts = false;
    bool ownsAttributeKinds = false;
    bool ownsPartKeys = false;
    bool ownsAttributeKeys = false;
    // Derived from partKeys by getKeyPartRows; stale between its calls.
    mutable PartList keyParts;
    mutable std::vector<PartKey> orderedPartKeys;
};
