#pragma once
// Reads an old-format motion file (".moax", root element MotiloomMotion).

#include "Converter/src/common/MoMotion.h"

#include <memory>
#include <string>

class MoaxLoader {
public:
    enum ResultCode : int32_t { NoError = 0, XmlReadError = 1 };

    // Empty after XmlReadError and when no usable Header was found. Other
    // failures are thrown: a missing document element or Parts, a number
    // outside the range the converters take (std::out_of_range naming the
    // element), or parts that share an id above a child (std::runtime_error).
    static std::shared_ptr<mo::MoMotion> load(const std::string& path, ResultCode* result);
};
