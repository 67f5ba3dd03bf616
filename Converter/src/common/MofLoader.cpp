#include "Converter/src/common/MofLoader.h"

#include "platform/rtl/MoFileRead.h"

#include <boost/property_tree/ini_parser.hpp>
#include <boost/property_tree/ptree.hpp>

#include <charconv>
#include <locale>
#include <optional>
#include <sstream>

namespace {

// An optional sign and decimal digits, nothing else, within 32 bits.
std::optional<int32_t> parseImageId(const std::string& key)
{
    const char* begin = key.data();
    const char* end = key.data() + key.size();
    if (begin != end && *begin == '+') {
        ++begin;
        if (begin == end || *begin < '0' || *begin > '9')
            return std::nullopt;
    }
    int32_t id = 0;
    auto [ptr, ec] = std::from_chars(begin, end, id);
    if (ec != std::errc() || ptr != end)
        return std::nullopt;
    return id;
}

} // namespace

std::shared_ptr<mo::MoImageList> MofLoader::load(const std::string& path)
{
    // Read as the INI reader reads a file, once the guard let it open; its
    // messages name the file as they do then.
    std::string text;
    if (!MoReadWholeFile(path.c_str(), text))
        throw boost::property_tree::ini_parser_error("cannot open file", path, 0);
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    boost::property_tree::ptree tree;
    try {
        boost::property_tree::read_ini(in, tree);
    } catch (const boost::property_tree::ini_parser_error& e) {
        throw boost::property_tree::ini_parser_error(e.message(), path, e.line());
    }
    std::vector<mo::MoImagePtr> images;
    for (const auto& [key, value] : tree.get_child("Source")) {
        if (key == "list_max")
            continue;
        if (auto id = parseImageId(key))
            images.push_back(std::make_shared<const mo::MoImage>(*id, value.data(), mo::MoSize{}, 0));
    }
    return std::make_shared<mo::MoImageList>(images);
}
