#pragma once
// The indentation of a text saver: one process-wide level per saver unit,
// raised by an Indenting while it lives; indent writes two blanks a level.

#include <ostream>

namespace saverutil {

template <typename Unit>
class Indenting {
public:
    Indenting() { ++s_count; }
    ~Indenting() { --s_count; }
    Indenting(const Indenting&) = delete;
    Indenting& operator=(const Indenting&) = delete;
    static int getCount() { return s_count; }

private:
    static inline int s_count = 0;
};

template <typename Unit>
std::ostream& indent(std::ostream& os)
{
    for (int i = 0; i < Indenting<Unit>::getCount(); ++i)
        os << "  ";
    return os;
}

} // namespace saverutil
