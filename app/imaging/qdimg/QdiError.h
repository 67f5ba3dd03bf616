#pragma once
// Result codes of the decoder library. Inside decoding a failure is thrown as
// a QDIERR value and caught at the entry points, which return the code.

#include <cstdint>

enum QDIERR : std::int32_t {
    QDIERR_OK = 0,
    QDIERR_CANCEL = 10,       // the progress callback asked to stop
    QDIERR_FILE = 100,        // opening, measuring or rewinding the file failed
    QDIERR_MEMORY = 101,
    QDIERR_INVALID = 102,     // invalid value, unknown format, index out of range
    QDIERR_BROKEN = 103,      // damaged data or failed positioning
    QDIERR_SIZE = 104,        // dimensions the format decoder does not accept
    QDIERR_READ = 105,        // read failure or data ended early
    QDIERR_CALL = 107,        // invalid call or argument
    QDIERR_PARAM = 108,       // parameter unknown to the chosen format
    QDIERR_UNINITIALIZED = 110,
};

namespace qdimg {
[[noreturn]] void error_abort(int code);
}
