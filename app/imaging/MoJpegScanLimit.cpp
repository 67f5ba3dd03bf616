#include "app/imaging/MoJpegScanLimit.h"

#include <cstdio>
#include <jerror.h>
#include <jpeglib.h>

namespace {

void refuseScansPastTheLimit(j_common_ptr cinfo)
{
    if (!cinfo->is_decompressor)
        return;
    const auto* decompress = reinterpret_cast<j_decompress_ptr>(cinfo);
    if (decompress->input_scan_number <= kMoJpegScanLimit)
        return;
    // libjpeg has no message of its own for it; the readers show none.
    cinfo->err->msg_code = JERR_BAD_PROGRESSION;
    (*cinfo->err->error_exit)(cinfo);
}

} // namespace

void MoLimitJpegScans(jpeg_decompress_struct& cinfo, jpeg_progress_mgr& monitor)
{
    monitor = jpeg_progress_mgr{};
    monitor.progress_monitor = refuseScansPastTheLimit;
    cinfo.progress = &monitor;
}
