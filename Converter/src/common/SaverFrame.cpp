#include "Converter/src/common/SaverFrame.h"

#include "Converter/src/common/MathUtil.h"

#include <algorithm>

namespace saverutil {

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
    const int32_t left = area.left + mathutil::truncateToInt(param.imageX.value);
    const int32_t top = area.top + mathutil::truncateToInt(param.imageY.value);
    const int32_t right = left + area.width() + mathutil::truncateToInt(param.imageW.value);
    const int32_t bottom = top + area.height() + mathutil::truncateToInt(param.imageH.value);
    return mo::MoRect(left, top, right, bottom, true);
}

mo::MoPoint getOrigin(const FrameParam& param)
{
    const mo::MoPoint& origin = param.node->getOrigin();
    return mo::MoPoint{origin.x + mathutil::truncateToInt(param.originX.value),
                       origin.y + mathutil::truncateToInt(param.originY.value)};
}

} // namespace saverutil
