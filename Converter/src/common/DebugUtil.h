#pragma once
// Prints the decoded parts of one frame as a comment block, for inspection.

#include "Converter/src/common/MoMotionFrameDecoder.h"

#include <ostream>
#include <vector>

namespace mo::debug {

void dumpPrefix(std::ostream& os, int32_t frameNo);
void dumpSuffix(std::ostream& os);
void dumpFrameParamList(std::ostream& os, const std::vector<MoMotionFrameDecoder::FrameParam>& params);
void dumpFrameParam(std::ostream& os, const MoMotionFrameDecoder::FrameParam& param);

} // namespace mo::debug
