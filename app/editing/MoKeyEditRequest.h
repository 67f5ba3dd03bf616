#pragma once
// One batch change to keys: which attribute kinds, which parts and which
// frames are addressed, and what is done at each addressed (part, frame).
// A plain value record filled on the stack and handed to
// MoEditOperations::applyKeyEditRequest.

#include "app/editing/MoKeyValueOperation.h"
#include "app/foundation/MoAttributeKind.h"

#include <cstdint>
#include <vector>

class MoAttribute;
class MoKeyframe;
class MoPart;
struct MoKeyEditRequest;

// Keeps only the parts it returns true for.
class MoKeyEditPartFilter {
public:
    virtual ~MoKeyEditPartFilter() = default;
    virtual bool operator()(MoPart* part) = 0;
};

// The key of a track that a key modifier rewrites at a frame, or null.
class MoKeyframeLookupFunctor {
public:
    virtual ~MoKeyframeLookupFunctor() = default;
    virtual MoKeyframe* operator()(const MoAttribute* track, int frame) = 0;
};

// Edits newKey, a copy of oldKey; the copy then replaces oldKey undoably.
class MoKeyEditKeyModifier {
public:
    virtual ~MoKeyEditKeyModifier() = default;
    virtual void operator()(MoKeyframe* newKey, MoKeyframe* oldKey) = 0;
};

// Called first at every visited (part, frame).
using MoKeyEditFrameAction = void (*)(MoPart* part, int frame, const MoKeyEditRequest& request);

// The value of a request: bool, int or float held directly; any other value
// type as a pointer to a value owned by the caller. Read it as the value type
// of the request's first kind.
class MoKeyEditValue {
public:
    MoKeyEditValue() = default;
    MoKeyEditValue(bool value) : bool_(value) {}
    MoKeyEditValue(int32_t value) : int_(value) {}
    MoKeyEditValue(float value) : float_(value) {}
    MoKeyEditValue(double value) : float_(static_cast<float>(value)) {}
    template <typename T>
    MoKeyEditValue(const T* value) : object_(value) {}

    bool asBool() const { return bool_; }
    int32_t asInt() const { return int_; }
    float asFloat() const { return float_; }
    template <typename T>
    const T* asObject() const {
        return static_cast<const T*>(object_);
    }

private:
    bool bool_ = false;
    int32_t int_ = 0;
    float float_ = 0.0f;
    const void* object_ = nullptr;
};

struct MoKeyEditRequest {
    // Attribute scopes: which kinds are addressed.
    static constexpr int32_t kCurrentAttribute = 0;  // the current attribute
    static constexpr int32_t kListedKinds = 1;       // kinds
    static constexpr int32_t kSelectedAttributeKeys = 2;  // selected (kind, frame) pairs, else by allKindsWhenNoKeys
    static constexpr int32_t kInterpolatedKinds = 3;  // kinds 0..40 whose traits mark them interpolated
    static constexpr int32_t kAllKinds = 4;           // kinds 0..40

    // Part scopes.
    static constexpr int32_t kCurrentPart = 0;
    static constexpr int32_t kListedParts = 1;       // targetParts
    static constexpr int32_t kSelectedParts = 2;     // the selected part rows
    static constexpr int32_t kSelectionParts = 3;    // rows, else owners of part keys, else the current part

    // Frame scopes.
    static constexpr int32_t kCurrentFrame = 0;
    static constexpr int32_t kFrameRange = 1;        // fromFrame..toFrame inclusive
    static constexpr int32_t kListedFrames = 2;      // targetFrames
    static constexpr int32_t kPlayRangeFrames = 3;
    static constexpr int32_t kSelectedKeyFrames = 4;
    static constexpr int32_t kSelectedOrPlayRange = 5;  // 4 with part keys selected, else 3
    static constexpr int32_t kEveryKeyFrame = 6;     // the frames of every key of every addressed kind

    // The first listed kind: the kind of the value step and of the standard
    // frame actions; invalid when none is listed.
    MoAttributeKind firstKind() const { return kinds.empty() ? MoAttributeKind::invalid : kinds.front(); }

    int32_t attributeScope = kListedKinds;
    std::vector<MoAttributeKind> kinds;
    bool allKindsWhenNoKeys = false;
    int32_t partScope = kCurrentPart;
    std::vector<MoPart*> targetParts;  // not owned
    int32_t frameScope = kCurrentFrame;
    std::vector<int32_t> targetFrames;
    int32_t fromFrame = -1;
    int32_t toFrame = -1;
    bool includeCurrentFrame = false;
    // The three functors belong to the caller, who keeps them alive while
    // the request is applied; copies of a request share them.
    MoKeyEditPartFilter* partFilter = nullptr;
    // The value step may add a key where none exists.
    bool createKey = false;
    MoKeyframeLookupFunctor* keyFinder = nullptr;  // null: the key exactly at the frame
    MoKeyEditFrameAction frameHook = nullptr;
    MoKeyEditKeyModifier* keyModifier = nullptr;
    // When set, every visit sets value merged with the key's old value.
    MoKeyValueOperation valueMerge = nullptr;
    MoKeyEditValue value;
};

class MoPartAnime;

// The attribute panel's switch, on at start: whether setting a value makes a
// key at a frame that has none. The value editors copy it into their
// requests.
extern bool sCreateKeyAtSetValue;

// The request of a value set for one kind: the parts of the timeline
// selection (rows, else owners of selected keys, else the current part), at
// the frames of the selected keys, else the current frame; no key made.
MoKeyEditRequest MoSelectionKeyRequest(MoAttributeKind kind);
// The same with the value replacing each key's and a key made where the
// switch above allows: the request of the tool windows.
MoKeyEditRequest MoValueKeyRequest(MoAttributeKind kind, MoKeyEditValue value);

// The value step of one visit: sets the request's value on the key of its
// first kind at the frame, through the setKeyValue of the kind's value type.
void setKeyValueFromRequest(MoPartAnime* partAnime, int frame, const MoKeyEditRequest& request);
// Adds delta to every key of the kind of the part and its earlier siblings
// in the current animation. The flag has no effect.
void setPartAttributeKey(MoAttributeKind kind, float delta, bool flag, MoPart* part);

// Frame actions: add or delete the key of the request's first kind.
void addKeyAtFrame(MoPart* part, int frame, const MoKeyEditRequest& request);
void deleteKeyAtFrame(MoPart* part, int frame, const MoKeyEditRequest& request);
