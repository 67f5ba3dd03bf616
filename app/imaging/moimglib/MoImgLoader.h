#pragma once
// Front end of the older image loaders: picks the format loader by the
// file's extension, runs its header and pixel passes and hands out the image
// record and its alpha record, or a bitmap with straight alpha. One load
// runs at a time; concurrent callers wait for each other.

#include "app/imaging/qdimg/QdiImage.h"

class TBitmap;
class UnicodeString;

namespace moimglib {

// A format loader: pass 0 reads the header, 1 the pixels, -1 releases.
using FormatLoader = int (*)(int pass);
int load_bmp(int pass);
int load_gif(int pass);
int load_jpeg(int pass);
int load_png(int pass);
int load_psd(int pass);
int load_pvr(int pass);
int load_tga(int pass);
int load_tiff(int pass);

// 1 after running the loader of the first matching extension, 0 when none matches.
int dispatch_by_extension(const wchar_t* path, int pass);
void release_loader(const wchar_t* path);

// 1 with the image (8-bit indexed or 24-bit B, G, R) and its alpha record
// (null without alpha), both freed with free(); 0 with both null, the
// reason in getLastError() (0 for a path too long or memory for the records).
int load_dib(const wchar_t* path, BITMAPINFO** image_out, BITMAPINFO** alpha_out);

// A new bitmap owned by the caller. Throws the error code (an int) when the
// file cannot be loaded; null for a bitmap of an unexpected pixel format.
TBitmap* LoadImage(const UnicodeString& path);

// The code of the last load (see IMGERR_* in MoImgLib.h).
int getLastError();

} // namespace moimglib
