/*
 * Turns a motion into text for a canvas player, either as JavaScript variables or as members of
 * one JSON object. The constructor writes the opening text, each write call adds a block, and the
 * destructor closes the object. prewriteBlock puts the separator between blocks, so it has to run
 * before a block's own text. For each frame writeAnimation decodes the parts, drops those that are
 * not to be drawn and writes one positional array per remaining part.
 */
#include "Converter/src/common/Canvas2dSaver.h"

#include "Converter/src/common/FileUtil.h"
#include "Converter/src/common/SaverFrame.h"
#include "Converter/src/common/SaverUtil.h"
#include "Converter/src/common/TextEscape.h"

#include <iostream>

using namespace mo;
using saverutil::FrameParam;

namespace {

int32_t toCanvas2dPartId(int32_t id) { return id; }
// Blend numbers 1 to 3 pass through; anything else, such as 4 or -1, becomes 0.
int32_t toCanvasPartAlphaBlend(int32_t blend) { return (blend >= 1 && blend <= 3) ? blend : 0; }

// One matching test is enough for writeAnimation to drop the part from a frame; its node's name
// still appears in the parts list.
bool isRemovePart(const FrameParam& p)
{
    return FrameParam::isHidden(p) || FrameParam::isInvisible(p) || FrameParam::isRoot(p)
           || FrameParam::isHitTestOrSoundPart(p) || FrameParam::isNullPart(p);
}

// Clips the rectangle to its image when the image is known and has a size;
// reports a rectangle that reaches outside.
MoRect clipByImageRect(const MoRect& rect, const FrameParam& p, const MoImageList* images, const std::string& name,
                       int32_t frameNo)
{
    const int32_t picId = p.node->getPicId();
    if (!images || picId < 0 || static_cast<size_t>(picId) >= images->size())
        return rect;
    const MoImage& image = *images->getImages()[picId];
    if (!image.hasSize())
        return rect;
    const MoRect clipped = MoRect::intersect(rect, MoRect(0, 0, image.getSize().width, image.getSize().height, false));
    // With an image 64 wide, a rectangle from 50 to 80 is cut to 50 to 64: its width falls from 30
    // to 14 and the message is printed. Writing goes on with the cut rectangle.
    if (clipped.width() != rect.width() || clipped.height() != rect.height())
        std::cerr << "アニメ:" << name << " パーツ名:" << p.node->getName() << " フレーム:" << frameNo
                  << " の参照元基準位置・サイズが画像サイズを超えています" << std::endl;
    return clipped;
}

// The values are told apart by position alone, so the order of these calls is the format the
// player reads. The angle goes out as held, without a change to degrees, and the vertex points
// close the list as x, y pairs.
std::string writeFrameParam(const FrameParam& p, const MoImageList* images, const std::string& name, int32_t frameNo)
{
    const MoRect rect = clipByImageRect(saverutil::getPicRect(p), p, images, name, frameNo);
    const MoPoint origin = saverutil::getOrigin(p);
    saverutil::ParameterBuffer buffer;
    buffer.addInt(toCanvas2dPartId(p.node->getId()));
    buffer.addInt(p.node->getPicId());
    buffer.addInt(rect.left);
    buffer.addInt(rect.top);
    buffer.addInt(rect.width());
    buffer.addInt(rect.height());
    buffer.addFloat(p.posX.value);
    buffer.addFloat(p.posY.value);
    buffer.addFloat(p.angle.value);
    buffer.addFloat(p.scaleX.value);
    buffer.addFloat(p.scaleY.value);
    buffer.addInt(origin.x, 0);
    buffer.addInt(origin.y, 0);
    buffer.addInt(p.flipH.value != 0.0f ? 1 : 0, 0);
    buffer.addInt(p.flipV.value != 0.0f ? 1 : 0, 0);
    buffer.addFloat(p.trans.value, 1.0f);
    buffer.addInt(toCanvasPartAlphaBlend(p.node->getAlphaBlend()), 0);
    for (const MoPoint& point : p.vertex.value.points) {
        buffer.addInt(point.x, 0);
        buffer.addInt(point.y, 0);
    }
    return "[" + buffer.toEllipsisString() + "]";
}

} // namespace

Canvas2dSaver::Canvas2dSaver(std::ostream& os, textenc::Encoding encoding, const Options& options,
                             const std::string& header)
    : m_os(os), m_encoding(encoding), m_options(options)
{
    // JSON has no comments, so the header text appears in the JavaScript form alone.
    if (m_options.json)
        m_os << "{\n";
    else
        m_os << "// " << header << "\n";
}

// The output is complete only after this has run, so the stream must outlive the saver.
Canvas2dSaver::~Canvas2dSaver()
{
    m_os << "\n";
    if (m_options.json)
        m_os << "}\n";
}

void Canvas2dSaver::prewriteBlock()
{
    // The first block gets no separator. Blocks end without a line break, so the next one supplies
    // it, after a comma in JSON, where the blocks are members of one object.
    if (m_blockWritten) {
        if (m_options.json)
            m_os << ",";
        m_os << "\n";
    }
    m_blockWritten = true;
}

std::string Canvas2dSaver::quoted(const std::string& text) const
{
    // JSON accepts only double quotes. The same character goes to escapeJs, so that a quote inside
    // the text cannot end the string early.
    const char quote = m_options.json ? '"' : '\'';
    return quote + textescape::escapeJs(text, quote, m_encoding) + quote;
}

void Canvas2dSaver::writeImageList(const std::shared_ptr<const MoMotion>& motion, const std::string& name)
{
    // A motion without a list writes nothing, not even a separator. The overload below reads the
    // list at once and needs a non-null pointer.
    if (motion->hasImageList())
        writeImageList(motion->getImageList(), name);
}

void Canvas2dSaver::writeImageList(const MoImageListPtr& images, const std::string& name)
{
    prewriteBlock();
    std::string list;
    for (const MoImagePtr& image : images->getImages()) {
        if (!list.empty())
            list += ',';
        list += quoted(FileUtil::fileNameOf(image->getPath()));
    }
    if (m_options.json)
        m_os << "\"images\":[" << list << "]";
    else
        m_os << "var " << textescape::toIdentifier(name, textescape::Language::JavaScript) << "_images = [" << list
             << "];";
}

void Canvas2dSaver::writeAnimation(const std::shared_ptr<const MoMotion>& motion, const MoImageListPtr& givenImages,
                                   const std::string& name)
{
    // The list serves only to clip the picture rectangles; without one they are written unclipped.
    MoImageListPtr images = givenImages;
    if (!images && motion->hasImageList())
        images = motion->getImageList();
    prewriteBlock();

    std::string partNames;
    for (const MoNodePtr& node : utilities::listTreeNodes(motion->getRootNode())) {
        if (!partNames.empty())
            partNames += ',';
        // Node names are held in Shift_JIS and must be in the output encoding before quoted
        // escapes them.
        partNames += quoted(textenc::convert(node->getName(), textenc::SJIS, m_encoding));
    }

    // The JSON form opens one brace here, for "animation"; the outer one belongs to the
    // constructor and destructor.
    if (m_options.json) {
        m_os << "\"name\": " << quoted(name) << ",\n"
             << "\"animation\": {\n"
             << "\"fps\": " << motion->getBaseTickTime() << ",\n"
             << "\"CanvasWidth\": " << motion->getCanvasWidth() << ",\n"
             << "\"CanvasHeight\": " << motion->getCanvasHeight() << ",\n"
             << "\"MarginWidth\": " << motion->getMarginWidth() << ",\n"
             << "\"MarginHeight\": " << motion->getMarginHeight() << ",\n"
             << "\"parts\": [" << partNames << "],\n"
             << "\"moa\": [\n";
    } else {
        const std::string variable = textescape::toIdentifier(name, textescape::Language::JavaScript)
                                     + (m_options.noSuffix ? "" : "_animation");
        m_os << "var " << variable << " = {\n"
             << "fps: " << motion->getBaseTickTime() << ",\n"
             << "parts: [" << partNames << "],\n"
             << "moa: [\n";
    }

    // The comma depends on this flag and not on f, because a frame left without parts is skipped:
    // if frame 0 is empty, frame 1 must not start with a comma.
    bool frameWritten = false;
    for (int32_t f = 0; f < motion->getTotalFrame(); ++f) {
        std::vector<FrameParam> params =
            saverutil::decodeSortedFrame(motion, f, mo::MoMotionFrameDecoder::Calculate, false);
        std::erase_if(params, isRemovePart);
        if (params.empty())
            continue;
        if (frameWritten)
            m_os << ",\n";
        frameWritten = true;
        m_os << "[\n";
        for (size_t i = 0; i < params.size(); ++i) {
            if (i > 0)
                m_os << ",\n";
            m_os << writeFrameParam(params[i], images.get(), name, f);
        }
        m_os << "\n]";
    }
    m_os << "\n]\n" << (m_options.json ? "}" : "};");
}
