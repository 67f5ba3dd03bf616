/* PVR decoding library: the top level of a PVR v2/v3 file image as BGRA
 * rows for an image of known size. */
#ifndef MOPVR_H
#define MOPVR_H

#define MOPVR_EXPORT __attribute__((visibility("default")))

#ifdef __cplusplus
extern "C" {
#endif

/* Decodes the top level of the file image at pvr into width x height pixels
 * of 4 bytes (blue, green, red, alpha), rows in the order the file stores
 * them. Returns 1, or 0 when a pointer is null, a side is not positive, the
 * texture's size differs or the decode fails; dst is written only on
 * success. The image's length is not passed: pvr must hold at least the
 * bytes its header implies, which a caller checks first with
 * texkit::requiredImageLength (platform/texkit/PVRTexture.h). */
MOPVR_EXPORT int mopvr_decode(const void* pvr, void* dst, int width, int height);

#ifdef __cplusplus
}
#endif

#endif
