#pragma once
// The kit reports every failure as this exception.

#include <stdexcept>

namespace texkit {

class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace texkit
