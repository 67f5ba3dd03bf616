// Key values, copied keys and curve handle shapes arrive through the shared
// clipboard block from other processes: decoding any bytes must neither
// crash nor read outside them, and whatever decodes must encode to the size
// it claims.
#include "app/clipboard/MoBinaryIO.h"
#include "app/clipboard/MoCurveParamList.h"
#include "app/clipboard/MoKeyClipboardData.h"
#include "app/model/MoKeyValue.h"
#include "app/startup/MoServices.h"

#include <cstdlib>
#include <memory>
#include <vector>

namespace {
// Every process-wide service, as the program has them.
const MoServices services{MoEditorServiceOptions()};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const int n = static_cast<int>(size);
    MoKeyValue* value = nullptr;
    const int read = MoBinaryIO::ReadValue(value, data, n);
    if (read >= 0) {
        const std::unique_ptr<MoKeyValue> owned(value);
        if (read > n) std::abort();
        const int expected = MoBinaryIO::GetValueSize(value);
        std::vector<std::uint8_t> out(expected > 0 ? static_cast<std::size_t>(expected) : 1);
        if (MoBinaryIO::WriteValue(value, out.data()) != expected) std::abort();
    }

    MoKeyClipboardData keys;
    const int consumed = keys.DecodeData(data, n);
    if (consumed > n) std::abort();
    if (consumed >= 0) {
        std::vector<std::uint8_t> out(static_cast<std::size_t>(keys.GetSize()) + 1);
        if (keys.EncodeData(out.data()) != keys.GetSize()) std::abort();
    }

    // Curve handle shapes come through the same block.
    MoCurveParamList curves;
    const int curveBytes = curves.DecodeData(data, n);
    if (curveBytes > n) std::abort();
    if (curveBytes >= 0 && curves.GetSize() != curveBytes) std::abort();
    return 0;
}
