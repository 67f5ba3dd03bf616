/*
 * Writes motions as Lua tables for a Corona player. writeAnimation first lists the parts, then
 * writes the records of each frame, and while doing so collects the picture rectangles in an
 * ImageRectList. A record holds only the index of its rectangle, so the imageOptions table that
 * lists them can be written only after the last frame. User data is gathered in a string during
 * the same loop and closes the table when there is some.
 */
#include "Converter/src/common/CoronaSaver.h"

#include "Converter/src/common/FileUtil.h"
#include "Converter/src/common/MathUtil.h"
#include "Converter/src/common/SaverFrame.h"
#include "Converter/src/common/SaverIndent.h"
#include "Converter/src/common/SaverUtil.h"
#include "Converter/src/common/TextEscape.h"

#include <boost/format.hpp>

#include <map>

using namespace mo;
using saverutil::FrameParam;

namespace {

// The distinct picture rectangles of one animation, per image number,
// indexed in the order of their first use.
class ImageRectList {
public:
    explicit ImageRectList(size_t count) : _list(count) {}

    // Grows the list until the number has a slot. imageNo must not be negative: the cast would
    // make it a huge number and the loop would go on adding slots. writeAnimation drops such parts
    // beforehand.
    void addImage(int32_t imageNo)
    {
        while (_list.size() <= static_cast<size_t>(imageNo))
            _list.emplace_back();
    }

    int32_t append(int32_t imageNo, const MoRect& rect)
    {
        addImage(imageNo);
        auto& slot = _list[imageNo];
        // A new rectangle gets the current size as its index, and a known one keeps the index it
        // had: A, B, A gives 0, 1, 0. The size is read before the insertion, so indexes start at 0
        // and have no gaps.
        auto [it, inserted] = slot.emplace(rect, static_cast<int32_t>(slot.size()));
        return it->second;
    }

    size_t numImages() const { return _list.size(); }

    std::vector<MoRect> getRectList(size_t imageNo) const
    {
        // The map is sorted by rectangle, so each one is put back at its index. This makes its
        // position in the written list equal to the index used in the frame records.
        std::vector<MoRect> rects(_list[imageNo].size());
        for (const auto& [rect, index] : _list[imageNo])
            rects[index] = rect;
        return rects;
    }

private:
    std::vector<std::map<MoRect, int32_t>> _list;
};

struct CoronaSource;
using Indenting = saverutil::Indenting<CoronaSource>;
constexpr auto indent = &saverutil::indent<CoronaSource>;

int32_t toCoronaPartId(int32_t id) { return id; }

// Any other blend number is written as "mix".
const char* toBlendModeString(int32_t blend)
{
    switch (blend) {
    case MoPart::Multiply: return "mul";
    case MoPart::Add: return "add";
    case MoPart::Subtract: return "sub";
    default: return "mix";
    }
}

bool isRemovePart(const FrameParam& p)
{
    return FrameParam::isHidden(p) || FrameParam::isInvisible(p) || FrameParam::isRoot(p)
           || FrameParam::isHitTestOrSoundPart(p) || FrameParam::isScaleZero(p);
}

bool isRemovePartAndNull(const FrameParam& p)
{
    return FrameParam::isNullPart(p) || isRemovePart(p);
}

std::string quotedLua(const std::string& text, char quote, textenc::Encoding encoding)
{
    // The quote character is passed on so that escapeLua can escape it inside the text, which must
    // already be in the output encoding.
    return quote + textescape::escapeLua(text, quote, encoding) + quote;
}

// Writes one record, whose values are known by position, and enters its rectangle in rects as a
// side effect. The image number itself is not in the record; it stands in the parts list.
std::string writeFrameParam(const FrameParam& p, ImageRectList& rects)
{
    const MoRect rect = saverutil::getPicRect(p);
    const int32_t rectIndex = rects.append(p.node->getPicId(), rect);
    MoPoint origin = saverutil::getOrigin(p);
    // Moves the origin to be relative to the middle of the rectangle: at width 40, an x of 20
    // becomes 0 and an x of 5 becomes -15.
    origin.x -= rect.width() / 2;
    origin.y -= rect.height() / 2;

    saverutil::ParameterBuffer buffer;
    buffer.addInt(toCoronaPartId(p.node->getId()) + 1);
    // Both flips share one number: 1 for horizontal, 2 for vertical, 3 for both.
    buffer.addInt((p.flipH.value != 0.0f ? 1 : 0) + (p.flipV.value != 0.0f ? 2 : 0));
    buffer.addInt(rectIndex);
    buffer.addFloat(p.posX.value);
    buffer.addFloat(p.posY.value);
    buffer.addInt(origin.x, 0);
    buffer.addInt(origin.y, 0);
    // Radians become degrees with the sign turned, so a quarter turn of pi / 2 is written as -90.
    buffer.addFloat(mathutil::radianToDegree(p.angle.value) * -1.0f, 0.0f);
    buffer.addFloat(p.scaleX.value, 1.0f);
    buffer.addFloat(p.scaleY.value, 1.0f);
    buffer.addFloat(p.trans.value, 1.0f);
    return "{ " + buffer.toEllipsisString() + " }";
}

// One table entry keyed by the frame number as a string, such as ["5"]. The rectangle goes out as
// left, top, right and bottom edges, unlike the picture rectangles, which have width and height.
std::string userDataLine(const MoUserDataValue& data, int32_t frameNo, textenc::Encoding encoding)
{
    saverutil::ParameterBuffer pieces;
    if (data.number)
        pieces.addString("ni=" + saverutil::toString(*data.number));
    if (data.rect)
        pieces.addString((boost::format("r={%1%,%2%,%3%,%4%}") % data.rect->left % data.rect->top % data.rect->right
                          % data.rect->bottom).str());
    if (data.point)
        pieces.addString((boost::format("p={%1%,%2%}") % data.point->x % data.point->y).str());
    if (data.string)
        pieces.addString("s=" + quotedLua(textenc::convert(*data.string, textenc::SJIS, encoding), '"', encoding));
    return "[\"" + saverutil::toString(frameNo) + "\"]={" + pieces.toEllipsisString() + "},\n";
}

} // namespace

CoronaSaver::CoronaSaver(std::ostream& os, textenc::Encoding encoding, const Options& options,
                         const std::string& header)
    : m_os(os), m_encoding(encoding), m_options(options)
{
    m_os << "-- " << header << "\n";
    // In Lua 5.1 this makes later global assignments fields of the module. The tables are written
    // without "local", so a script that requires the module can reach them.
    if (m_options.module)
        m_os << "module(...,package.seeall)\n";
}

void CoronaSaver::writeImageList(const std::shared_ptr<const MoMotion>& motion, const std::string& name)
{
    if (motion->hasImageList())
        writeImageList(motion->getImageList(), name);
}

void CoronaSaver::writeImageList(const MoImageListPtr& images, const std::string& name)
{
    prewriteBlock();
    std::string list;
    for (const MoImagePtr& image : images->getImages()) {
        if (!list.empty())
            list += ',';
        list += quotedLua(FileUtil::fileNameOf(image->getPath()), '\'', m_encoding);
    }
    m_os << textescape::toIdentifier(name, textescape::Language::Lua) << "_images = { " << list << " }\n";
}

void CoronaSaver::writeAnimation(const std::shared_ptr<const MoMotion>& motion, const MoImageListPtr& givenImages,
                                 const std::string& name)
{
    // Only the length of the list matters here, for the initial number of rectangle slots. A
    // larger picture number in a part adds slots later.
    MoImageListPtr images = givenImages;
    if (!images && motion->hasImageList())
        images = motion->getImageList();
    prewriteBlock();
    // Without any image list the slots come from the parts alone.
    ImageRectList rects(images ? images->size() : 0);

    const std::string table = textescape::toIdentifier(name, textescape::Language::Lua)
                              + (m_options.noSuffix ? "" : "_animation");
    std::string parts;
    for (const MoNodePtr& node : utilities::listTreeNodes(motion->getRootNode())) {
        if (!parts.empty())
            parts += ", ";
        parts += "{ name=" + quotedLua(textenc::convert(node->getName(), textenc::SJIS, m_encoding), '\'', m_encoding)
                 + ", imageNo=" + saverutil::toString(node->getPicId()) + ", blendMode='"
                 + toBlendModeString(node->getAlphaBlend()) + "' }";
    }
    m_os << table << " = {\n"
         << "fps = " << motion->getBaseTickTime() << ",\n"
         << "parts = { " << parts << " },\n"
         << "moa = {\n";

    // Held back because the moa table is still being written while the entries turn up. Parts
    // removed from a frame add no entry.
    std::string userData;
    for (int32_t f = 0; f < motion->getTotalFrame(); ++f) {
        std::vector<FrameParam> params =
            saverutil::decodeSortedFrame(motion, f, mo::MoMotionFrameDecoder::Calculate, true);
        std::erase_if(params, m_options.noNull ? isRemovePartAndNull : isRemovePart);
        // A part with a negative picture id has no rectangle slot: it is left out.
        std::erase_if(params, [](const FrameParam& p) { return p.node->getPicId() < 0; });
        // Each frame is written, even one without parts, so a frame's position in moa follows from
        // its number.
        if (f > 0)
            m_os << ",\n";
        m_os << "{\n";
        for (size_t i = 0; i < params.size(); ++i) {
            if (i > 0)
                m_os << ",\n";
            Indenting level;
            m_os << indent << writeFrameParam(params[i], rects);
            if (FrameParam::hasUserData(params[i]))
                userData += userDataLine(params[i].userData.value, f, m_encoding);
        }
        if (!params.empty())
            m_os << "\n";
        m_os << "}";
    }

    m_os << "\n},\nimageOptions = {\n";
    // Images without any rectangle still get an entry with an empty frames list, so the entries
    // stay in the order of the image numbers.
    for (size_t i = 0; i < rects.numImages(); ++i) {
        if (i > 0)
            m_os << ",\n";
        Indenting image;
        m_os << indent << "{\n";
        {
            Indenting list;
            m_os << indent << "frames = {\n";
            const std::vector<MoRect> rectList = rects.getRectList(i);
            for (size_t r = 0; r < rectList.size(); ++r) {
                if (r > 0)
                    m_os << ",\n";
                Indenting line;
                m_os << indent
                     << boost::format("{ x = %1%, y = %2%, width = %3%, height = %4% }") % rectList[r].left
                            % rectList[r].top % rectList[r].width() % rectList[r].height();
            }
            if (!rectList.empty())
                m_os << "\n";
            m_os << indent << "}\n";
        }
        m_os << indent << "}";
    }
    // Both branches close imageOptions and then the animation table; the second puts the userdata
    // table between the two.
    if (userData.empty())
        m_os << "\n}\n}\n\n";
    else
        m_os << "\n},\nuserdata = { \n" << userData << "}\n}\n\n";
}
