// The shared clipboard block comes from other processes: decoding any bytes
// must neither crash nor read outside them.
#include "app/foundation/MoClipboard.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    MoClipboard::instance().Decode(data, size);
    MoClipboard::instance().clear();
    return 0;
}
