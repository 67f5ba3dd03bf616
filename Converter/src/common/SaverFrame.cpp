#include "Converter/src/common/SaverFrame.h"

#include "Converter/src/common/MathUtil.h"

#include <algorithm>

namespace saverutil {

namespace {

// A decoded offset as a whole number of pixels. Curves can carry a value far
// beyond its keys; it is held at the limit of the motion's integers, so the
// sums below stay inside 32 bits.
int32_t pixels(float value)
{
    return std::clamp(mathutil::truncateToInt(value), -mo::kIntegerLimit, mo::kIntegerLimit);
}

} // namespace

std::vector<FrameParam> decodeSortedFrame(const std::shared_ptr<const mo::MoMotion>& motion, int32_t frameNo,
                                          mo::MoMotionFrameDecoder::InheritCalcuationType inheritType,
                                          bool zeroRootPosition)
{
    std::vector<FrameParam> params;
    mo::MoMotionFrameDecoder::decodeNodes(params, motion, frameNo, inheritType, zeroRootPosition);
    std::stable_sort(params.begin(), params.end(), &FrameParam::priorityComparator);
    return params;
}

mo::MoRect getPicRect(const FrameParam& param)
{
    const mo::MoRect& area = param.node->getPicArea();
    const int32_t left = area.left + pixels(param.imageX.value);
    const int32_t top = area.top + pixels(param.imageY.value);
    const int32_t right = left + area.width() + pixels(param.imageW.value);
    const int32_t bottom = top + area.height() + pixels(param.imageH.value);
    return mo::MoRect(left, top, right, bottom, true);
}

mo::MoPoint getOrigin(const FrameParam& param)
{
    const mo::MoPoint& origin = param.node->getOrigin();
    return mo::MoPoint{origin.x + pixels(param.originX.value),
                       origin.y + pixels(param.originY.value)};
}

} // namespace saverutil
