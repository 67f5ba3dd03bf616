#pragma once
// What both PNG readers of ours ask of libpng alike.

#include <png.h>

// Ancillary chunks that no PNG reader of ours looks at. libpng reads each of
// them whole into a block of the length the chunk declares, and a length
// beyond its limit only warns: a few bytes declaring 2 GB would cost 2 GB
// before the file is found short. Skipped, they cost what the file holds.
inline void qdiPngSkipUnusedChunks(png_structp png)
{
    static const png_byte kUnused[] = "tEXt\0zTXt\0iTXt\0sPLT\0eXIf\0pCAL\0sCAL";
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, kUnused, 7);
}

// A row of two bytes a pixel whose first is the grey value, as libpng's own
// transforms leave it, keeps that byte alone: one channel of 8 bits.
inline void qdiPngKeepGreyBytes(png_row_infop row, png_bytep data)
{
    for (png_uint_32 x = 0; x < row->width; ++x)
        data[x] = data[2 * x];
    row->channels = 1;
    row->bit_depth = 8;
    row->pixel_depth = 8;
    row->rowbytes = row->width;
}
