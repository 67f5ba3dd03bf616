#include "Converter/src/common/TextEncoding.h"

#include <boost/algorithm/string/case_conv.hpp>
#include <iconv.h>

#include <cstring>
#include <memory>
#include <ostream>

namespace textenc {

namespace {
const char* const kUtf8Code = "UTF-8";
const char* const kSjisCode = "SHIFT_JIS";
} // namespace

Encoding findEncoding(const std::string& name)
{
    const std::string lower = boost::algorithm::to_lower_copy(name);
    if (lower == "sjis" || lower == "shift_jis" || lower == "shift-jis")
        return SJIS;
    if (lower == "utf8" || lower == "utf-8")
        return UTF8;
    if (lower == "utf8n" || lower == "utf-8n")
        return UTF8N;
    return UNKNOWN;
}

std::string convert(const std::string& text, Encoding from, Encoding to)
{
    const bool fromUtf8 = from == UTF8 || from == UTF8N;
    const bool toUtf8 = to == UTF8 || to == UTF8N;
    if (from == SJIS && toUtf8)
        return convertByIconv(text, kUtf8Code, kSjisCode);
    if (fromUtf8 && to == SJIS)
        return convertByIconv(text, kSjisCode, kUtf8Code);
    return text;
}

std::string convertByIconv(const std::string& text, const char* toCode, const char* fromCode)
{
    iconv_t cd = iconv_open(toCode, fromCode);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return {};

    const size_t n = text.size();
    // Four output bytes per input byte cover the largest growth of the two
    // conversions (a half-width katakana byte becomes three UTF-8 bytes).
    std::unique_ptr<char[]> in(new char[n + 1]);
    std::unique_ptr<char[]> out(new char[4 * n + 1]);
    std::memcpy(in.get(), text.data(), n);
    in[n] = '\0';

    char* inPtr = in.get();
    char* outPtr = out.get();
    size_t inLeft = n;
    size_t outLeft = 4 * n;
    std::string result;
    if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) != static_cast<size_t>(-1)) {
        *outPtr = '\0';
        result = out.get();
    }
    iconv_close(cd);
    return result;
}

std::string getUtf8Bom()
{
    return "\xEF\xBB\xBF";
}

void writeBom(std::ostream& os, Encoding encoding)
{
    if (encoding == UTF8)
        os << getUtf8Bom();
}

} // namespace textenc
