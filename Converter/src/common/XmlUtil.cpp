#include "Converter/src/common/XmlUtil.h"

#include <fstream>
#include <iterator>
#include <regex>

namespace xmlutil {

std::string getEncoding(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return {};
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A zero byte ends the searched text (a UTF-16 file stops after one character).
    const std::string text = bytes.substr(0, bytes.find('\0'));

    static const std::regex declaration(R"(<\?xml [^>]+\?>)");
    static const std::regex attribute(R"(encoding=["']([\w\-]+)["'])");
    std::smatch decl;
    if (!std::regex_search(text, decl, declaration))
        return {};
    const std::string declText = decl.str(0);
    std::smatch attr;
    if (!std::regex_search(declText, attr, attribute))
        return {};
    return attr.str(1);
}

} // namespace xmlutil
