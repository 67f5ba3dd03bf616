/* Texture codec library: decoding of PVR v2/v3 file images to BGRA mip
 * chains (levels one after another, top level first, rows top to bottom,
 * 4 bytes per pixel in the order blue, green, red, alpha; each level halves
 * each side that is at least 2), and encoding of such chains into PVR file
 * images in PVRTC, ETC1, ETC2 and 16-bit pixel formats. The caller
 * allocates and frees every buffer. */
#ifndef QDIPVR_H
#define QDIPVR_H

#include <stddef.h>

#define QDIPVR_EXPORT __attribute__((visibility("default")))

/* Result codes. */
#define QDIPVR_OK 0
#define QDIPVR_ERR_CONVERT (-1)   /* the image could not be decoded */
#define QDIPVR_ERR_MEMORY (-2)    /* the working copy could not be allocated */
#define QDIPVR_ERR_ARGUMENT (-3)  /* missing argument, bad length or destination size */
#define QDIPVR_ERR_NOT_PVR (-4)   /* qdipvr03: no PVR v2/v3 header */

/* Limits. */
#define QDIPVR_MAX_SIDE 4096
#define QDIPVR_MAX_LEVELS 12
#define QDIPVR_MAX_FILE_SIZE 104857600u

#ifdef __cplusplus
extern "C" {
#endif

/* Progress callback of the encoders: called with the user data and a
 * percentage; 0 continues, any other value asks the conversion to stop. */
typedef int QDIPVR_CALLBACK_RESULT;
#define QDIPVR_CALLBACK_CONTINUE 0
#define QDIPVR_CALLBACK_STOP 1
typedef QDIPVR_CALLBACK_RESULT (*QDIPVR_PROGRESS_CALLBACK)(void* user_data, int percent);

/* Pixel types of the encoder. */
#define QDIPVR_TYPE_PVRTC_2BPP 0
#define QDIPVR_TYPE_PVRTC_4BPP 1
#define QDIPVR_TYPE_ETC1 2
#define QDIPVR_TYPE_RGBA4444 3
#define QDIPVR_TYPE_RGBA5551 4
#define QDIPVR_TYPE_RGB565 5
#define QDIPVR_TYPE_ETC2_RGB 6   /* v3 only */
#define QDIPVR_TYPE_ETC2_RGBA 7  /* v3 only */
#define QDIPVR_TYPE_ETC2_RGBA1 8 /* v3 only: one-bit alpha */

typedef struct QDIPVR_ENCODE_OPTION {
    int type;           /* pixel type 0..8 */
    int use_mipmap;     /* qdipvr07 counts the caller's lower levels */
    int gen_mipmap;     /* generate the MIP levels (PVRTC, 16-bit) */
    int flip;           /* store the image vertically flipped */
    int etc2_quality;   /* 0..3; other non-zero values act as 1 */
    int pvr_version;    /* 0: PVR v2, 1: PVR v3 */
    int pvrtc_optimize; /* type 1: pre-filter and optimise the blocks */
    int optimize_level; /* level of the block optimiser */
    int filter;         /* 1: random-colour, 2: white pre-filter, else filter_type */
    int filter_type;    /* pre-filter 0..9 */
    QDIPVR_PROGRESS_CALLBACK callback; /* or null */
    void* user_data;
} QDIPVR_ENCODE_OPTION;

/* Ends the library; always 0. No conversion may be running. */
QDIPVR_EXPORT int qdipvr02(void);

/* Top-level width, height and level count (a stored 0 reads as 1) of the
 * PVR header in the first length bytes. Outputs read 0 after -4. */
QDIPVR_EXPORT int qdipvr03(const void* header, size_t length, int* width, int* height, int* levels);

/* Byte size of a BGRA mip chain; 0 for sides outside 1..4096 or more than
 * 12 levels (0 levels count as 1). */
QDIPVR_EXPORT int qdipvr04(int width, int height, int levels);

/* Decodes a whole PVR file image (1..104857600 bytes) into a BGRA mip chain.
 * dstLength must be the exact size of the chain the file delivers (levels
 * stop at the first odd side); dst is written only on success. */
QDIPVR_EXPORT int qdipvr05(const void* pvr, size_t length, void* dst, size_t dstLength);

/* Fills the default options; -3 for null. */
QDIPVR_EXPORT int qdipvr06(QDIPVR_ENCODE_OPTION* option);

/* Byte size of the PVR file image qdipvr08 writes for these arguments (the
 * size to give its destination); 0 when they are invalid. */
QDIPVR_EXPORT unsigned qdipvr07(int width, int height, int levels, const QDIPVR_ENCODE_OPTION* option);

/* Encodes a BGRA mip chain of the given top-level size and level count into
 * a PVR file image at the start of dst (at most qdipvr07's size). 0 on
 * success, -1 when the conversion failed or the callback stopped it, -2
 * out of memory, -3 invalid argument (dst untouched). */
QDIPVR_EXPORT int qdipvr08(const void* src, size_t srcLength, int width, int height, int levels, void* dst,
                           size_t dstLength, const QDIPVR_ENCODE_OPTION* option);

#ifdef __cplusplus
}
#endif

#endif
