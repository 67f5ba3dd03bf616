/*
 * Turns an XML motion file into a MoMotion. load parses the file into a property tree, takes the
 * header and image list from it, then the parts with their attributes and keys, and finally builds
 * the nodes from the part list. A reader answers with an empty optional, false or a null pointer
 * when a required item is absent, and its caller decides whether to skip the element, end the list
 * or give up. An integer outside its permitted range is different: it throws and ends the whole
 * load. Part names and user data strings leave here as Shift_JIS, whatever the file's encoding.
 */
#include "Converter/src/common/MoaxLoader.h"

#include "Converter/src/common/FileUtil.h"
#include "Converter/src/common/MathUtil.h"
#include "Converter/src/common/TextEncoding.h"
#include "Converter/src/common/XmlUtil.h"
#include "platform/rtl/MoFileRead.h"

#include <boost/algorithm/string/erase.hpp>
#include <boost/format.hpp>
#include <boost/property_tree/ptree.hpp>
#include <boost/property_tree/xml_parser.hpp>

#include <climits>
#include <locale>
#include <optional>
#include <sstream>
#include <stdexcept>

using boost::property_tree::ptree;
using namespace mo;

namespace {

// The range an integer of the file must lie in. Those the converters compute
// with keep within kIntegerLimit; the end frame stops where the runtime form's
// 16-bit frame count does, since every frame is a pass over the parts; a
// picture id stops where the runtime form's 16 bits do, since the Lua form
// lists every image number up to it. The rest (tick time, canvas and image
// sizes, kinds and flags, colours, user data) is only copied or compared and
// keeps the whole 32-bit range, with the rules of its element.
struct Range {
    int32_t min;
    int32_t max;
};

constexpr Range kWhole{INT32_MIN, INT32_MAX};
constexpr Range kNumber{-kIntegerLimit, kIntegerLimit};
// An end frame of 65534 makes 65535 frames counting from 0, the most a 16-bit count can hold; -1
// makes none.
constexpr Range kEndFrame{-1, 65534};
constexpr Range kPicId{-kIntegerLimit, 65535};

// Numbers are read in the classic locale, whatever the host program made
// the global one: a motion file writes them with a point.
template <typename T>
std::optional<T> read(const ptree& element, const char* path)
{
    using Translator = boost::property_tree::stream_translator<char, std::char_traits<char>, std::allocator<char>, T>;
    // An absent path and text that does not convert as a whole, such as 12.5 read as an integer,
    // both end as nullopt.
    if (auto value = element.get_optional<T>(path, Translator(std::locale::classic())))
        return *value;
    return std::nullopt;
}

// An integer outside its range ends the reading: the file is not one the
// converters can take, and saying so beats a wrong or endless conversion.
std::optional<int32_t> readInt(const ptree& element, const char* path, Range range = kWhole)
{
    auto value = read<int32_t>(element, path);
    if (value && (*value < range.min || *value > range.max)) {
        // The attribute prefix is cut so that the message shows the plain name, as in "EndFrame
        // 70000 is outside -1 to 65534".
        const std::string name = boost::algorithm::erase_first_copy(std::string(path), "<xmlattr>.");
        throw std::out_of_range((boost::format("%1% %2% is outside %3% to %4%") % name % *value % range.min
                                 % range.max).str());
    }
    return value;
}

std::optional<std::string> readText(const ptree& element, const char* path)
{
    if (auto child = element.get_child_optional(path))
        return child->data();
    return std::nullopt;
}

// The colour is written only when all four parts were read, so a failed call leaves it as it was.
bool readColors(MoColor& color, const ptree& element)
{
    auto r = readInt(element, "Red");
    auto g = readInt(element, "Green");
    auto b = readInt(element, "Blue");
    auto a = readInt(element, "Alpha");
    if (!r || !g || !b || !a)
        return false;
    // The low byte, no clamping: 256 gives 0 and -1 gives 255.
    color = MoColor{static_cast<uint8_t>(*r), static_cast<uint8_t>(*g), static_cast<uint8_t>(*b),
                    static_cast<uint8_t>(*a)};
    return true;
}

bool readRect(MoRect& rect, const ptree& element, bool normalize)
{
    auto top = readInt(element, "Top");
    auto left = readInt(element, "Left");
    auto bottom = readInt(element, "Bottom");
    auto right = readInt(element, "Right");
    if (!top || !left || !bottom || !right)
        return false;
    rect = MoRect(*left, *top, *right, *bottom, normalize);
    return true;
}

bool readPoint(MoPoint& point, const ptree& element, Range range = kWhole)
{
    auto x = readInt(element, "X", range);
    auto y = readInt(element, "Y", range);
    if (!x || !y)
        return false;
    point = MoPoint{*x, *y};
    return true;
}

std::shared_ptr<MoMotion::Param> readHeader(const ptree& header)
{
    auto param = std::make_shared<MoMotion::Param>();
    auto endFrame = readInt(header, "EndFrame", kEndFrame);
    auto baseTickTime = readInt(header, "BaseTickTime");
    if (!endFrame || !baseTickTime)
        return nullptr;
    param->endFrame = *endFrame;
    param->baseTickTime = *baseTickTime;
    if (auto optionState = header.get_child_optional("OptionState")) {
        for (const auto& [name, child] : *optionState) {
            if (name != "ScreenSize")
                continue;
            auto cw = readInt(child, "CanvasWidth");
            auto ch = readInt(child, "CanvasHeight");
            auto mw = readInt(child, "MarginWidth");
            auto mh = readInt(child, "MarginHeight");
            // An incomplete ScreenSize ends the search and leaves the four sizes as they were in
            // param.
            if (!cw || !ch || !mw || !mh)
                break;
            param->canvasWidth = *cw;
            param->canvasHeight = *ch;
            param->marginWidth = *mw;
            param->marginHeight = *mh;
        }
    }
    return param;
}

// All five attributes are required. The encoding matters because the second byte of a Shift_JIS
// character can be 0x5C, the code of the backslash, and must not be replaced.
MoImagePtr readImage(const ptree& image, textenc::Encoding encoding)
{
    auto id = readInt(image, "<xmlattr>.Id");
    auto path = readText(image, "<xmlattr>.Path");
    auto width = readInt(image, "<xmlattr>.Width");
    auto height = readInt(image, "<xmlattr>.Height");
    auto bpp = readInt(image, "<xmlattr>.Bpp");
    if (!id || !path || !width || !height || !bpp)
        return nullptr;
    // Paths are not converted, but a Shift_JIS path keeps its characters whole.
    return std::make_shared<const MoImage>(*id, FileUtil::replaceBackslash(*path, encoding), MoSize{*width, *height}, *bpp);
}

std::vector<MoImagePtr> readImageList(const ptree& imageList, textenc::Encoding encoding)
{
    std::vector<MoImagePtr> images;
    for (const auto& [name, child] : imageList) {
        if (name != "Image")
            continue;
        MoImagePtr image = readImage(child, encoding);
        // Stopping instead of skipping keeps the n-th image of the list equal to the n-th Image
        // element; with an unusable third entry the list has two images.
        if (!image)
            break;
        images.push_back(image);
    }
    return images;
}

std::shared_ptr<MoValue> readVertexValue(const ptree& key)
{
    static const char* const corners[] = {"TopLeft", "TopRight", "BottomLeft", "BottomRight"};
    auto value = std::make_shared<MoVertex4Value>();
    for (int i = 0; i < 4; ++i) {
        auto corner = key.get_child_optional(corners[i]);
        // One absent or incomplete corner rejects the whole key, so the decoder can interpolate
        // all four without a test.
        if (!corner || !readPoint(value->points[i], *corner, kNumber))
            return nullptr;
    }
    return value;
}

std::shared_ptr<MoValue> readColorBlendValue(const ptree& key)
{
    auto kind = readInt(key, "Type");
    auto blend = readInt(key, "Blend");
    if (!kind || !blend || *kind < 0 || *kind > 2 || *blend < 0 || *blend > 4)
        return nullptr;
    auto value = std::make_shared<MoColorBlendValue>();
    value->type = *kind;
    // The file counts blend codes from 0 to 4, the value from 1 to 5.
    value->blend = *blend + 1;
    if (*kind == MoColorBlendValue::WholeColorBlend) {
        auto element = key.get_child_optional("Value");
        MoColor color;
        if (!element || !readColors(color, *element))
            return nullptr;
        // One colour goes to all corners, so the decoder can blend a whole colour with vertex
        // colours corner by corner.
        value->colors.fill(color);
    } else if (*kind == MoColorBlendValue::VertexColorBlend) {
        static const char* const corners[] = {"TopLeft", "TopRight", "BottomLeft", "BottomRight"};
        for (int i = 0; i < 4; ++i) {
            auto element = key.get_child_optional(corners[i]);
            if (!element || !readColors(value->colors[i], *element))
                return nullptr;
        }
    }
    return value;
}

// The result is never null: the four fields are optional, and an incomplete Rect or Point merely
// stays unset. A key without any of them still counts as a key.
std::shared_ptr<MoValue> readUserDataValue(const ptree& key, textenc::Encoding encoding)
{
    auto value = std::make_shared<MoUserDataValue>();
    value->number = readInt(key, "Number");
    if (auto element = key.get_child_optional("Rect")) {
        MoRect rect;
        if (readRect(rect, *element, false))
            value->rect = rect;
    }
    if (auto element = key.get_child_optional("Point")) {
        MoPoint point;
        if (readPoint(point, *element))
            value->point = point;
    }
    if (auto text = readText(key, "String"))
        value->string = textenc::convert(*text, encoding, textenc::SJIS);
    return value;
}

// A null result makes readAttribute stop at this key. The value class chosen here for a tag is the
// one the decoder later casts to without a check, so the two must change together.
std::shared_ptr<MoKeyframe> readKey(const ptree& key, MoAttributeTag::Tag tag, textenc::Encoding encoding)
{
    auto time = readInt(key, "<xmlattr>.Time", kNumber);
    if (!time)
        return nullptr;

    std::shared_ptr<MoValue> value;
    if (tag == MoAttributeTag::VERT) {
        value = readVertexValue(key);
    } else if (tag == MoAttributeTag::PCOL) {
        value = readColorBlendValue(key);
    } else if (tag == MoAttributeTag::UDAT) {
        value = readUserDataValue(key, encoding);
    } else if (auto number = read<float>(key, "Value")) {
        // Angles are degrees in the file and radians from here on, as calcInheritance hands them
        // to cos and sin; 180 becomes about 3.1416.
        value = std::make_shared<MoFloatValue>(tag == MoAttributeTag::ANGL ? mathutil::degreeToRadian(*number)
                                                                            : *number);
    }
    if (!value)
        return nullptr;

    auto curveType = MoCurve::None;
    // Without a CurveType the key holds its value until the next one, while a number outside 0 to
    // 3, such as 7, becomes Linear. The cast needs the enumerators of MoCurve to keep the file's
    // numbering.
    if (auto type = readInt(key, "<xmlattr>.CurveType"))
        curveType = (*type >= 0 && *type <= 3) ? static_cast<MoCurve::Type>(*type) : MoCurve::Linear;

    // CurveStartT decides whether there are parameters at all: without it the other three are not
    // read.
    if (auto startT = read<float>(key, "<xmlattr>.CurveStartT")) {
        // A partial set of curve parameters takes the missing ones as 0.
        return std::make_shared<MoKeyframe>(*time, value, curveType, *startT,
                                            read<float>(key, "<xmlattr>.CurveStartV").value_or(0.0f),
                                            read<float>(key, "<xmlattr>.CurveEndT").value_or(0.0f),
                                            read<float>(key, "<xmlattr>.CurveEndV").value_or(0.0f));
    }
    return std::make_shared<MoKeyframe>(*time, value, curveType);
}

MoAttributePtr readAttribute(const ptree& attribute, textenc::Encoding encoding)
{
    auto tagText = readText(attribute, "<xmlattr>.Tag");
    if (!tagText)
        return nullptr;
    const MoAttributeTag::Tag tag = MoAttributeTag::toEnum(*tagText);
    if (tag == MoAttributeTag::Unknown)
        return nullptr;
    // An absent percentage stays absent and is not turned into 0, because the decoder treats the
    // two differently.
    auto percent = read<float>(attribute, "<xmlattr>.Inherit");

    std::vector<MoKeyframe> keys;
    for (const auto& [name, child] : attribute) {
        if (name != "Key")
            continue;
        auto key = readKey(child, tag, encoding);
        // Keys read before an unusable one are kept and the rest are dropped, so the timeline may
        // also be built from an empty list.
        if (!key)
            break;
        keys.push_back(*key);
    }
    return std::make_shared<const MoAttribute>(tag, percent, std::make_shared<const MoKeyframeTimeline>(keys));
}

MoPartPtr readPart(const ptree& element, textenc::Encoding encoding, int32_t endFrame)
{
    auto part = std::make_shared<MoPart>();
    auto type = readInt(element, "Type");
    if (!type)
        return nullptr;

    auto root = readInt(element, "<xmlattr>.Root");
    // Root set to 1 overrides Type, yet Type must still be present for the part to be read.
    part->type = (root && *root == 1) ? MoPart::Root : *type;
    if (auto name = readText(element, "Name"))
        part->name = textenc::convert(*name, encoding, textenc::SJIS);
    // An absent ID or ParentID becomes -1 and an absent PicID 0; a number outside the range throws
    // instead.
    part->id = readInt(element, "ID", kNumber).value_or(-1);
    part->parentId = readInt(element, "ParentID", kNumber).value_or(-1);
    part->picId = readInt(element, "PicID", kPicId).value_or(0);
    if (auto area = element.get_child_optional("PictArea")) {
        auto left = readInt(*area, "Left", kNumber);
        auto top = readInt(*area, "Top", kNumber);
        auto right = readInt(*area, "Right", kNumber);
        auto bottom = readInt(*area, "Bottom", kNumber);
        // The area, like the origin below, is taken over only when complete; otherwise the part
        // keeps what its constructor set.
        if (left && top && right && bottom)
            part->picArea = MoRect(*left, *top, *right, *bottom, true);
    }
    auto originX = readInt(element, "OriginX", kNumber);
    auto originY = readInt(element, "OriginY", kNumber);
    if (originX && originY)
        part->origin = MoPoint{*originX, *originY};
    if (auto blend = readInt(element, "TransBlendType"))
        part->alphaBlend = (*blend >= 0 && *blend <= 3) ? *blend : 0;
    if (auto inherit = readInt(element, "InheritType"))
        part->inheritEach = *inherit != 0;

    std::vector<MoAttributePtr> attributes;
    if (auto list = element.get_child_optional("Attributes")) {
        for (const auto& [name, child] : *list) {
            if (name != "Attribute")
                continue;
            // Unlike a bad key, an attribute with an absent or unknown tag is skipped and the
            // following ones are still read.
            if (auto attribute = readAttribute(child, encoding))
                attributes.push_back(attribute);
        }
    }
    part->attributes = MoAttributes(attributes, endFrame);
    return part;
}

} // namespace

// Gives null with XmlReadError when the file cannot be opened or parsed, and null with NoError
// when the header is unusable, so callers test the pointer. The out_of_range of readInt, and the
// ptree_bad_path that get_child throws when MotiloomMotion or Parts is absent, pass through to the
// caller.
std::shared_ptr<MoMotion> MoaxLoader::load(const std::string& path, ResultCode* result)
{
    if (result)
        *result = NoError;
    const textenc::Encoding encoding = textenc::findEncoding(xmlutil::getEncoding(path));

    ptree document;
    try {
        // Read as the XML reader reads a file, once the guard let it open.
        std::string text;
        // A failed open is thrown as a parser error so that it takes the same way out as malformed
        // XML.
        if (!MoReadWholeFile(path.c_str(), text))
            throw boost::property_tree::xml_parser_error("cannot open file", path, 0);
        std::istringstream in(text);
        in.imbue(std::locale::classic());
        // With flags 0 the reader keeps XML comments as child nodes, which the loops pass over by
        // testing names.
        boost::property_tree::read_xml(in, document, 0);
    } catch (const boost::property_tree::xml_parser_error&) {
        if (result)
            *result = XmlReadError;
        return nullptr;
    }

    const ptree& motion = document.get_child("MotiloomMotion");
    std::shared_ptr<MoMotion::Param> param;
    std::vector<MoImagePtr> images;
    // The elements may come in either order. If one is repeated the last counts, even a Header
    // that yields null.
    for (const auto& [name, child] : motion) {
        if (name == "Header")
            param = readHeader(child);
        else if (name == "ImageList")
            images = readImageList(child, encoding);
    }
    if (!param)
        return nullptr;

    std::vector<MoPartPtr> parts;
    // Parts are read after the header, wherever they stand in the file, because readPart needs the
    // end frame.
    for (const auto& [name, child] : document.get_child("MotiloomMotion.Parts")) {
        if (name != "Part")
            continue;
        // A part without a usable Type is left out of the tree.
        if (MoPartPtr part = readPart(child, encoding, param->endFrame))
            parts.push_back(part);
    }
    return std::make_shared<MoMotion>(MoNode::createNodes(parts), *param,
                                      std::make_shared<const MoImageList>(images));
}
