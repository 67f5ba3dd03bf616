#pragma once
// Number texts and default-dropping parameter lists of the text savers.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace saverutil {

std::string toString(int32_t value);
// Whole numbers with one decimal (3.0), others with six (0.500000); -0 is 0.0.
std::string toShortString(float value);

class ParameterBuffer {
public:
    struct Parameter {
        std::string value;
        std::optional<std::string> defaultValue;
    };

    virtual ~ParameterBuffer() = default;

    void addInt(int32_t value);
    void addInt(int32_t value, int32_t defaultValue);
    void addFloat(float value);
    void addFloat(float value, float defaultValue);
    void addString(const std::string& value);

    // The values joined by ",", less the trailing ones that print as their default.
    std::string toEllipsisString() const;

private:
    std::vector<Parameter> m_parameters;
};

} // namespace saverutil
