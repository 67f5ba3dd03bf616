#pragma once
// libjpeg reads every scan of a progressive file before it hands out the
// first row, and each scan costs a pass over all the picture's blocks
// however little it holds: a few kilobytes of empty scans ask seconds. Both
// JPEG readers refuse a file with far more scans than encoders write (the
// common ones write about 10).

struct jpeg_decompress_struct;
struct jpeg_progress_mgr;

// A file with more scans than this is refused.
constexpr int kMoJpegScanLimit = 100;

// Installs a progress monitor that, once the scan past the limit begins,
// ends the decoding through the error manager's fatal exit, so each reader
// refuses the file with the code of its other fatal errors. The monitor
// record must live as long as the decompression object; call this after
// jpeg_CreateDecompress, which clears the object's monitor.
void MoLimitJpegScans(jpeg_decompress_struct& cinfo, jpeg_progress_mgr& monitor);
