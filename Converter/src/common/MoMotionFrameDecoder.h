/*
 * Defines the record that a decode produces and the functions that fill and combine such records.
 * A FrameParam is born with defaults, decode loads one node into it, and calcInheritance folds in
 * the parent's record; decodeNodes runs these steps over a whole tree. The curve functions
 * underneath work on plain numbers and need no motion.
 */
#pragma once
// Evaluates a motion at one frame: one record per part present at the frame,
// in tree pre-order, optionally combined with the parent's record.

#include "Converter/src/common/MoMotion.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace mo {

class MoMotionFrameDecoder {
public:
    enum InheritCalcuationType : int32_t { NotCalculate = 0, Calculate = 1 };

    struct FloatValue {
        float value = 0.0f;
        // Works as a switch, not a factor: any value but 0 means inherit, and so does an empty
        // one.
        std::optional<float> inheritPercent;
    };
    struct Vertex4Value {
        MoVertex4Value value;
        std::optional<float> inheritPercent;
    };
    struct ColorBlendValue {
        MoColorBlendValue value;
        std::optional<float> inheritPercent;
    };
    struct UserDataValue {
        MoUserDataValue value;
    };

    // The frame numbers serve the Bezier form, which works in frames; the other curve types need
    // only timeRatio.
    struct InterpolationParams {
        float timeRatio = 0.0f;
        MoCurve curve;
        int32_t forwardFrameNo = 0;
        int32_t backwardFrameNo = 0;
    };

    struct FrameParam {
        FrameParam() { clear(); }

        void clear();
        void decode(const MoNodeConstPtr& node, int32_t frameNo);

        static bool priorityComparator(const FrameParam& a, const FrameParam& b);
        static bool isHidden(const FrameParam& p) { return p.hide.value != 0.0f; }
        static bool isInvisible(const FrameParam& p) { return p.trans.value == 0.0f; }
        // The tests on the part type dereference node, so they need a decoded record, not a merely
        // cleared one.
        static bool isRoot(const FrameParam& p) { return p.node->getType() == MoPart::Root; }
        static bool isNullPart(const FrameParam& p) { return p.node->getType() == MoPart::Null; }
        static bool isHitTestOrSoundPart(const FrameParam& p)
        {
            return p.node->getType() == MoPart::HitTest || p.node->getType() == MoPart::Sound;
        }
        static bool isScaleZero(const FrameParam& p) { return p.scaleX.value == 0.0f || p.scaleY.value == 0.0f; }
        static bool hasUserData(const FrameParam& p) { return p.userData.value.hasData(); }

        MoNodeConstPtr node;
        FloatValue posX, posY, angle, scaleX, scaleY, trans, prio, flipH, flipV, hide;
        FloatValue imageX, imageY, imageW, imageH, originX, originY;
        Vertex4Value vertex;
        ColorBlendValue color;
        UserDataValue userData;
    };

    // Empties `out`; a motion without a root gives an empty list.
    static void decodeNodes(std::vector<FrameParam>& out, const std::shared_ptr<const MoMotion>& motion,
                            int32_t frameNo, InheritCalcuationType inheritType, bool zeroRootPosition);

    // The interpolation of one value between two keys (exposed for tests).
    static float calcCurve(const InterpolationParams& params, float a, float b);
    static float calcTimeRatio(int32_t forwardFrameNo, int32_t backwardFrameNo, int32_t frameNo);
    // Changes child in place and expects a parent that is already combined; a second call on the
    // same child would apply the parent twice.
    static void calcInheritance(FrameParam& child, const FrameParam& parent);
};

} // namespace mo
