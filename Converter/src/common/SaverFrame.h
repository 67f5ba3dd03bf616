#pragma once
// What the three savers take alike from one decoded part of a frame.

#include "Converter/src/common/MoMotionFrameDecoder.h"

#include <vector>

namespace saverutil {

using FrameParam = mo::MoMotionFrameDecoder::FrameParam;

// The frame's present parts in drawing order: ascending priority, then id.
std::vector<FrameParam> decodeSortedFrame(const std::shared_ptr<const mo::MoMotion>& motion, int32_t frameNo,
                                          mo::MoMotionFrameDecoder::InheritCalcuationType inheritType,
                                          bool zeroRootPosition);

// The part's picture area moved and resized by IMGX/IMGY/IMGW/IMGH, normalised.
mo::MoRect getPicRect(const FrameParam& param);
// The part's origin moved by ORFX/ORFY.
mo::MoPoint getOrigin(const FrameParam& param);

} // namespace saverutil
