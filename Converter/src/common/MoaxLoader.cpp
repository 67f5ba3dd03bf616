#include "Converter/src/common/MoaxLoader.h"

#include "Converter/src/common/FileUtil.h"
#include "Converter/src/common/MathUtil.h"
#include "Converter/src/common/TextEncoding.h"
#include "Converter/src/common/XmlUtil.h"

#include <boost/property_tree/ptree.hpp>
#include <boost/property_tree/xml_parser.hpp>

#include <locale>
#include <optional>

using boost::property_tree::ptree;
using namespace mo;

namespace {

template <typename T>
std::optional<T> read(const ptree& element, const char* path)
{
    if (auto value = element.get_optional<T>(path))
        return *value;
    return std::nullopt;
}

std::optional<std::string> readText(const ptree& element, const char* path)
{
    if (auto child = element.get_child_optional(path))
        return child->data();
    return std::nullopt;
}

bool readColors(MoColor& color, const ptree& element)
{
    auto r = read<int>(element, "Red");
    auto g = read<int>(element, "Green");
    auto b = read<int>(element, "Blue");
    auto a = read<int>(element, "Alpha");
    if (!r || !g || !b || !a)
        return false;
    // The low byte, no clamping: 256 gives 0 and -1 gives 255.
    color = MoColor{static_cast<uint8_t>(*r), static_cast<uint8_t>(*g), static_cast<uint8_t>(*b),
                    static_cast<uint8_t>(*a)};
    return true;
}

bool readRect(MoRect& rect, const ptree& element, bool normalize)
{
    auto top = read<int>(element, "Top");
    auto left = read<int>(element, "Left");
    auto bottom = read<int>(element, "Bottom");
    auto right = read<int>(element, "Right");
    if (!top || !left || !bottom || !right)
        return false;
    rect = MoRect(*left, *top, *right, *bottom, normalize);
    return true;
}

bool readPoint(MoPoint& point, const ptree& element)
{
    auto x = read<int>(element, "X");
    auto y = read<int>(element, "Y");
    if (!x || !y)
        return false;
    point = MoPoint{*x, *y};
    return true;
}

std::shared_ptr<MoMotion::Param> readHeader(const ptree& header)
{
    auto param = std::make_shared<MoMotion::Param>();
    auto endFrame = read<int>(header, "EndFrame");
    auto baseTickTime = read<int>(header, "BaseTickTime");
    if (!endFrame || !baseTickTime)
        return nullptr;
    param->endFrame = *endFrame;
    param->baseTickTime = *baseTickTime;
    if (auto optionState = header.get_child_optional("OptionState")) {
        for (const auto& [name, child] : *optionState) {
            if (name != "ScreenSize")
                continue;
            auto cw = read<int>(child, "CanvasWidth");
            auto ch = read<int>(child, "CanvasHeight");
            auto mw = read<int>(child, "MarginWidth");
            auto mh = read<int>(child, "MarginHeight");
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

MoImagePtr readImage(const ptree& image, textenc::Encoding encoding)
{
    auto id = read<int>(image, "<xmlattr>.Id");
    auto path = readText(image, "<xmlattr>.Path");
    auto width = read<int>(image, "<xmlattr>.Width");
    auto height = read<int>(image, "<xmlattr>.Height");
    auto bpp = read<int>(image, "<xmlattr>.Bpp");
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
        if (!corner || !readPoint(value->points[i], *corner))
            return nullptr;
    }
    return value;
}

std::shared_ptr<MoValue> readColorBlendValue(const ptree& key)
{
    auto kind = read<int>(key, "Type");
    auto blend = read<int>(key, "Blend");
    if (!kind || !blend || *kind < 0 || *kind > 2 || *blend < 0 || *blend > 4)
        return nullptr;
    auto value = std::make_shared<MoColorBlendValue>();
    value->type = *kind;
    value->blend = *blend + 1;
    if (*kind == MoColorBlendValue::WholeColorBlend) {
        auto element = key.get_child_optional("Value");
        MoColor color;
        if (!element || !readColors(color, *element))
            return nullptr;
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

std::shared_ptr<MoValue> readUserDataValue(const ptree& key, textenc::Encoding encoding)
{
    auto value = std::make_shared<MoUserDataValue>();
    value->number = read<int>(key, "Number");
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

std::shared_ptr<MoKeyframe> readKey(const ptree& key, MoAttributeTag::Tag tag, textenc::Encoding encoding)
{
    auto time = read<int>(key, "<xmlattr>.Time");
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
        value = std::make_shared<MoFloatValue>(tag == MoAttributeTag::ANGL ? mathutil::degreeToRadian(*number)
                                                                            : *number);
    }
    if (!value)
        return nullptr;

    auto curveType = MoCurve::None;
    if (auto type = read<int>(key, "<xmlattr>.CurveType"))
        curveType = (*type >= 0 && *type <= 3) ? static_cast<MoCurve::Type>(*type) : MoCurve::Linear;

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
    auto percent = read<float>(attribute, "<xmlattr>.Inherit");

    std::vector<MoKeyframe> keys;
    for (const auto& [name, child] : attribute) {
        if (name != "Key")
            continue;
        auto key = readKey(child, tag, encoding);
        if (!key)
            break;
        keys.push_back(*key);
    }
    return std::make_shared<const MoAttribute>(tag, percent, std::make_shared<const MoKeyframeTimeline>(keys));
}

MoPartPtr readPart(const ptree& element, textenc::Encoding encoding, int32_t endFrame)
{
    auto part = std::make_shared<MoPart>();
    auto type = read<int>(element, "Type");
    if (!type)
        return nullptr;

    auto root = read<int>(element, "<xmlattr>.Root");
    part->type = (root && *root == 1) ? MoPart::Root : *type;
    if (auto name = readText(element, "Name"))
        part->name = textenc::convert(*name, encoding, textenc::SJIS);
    part->id = read<int>(element, "ID").value_or(-1);
    part->parentId = read<int>(element, "ParentID").value_or(-1);
    part->picId = read<int>(element, "PicID").value_or(0);
    if (auto area = element.get_child_optional("PictArea")) {
        auto left = read<int>(*area, "Left");
        auto top = read<int>(*area, "Top");
        auto right = read<int>(*area, "Right");
        auto bottom = read<int>(*area, "Bottom");
        if (left && top && right && bottom)
            part->picArea = MoRect(*left, *top, *right, *bottom, true);
    }
    auto originX = read<int>(element, "OriginX");
    auto originY = read<int>(element, "OriginY");
    if (originX && originY)
        part->origin = MoPoint{*originX, *originY};
    if (auto blend = read<int>(element, "TransBlendType"))
        part->alphaBlend = (*blend >= 0 && *blend <= 3) ? *blend : 0;
    if (auto inherit = read<int>(element, "InheritType"))
        part->inheritEach = *inherit != 0;

    std::vector<MoAttributePtr> attributes;
    if (auto list = element.get_child_optional("Attributes")) {
        for (const auto& [name, child] : *list) {
            if (name != "Attribute")
                continue;
            if (auto attribute = readAttribute(child, encoding))
                attributes.push_back(attribute);
        }
    }
    part->attributes = MoAttributes(attributes, endFrame);
    return part;
}

} // namespace

std::shared_ptr<MoMotion> MoaxLoader::load(const std::string& path, ResultCode* result)
{
    if (result)
        *result = NoError;
    const textenc::Encoding encoding = textenc::findEncoding(xmlutil::getEncoding(path));

    ptree document;
    try {
        boost::property_tree::read_xml(path, document, 0, std::locale());
    } catch (const boost::property_tree::xml_parser_error&) {
        if (result)
            *result = XmlReadError;
        return nullptr;
    }

    const ptree& motion = document.get_child("MotiloomMotion");
    std::shared_ptr<MoMotion::Param> param;
    std::vector<MoImagePtr> images;
    for (const auto& [name, child] : motion) {
        if (name == "Header")
            param = readHeader(child);
        else if (name == "ImageList")
            images = readImageList(child, encoding);
    }
    if (!param)
        return nullptr;

    std::vector<MoPartPtr> parts;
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
