// Motion files come from other machines and older editors: any bytes read as
// a .moax file and written by the three savers must end in a motion, in a
// standard exception the converters report, or in no motion, never in a
// crash or undefined behaviour. The first byte picks the savers' options and
// the output encoding; the rest is the file.
#include "Converter/src/common/Canvas2dSaver.h"
#include "Converter/src/common/Cocos2dSaver.h"
#include "Converter/src/common/CoronaSaver.h"
#include "Converter/src/common/MoaxLoader.h"
#include "fuzz/converter/ConverterFuzzGuard.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <sstream>
#include <stdlib.h>
#include <string>

namespace {

// A folder of the run's own, removed at its end.
std::string gFolder;
std::string gMotionPath;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    char name[] = "/tmp/fuzz_converter_input.XXXXXX";
    if (!mkdtemp(name))
        std::abort();
    gFolder = name;
    gMotionPath = gFolder + "/motion.moax";
    std::atexit([] { std::filesystem::remove_all(gFolder); });
    // The HTML5 saver's clipping warnings would only slow the run.
    std::cerr.rdbuf(nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const std::uint8_t options = data[0];
    std::FILE* file = std::fopen(gMotionPath.c_str(), "wb");
    if (!file)
        std::abort();
    std::fwrite(data + 1, 1, size - 1, file);
    std::fclose(file);

    static const textenc::Encoding encodings[] = {textenc::UTF8, textenc::UTF8N, textenc::SJIS, textenc::SJIS};
    const textenc::Encoding encoding = encodings[options >> 6];

    std::shared_ptr<const mo::MoMotion> motion;
    try {
        MoaxLoader::ResultCode code = MoaxLoader::NoError;
        motion = MoaxLoader::load(gMotionPath, &code);
    } catch (const std::exception&) {
        return 0;  // what the converters report: not a motion they take
    }
    if (!motion)
        return 0;
    const int64_t parts = motion->getRootNode() ? motion->getRootNode()->countTreeNodes() : 0;
    if (!moFuzzSavesMotion(motion->getTotalFrame(), parts))
        return 0;

    {
        std::ostringstream html;
        Canvas2dSaver saver(html, encoding, {(options & 4) != 0, (options & 8) != 0}, "h");
        saver.writeImageList(motion, "m");
        saver.writeAnimation(motion, nullptr, "m");
    }
    {
        std::ostringstream lua;
        CoronaSaver saver(lua, encoding, {(options & 8) != 0, (options & 16) != 0, (options & 32) != 0}, "h");
        saver.writeImageList(motion, "m");
        saver.writeAnimation(motion, nullptr, "m");
    }
    const Cocos2dSaver::Options cocos{(options & 1) != 0, (options & 2) != 0};
    for (bool binary : {true, false}) {
        std::stringstream out;
        try {
            Cocos2dSaver::save(out, binary, encoding, cocos, motion, nullptr, "m", "h");
        } catch (const std::logic_error&) {
            // A blend the runtime form has no method for: the converter reports it.
        }
    }
    return 0;
}
