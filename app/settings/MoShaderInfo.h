#pragma once
// Shader description files ("*.mo-shaderinfo"): UTF-8 lines "key: value"
// naming a shader's id, its display name in one or more UI languages, its
// vertex and fragment sources beside the file, and up to four numeric
// parameters that parts key per frame.

#include "app/foundation/MoEnums.h"
#include "platform/rtl/UnicodeString.h"

#include <array>
#include <string>

// The four parameter slots of a shader; after reading every slot has
// min <= def <= max.
struct MoShaderParamInfo {
    std::array<bool, 4> enable{};
    std::array<UnicodeString, 4> name;
    std::array<float, 4> min{-1.0f, -1.0f, -1.0f, -1.0f};
    std::array<float, 4> max{1.0f, 1.0f, 1.0f, 1.0f};
    std::array<float, 4> def{};
};

struct MoShaderDescription {
    UnicodeString id;
    // In the UI language when the file has a name for it.
    UnicodeString name;
    // As written in the file, relative to the file's folder.
    UnicodeString vs;
    UnicodeString fs;
    MoShaderParamInfo info;
};

// Reads the text of a description file (up to its first zero byte, after a
// byte-order mark). False when it lacks an id, a name (in the language or
// in general), vs or fs.
bool MoParseShaderInfo(const std::string& bytes, MoLanguage language, MoShaderDescription& out);
// The same for a file; false also when it cannot be read.
bool MoReadShaderInfo(const UnicodeString& path, MoLanguage language, MoShaderDescription& out);
