// The shared clipboard block comes from other processes: decoding any bytes
// into the items of every kind the program pastes (bone weights, parts with
// their animation, keys, curve handle shapes) must neither crash nor read
// outside them, and what decodes must go away cleanly.
#include "app/clipboard/MoCurveParamList.h"
#include "app/clipboard/MoKeyClipboardData.h"
#include "app/clipboard/MoPartAnimeClipboardData.h"
#include "app/foundation/MoClipboard.h"
#include "app/startup/MoServices.h"

#include <cstdint>

namespace {

// Every process-wide service, as the program has them.
const MoServices services{MoEditorServiceOptions()};

// Each kind registers itself beside its class: naming the classes links
// their registrations in, as the program's use of them does.
[[maybe_unused]] const bool kindsLinked = [] {
    delete new MoPartAnimeClipboardData();
    delete new MoKeyClipboardData();
    delete new MoCurveParamList();
    return true;
}();

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    MoClipboard::instance().Decode(data, size);
    MoClipboard::instance().clear();
    return 0;
}
