#include "Converter/src/common/XmlUtil.h"

#include "platform/rtl/MoFileRead.h"

#include <regex>

namespace xmlutil {

std::string getEncoding(const std::string& path)
{
    std::string bytes;
    if (!MoReadWholeFile(path.c_str(), bytes))
        return {};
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
