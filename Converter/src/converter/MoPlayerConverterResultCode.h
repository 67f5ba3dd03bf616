#pragma once

#include <cstdint>

// The result of a converter call, returned by the exported functions.
enum MoPlayerConverterResultCode : int32_t {
    Success = 0,
    UnexpectedError = 1,
    NoInputFile = 2,
    InputFileNotFound = 3,
    InvalidArguments = 4,
    InvalidOption = 5,
    MultipleImageLists = 6,
    MotionFileReadError = 7,
};
