#pragma once
// The exports of libMoConverterLib. Each is a whole command-line program:
// argv[0] is the program name, the arguments follow; the result is a
// MoPlayerConverterResultCode.

#define MO_CONVERTER_EXPORT __attribute__((visibility("default")))

extern "C" {
MO_CONVERTER_EXPORT int Converter_MoToCocos2d(int argc, char* argv[]);
MO_CONVERTER_EXPORT int Converter_MoToHtml5(int argc, char* argv[]);
MO_CONVERTER_EXPORT int Converter_MoToCorona(int argc, char* argv[]);
}
