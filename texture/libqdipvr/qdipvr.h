/* Texture codec library: decoding of PVR v2/v3 file images to BGRA mip
 * chains (levels one after another, top level first, rows top to bottom,
 * 4 bytes per pixel in the order blue, green, red, alpha; each level halves
 * each side that is at least 2). The caller allocates and frees every
 * buffer. */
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

#ifdef __cplusplus
}
#endif

#endif
