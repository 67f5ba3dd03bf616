#pragma once
// Ancillary chunks that no PNG reader of ours looks at. libpng reads each of
// them whole into a block of the length the chunk declares, and a length
// beyond its limit only warns: a few bytes declaring 2 GB would cost 2 GB
// before the file is found short. Skipped, they cost what the file holds.

#include <png.h>

inline void qdiPngSkipUnusedChunks(png_structp png)
{
    static const png_byte kUnused[] = "tEXt\0zTXt\0iTXt\0sPLT\0eXIf\0pCAL\0sCAL";
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, kUnused, 7);
}
