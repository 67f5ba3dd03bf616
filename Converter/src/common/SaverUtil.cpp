#include "Converter/src/common/SaverUtil.h"

#include <cmath>
#include <iomanip>
#include <locale>
#include <sstream>

namespace saverutil {

std::string toString(int32_t value)
{
    return std::to_string(value);
}

std::string toShortString(float value)
{
    if (value == 0.0f)
        value = 0.0f;
    const double wide = value;
    double integral = 0.0;
    const int decimals = std::modf(wide, &integral) == 0.0 ? 1 : 6;
    std::ostringstream os;
    os.imbue(std::locale::classic());
    os << std::fixed << std::setprecision(decimals) << wide;
    return os.str();
}

void ParameterBuffer::addInt(int32_t value)
{
    m_parameters.push_back({toString(value), std::nullopt});
}

void ParameterBuffer::addInt(int32_t value, int32_t defaultValue)
{
    m_parameters.push_back({toString(value), toString(defaultValue)});
}

void ParameterBuffer::addFloat(float value)
{
    m_parameters.push_back({toShortString(value), std::nullopt});
}

void ParameterBuffer::addFloat(float value, float defaultValue)
{
    m_parameters.push_back({toShortString(value), toShortString(defaultValue)});
}

void ParameterBuffer::addString(const std::string& value)
{
    m_parameters.push_back({value, std::nullopt});
}

std::string ParameterBuffer::toEllipsisString() const
{
    auto last = static_cast<std::ptrdiff_t>(m_parameters.size()) - 1;
    while (last >= 0 && m_parameters[last].defaultValue
           && *m_parameters[last].defaultValue == m_parameters[last].value)
        --last;
    std::string out;
    for (std::ptrdiff_t i = 0; i <= last; ++i) {
        if (i > 0)
            out += ',';
        out += m_parameters[i].value;
    }
    return out;
}

} // namespace saverutil
