// Curve handle shapes copied from keys and pasted onto others, optionally
// mirrored about the target segment.

#include "app/clipboard/MoCurveParamList.h"

#include "app/editing/MoEditOperations.h"
#include "app/editing/MoKeyEditSupport.h"
#include "app/foundation/MoModule.h"
#include "app/model/MoAnime.h"
#include "app/model/MoAnimePack.h"
#include "app/model/MoAttribute.h"
#include "app/model/MoAttributeUndo.h"
#include "app/model/MoKeyValue.h"
#include "app/model/MoKeyframe.h"
#include "app/undo/MoUndoGroupSection.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// Takes the raw number because a clipboard record stores the type that way. Other types paste
// their interpolation type without touching the handles.
bool hasHandles(std::int32_t ipType) {
    return ipType == static_cast<std::int32_t>(MoInterpolationType::hermite) ||
           ipType == static_cast<std::int32_t>(MoInterpolationType::bezier);
}

// The key's value where the curve editor plots it.
double plotValue(const MoKeyframe* key) {
    // Missing values and kinds that are not numbers count as 0, so a segment between two such keys
    // is flat and its length is the frame distance.
    if (!key || !key->value) return 0.0;
    switch (key->value->valueType) {
    case MoKeyValueType::floating: return key->value->get<float>();
    case MoKeyValueType::integer: return key->value->get<int>();
    case MoKeyValueType::boolean: return key->value->get<bool>() ? 1.0 : 0.0;
    default: return 0.0;
    }
}

// The length mixes frames across with value units up; the angle is in radians. Handles are stored
// relative to both, which lets a shape fit a segment of another size and slope.
struct Segment {
    double length;
    double angle;
};

// From the key to the next key; a last key measures against (0, 0).
Segment segmentOf(const MoKeyframe* key, const MoKeyframe* next) {
    // A key at frame 10 with value 2 and the next at 14 with value 5 give dx 4 and dy 3: length 5,
    // angle about 0.64.
    const double dx = (next ? next->time.get() : 0) - static_cast<double>(key->time);
    const double dy = (next ? plotValue(next) : 0.0) - plotValue(key);
    return {std::sqrt(dx * dx + dy * dy), std::atan2(dy, dx)};
}

// Answers null for an empty clipboard or other contents. The list still belongs to the clipboard,
// so callers must not delete it.
MoCurveParamList* clipboardList() {
    const MoClipboard::Items& items = MoClipboard::instance().get();
    if (items.empty() || items.front()->classId != MoClassId::curveParamList) return nullptr;
    return dynamic_cast<MoCurveParamList*>(items.front());
}

} // namespace

// Makes one record per key, in the order given, which is also the order of pasting. nextKeys pairs
// with keys by index; where it is shorter, the key is treated as a last key. The entries of keys
// must not be null.
void MoEditOperations::CopyCurveParam(const std::vector<MoKeyframe*>& keys, const std::vector<MoKeyframe*>& nextKeys) {
    if (keys.empty() || !MoCurrentKeyAnime() || !MoCurrentKeyPart()) return;
    auto list = std::make_unique<MoCurveParamList>();
    for (size_t i = 0; i < keys.size(); ++i) {
        const MoKeyframe* key = keys[i];
        MoCurveParamList::Record record;
        record.ipType = static_cast<std::int32_t>(key->ipType.get());
        const Segment segment = segmentOf(key, i < nextKeys.size() ? nextKeys[i] : nullptr);
        // A segment without length has no shape to measure: zeros.
        if (hasHandles(record.ipType) && segment.length > 0.0) {
            const MoCurve& c = key->curve;
            // A handle of (3, 4) on a flat segment 10 long is stored as ratio 0.5 and angle about
            // 0.93. On a flat segment 20 long it comes back as (6, 8).
            record.startRatio = std::hypot(double(c.startT), double(c.startV)) / segment.length;
            record.startAngle = std::atan2(double(c.startV), double(c.startT)) - segment.angle;
            record.endRatio = std::hypot(double(c.endT), double(c.endV)) / segment.length;
            record.endAngle = std::atan2(double(c.endV), double(c.endT)) - segment.angle;
        }
        list->records.push_back(record);
    }
    // release() gives up ownership to the clipboard, so the list must not be used here afterwards.
    MoClipboard::instance().copy(std::vector<MoClipboardObject*>{list.release()});
}

// Walks from the key at frame to each following key, giving each the next record. It ends after
// count keys, or earlier when there is no key at the frame or no key after it.
void MoEditOperations::PasteCurveParam(MoAttributeKind, MoAttribute* attribute, int frame, bool flip, int start,
                                       int count) {
    MoAnime* anime = MoCurrentKeyAnime();
    if (!attribute || !anime || !MoCurrentKeyPart()) return;
    if (MoClipboard::instance().get().empty() || MoClipboard::instance().type() != int(MoClassId::curveParamList)) {
        MoBeep();
        return;
    }
    const MoCurveParamList* list = clipboardList();
    if (!list || list->records.empty()) return;
    const int n = static_cast<int>(list->records.size());
    MoUndoGroupSection group;
    // A negative index would make i % n negative and read outside the records.
    start = std::max(start, 0);
    if (count < 0) count = n;
    for (int i = start; i < start + count; ++i) {
        // Records repeat when count exceeds them: with 3 records, start 2 and count 4 the keys get
        // records 2, 0, 1, 2.
        const MoCurveParamList::Record& record = list->records[static_cast<size_t>(i % n)];
        MoKeyframe* key = attribute->findKeyframe(frame);
        if (!key) break;
        MoKeyframe* next = attribute->findNextKeyframe(frame);
        // The changes are made on a duplicate and reach the live key through the undo command.
        const std::unique_ptr<MoKeyframe> copy(key->duplicate());
        copy->ipType = static_cast<MoInterpolationType>(record.ipType);
        const Segment segment = segmentOf(key, next);
        const bool finite = std::isfinite(record.startRatio) && std::isfinite(record.startAngle) &&
                            std::isfinite(record.endRatio) && std::isfinite(record.endAngle);
        // Bytes of another program may hold anything, and a segment without
        // length gives no direction: the key keeps its curve then.
        if (hasHandles(record.ipType) && finite && segment.length > 0.0) {
            // A handle may be no longer than the frame distance to the next key. On a segment 5
            // long over 4 frames, ratio 0.5 gives 2.5, while ratio 1.2 gives 6 and is cut to 4.
            // The upper limit is applied last, so it wins over the 0.001 minimum.
            const double maxLen = std::fabs(std::trunc((next ? next->time.get() : 0) - double(key->time)));
            const double len1 = std::min(std::max(record.startRatio * segment.length, 0.001), maxLen);
            const double len2 = std::min(std::max(record.endRatio * segment.length, 0.001), maxLen);
            // Flipping reverses the offset from the segment. With a segment at 0.2 and a stored
            // 0.3, the handle lies at 0.5, or at -0.1 when flipped.
            const double ang1 = flip ? segment.angle - record.startAngle : record.startAngle + segment.angle;
            const double ang2 = flip ? segment.angle - record.endAngle : record.endAngle + segment.angle;
            float startT = static_cast<float>(std::cos(ang1) * len1);
            float startV = static_cast<float>(std::sin(ang1) * len1);
            float endT = static_cast<float>(std::cos(ang2) * len2);
            float endV = static_cast<float>(std::sin(ang2) * len2);
            // A start handle must not point back in time. It is turned upright with its length and
            // vertical direction kept: (-3, 4) becomes (0, 5). The end handle gets the mirrored
            // treatment, so (3, -4) becomes (0, -5).
            if (startT < 0.0f) {
                startV = std::copysign(std::hypot(startT, startV), startV < 0.0f ? -1.0f : 1.0f);
                startT = 0.0f;
            }
            if (endT > 0.0f) {
                endV = std::copysign(std::hypot(endT, endV), endV < 0.0f ? -1.0f : 1.0f);
                endT = 0.0f;
            }
            copy->curve.startT = startT;
            copy->curve.startV = startV;
            copy->curve.endT = endT;
            copy->curve.endV = endV;
            copy->curve.syncStartEnd = false;
        }
        executeCommand(anime->animePack, MoKeyframe::createChangeUndo(attribute, key, copy.get()));
        if (!next) break;
        // The following key gets its own change command, which clears its sync flag. The next
        // round finds that key again and duplicates it in this changed state.
        const std::unique_ptr<MoKeyframe> nextCopy(next->duplicate());
        nextCopy->curve.syncStartEnd = false;
        // Read before the command runs, so the walk does not depend on the key object afterwards.
        const int nextFrame = next->time;
        executeCommand(anime->animePack, MoKeyframe::createChangeUndo(attribute, next, nextCopy.get()));
        frame = nextFrame;
    }
}

int MoEditOperations::GetCurveParamCount() {
    const MoCurveParamList* list = clipboardList();
    return list ? static_cast<int>(list->records.size()) : 0;
}
