/*
 * Defines the apng entry points through STUB: decoding aborts, setting a parameter returns
 * QDIERR_PARAM.
 */
#include "app/imaging/qdimg/QdiDecoderImpl.h"
#define STUB(n) void qdi_decode_##n(QDIDECODER_IMPL*, int) { qdimg::error_abort(QDIERR_INVALID); } \
  int qdidec_setparam_##n(QDIDECODER_IMPL*, std::int32_t, std::intptr_t, std::intptr_t) { return QDIERR_PARAM; }
STUB(apng)
