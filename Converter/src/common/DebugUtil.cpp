/*
 * Formats the decoded values of a frame's parts as text inside a C-style comment. A caller writes
 * the opening with dumpPrefix, then the parts, then the closing with dumpSuffix; the list form
 * hands each part to the single form, which ends its line. Nothing is kept between calls, so the
 * order of calls alone makes the block well formed.
 */
#include "Converter/src/common/DebugUtil.h"

#include "Converter/src/common/MathUtil.h"
#include "Converter/src/common/TextEncoding.h"

#include <boost/format.hpp>

namespace mo::debug {

namespace {
// -1 stands for an absent percentage, which keeps it apart from a real 0.
float percentOrMinusOne(const MoMotionFrameDecoder::FloatValue& v)
{
    return v.inheritPercent.value_or(-1.0f);
}
} // namespace

void dumpPrefix(std::ostream& os, int32_t frameNo)
{
    os << "/* " << std::endl;
    os << boost::format("frameNo %1%") % frameNo << std::endl;
}

void dumpSuffix(std::ostream& os)
{
    os << "*/" << std::endl;
}

void dumpFrameParamList(std::ostream& os, const std::vector<MoMotionFrameDecoder::FrameParam>& params)
{
    for (const auto& param : params)
        dumpFrameParam(os, param);
}

void dumpFrameParam(std::ostream& os, const MoMotionFrameDecoder::FrameParam& p)
{
    // The node must be set, as it is dereferenced unchecked. Angles are held in radians; the
    // degrees are derived here, so 3.14159274 prints as 180.
    os << boost::format("part[%1%,%2%], ") % p.node->getId() % p.node->getName()
       << boost::format("posx[%1%], ") % p.posX.value << boost::format("posy[%1%], ") % p.posY.value
       << boost::format("scax[%1%], ") % p.scaleX.value << boost::format("scay[%1%], ") % p.scaleY.value
       << boost::format("angl[rad:%1% deg:%2%], ") % p.angle.value % mathutil::radianToDegree(p.angle.value)
       << boost::format("hide[%1%,%2%], ") % p.hide.value % percentOrMinusOne(p.hide)
       << boost::format("tran[%1%,%2%], ") % p.trans.value % percentOrMinusOne(p.trans)
       << boost::format("flph[%1%,%2%], ") % p.flipH.value % percentOrMinusOne(p.flipH)
       << boost::format("flpv[%1%,%2%], ") % p.flipV.value % percentOrMinusOne(p.flipV);
    const MoUserDataValue& data = p.userData.value;
    // The four fields are independent optionals, so one part can print several of them.
    if (data.hasData()) {
        os << "udat[";
        if (data.number)
            os << boost::format("number(%1%) ") % *data.number;
        if (data.rect)
            os << boost::format("rect(%1%,%2%,%3%,%4%) ") % data.rect->left % data.rect->top % data.rect->right
                      % data.rect->bottom;
        if (data.point)
            os << boost::format("point(%1%, %2%) ") % data.point->x % data.point->y;
        if (data.string)
            os << boost::format("string(%1%)") % textenc::convert(*data.string, textenc::SJIS, textenc::UTF8);
        os << "]";
    }
    os << std::endl;
}

} // namespace mo::debug
