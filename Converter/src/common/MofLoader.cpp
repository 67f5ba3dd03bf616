#include "Converter/src/common/MofLoader.h"

#include <boost/property_tree/ini_parser.hpp>
#include <boost/property_tree/ptree.hpp>

#include <charconv>
#include <locale>
#include <optional>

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
    boost::property_tree::ptree tree;
    boost::property_tree::read_ini(path, tree, std::locale::classic());
    std::vector<mo::MoImagePtr> images;
    for (const auto& [key, value] : tree.get_child("Source")) {
        if (key == "list_max")
            continue;
        if (auto id = parseImageId(key))
            images.push_back(std::make_shared<const mo::MoImage>(*id, value.data(), mo::MoSize{}, 0));
    }
    return std::make_shared<mo::MoImageList>(images);
}
