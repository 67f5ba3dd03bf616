// The Cocos2d converter: motions to the binary form ("moba") or C source.

#include "Converter/src/common/Cocos2dSaver.h"
#include "Converter/src/converter/ConverterShared.h"
#include "Converter/src/converter/MoConverterLib.h"

#include <boost/filesystem/operations.hpp>

#include <iostream>

using namespace ConverterShared;

namespace {

const AppInfo kApp{"MoToCocos2d", "1.0.7 (Build: " __DATE__ " " __TIME__ ")"};

struct Options {
    MoPlayerConverterResultCode result = Success;
    bool verbose = false;
    fs::path outputPath;
    bool binary = false;
    textenc::Encoding encoding = textenc::UNKNOWN;
    std::vector<fs::path> moaxFiles;
    std::vector<fs::path> mofFiles;
    bool affine = false;
    bool notModifyImagePath = false;
};

std::string getOutputFileExtension(bool binary)
{
    return binary ? "moba" : "c";
}

std::shared_ptr<Options> parseOptions(int argc, char* argv[])
{
    auto options = std::make_shared<Options>();
    po::options_description desc("option");
    desc.add_options()
        ("help,h", "Display usage.")
        ("out,o", po::value<std::string>(), "Output filename.")
        ("bf,b", "Output as binary format. (default)")
        ("cf,c", "Output as c source code.")
        ("encoding,e", po::value<std::string>(), "Encoding of output file (UTF8/UTF8N/SJIS) default:UTF8.")
        ("affine,a", "Use Cocos2d-x affine transformation.")
        ("nm,m", "Not modify image path.")
        ("in,i", po::value<std::vector<std::string>>(), "moax, mof filename.")
        ("verbose,v", "Verbose mode.");

    CommandLine commandLine(kApp, desc);
    if (!commandLine.parse(argc, argv, options->result))
        return options;
    if (commandLine.has("bf") && commandLine.has("cf")) {
        options->result = commandLine.fail("Cannot specify both, output as 'binary format' or 'c source code'.",
                                           InvalidOption);
        return options;
    }
    const bool binary = commandLine.has("bf") || !commandLine.has("cf");
    const fs::path outputPath = commandLine.outputPath(getOutputFileExtension(binary));
    textenc::Encoding encoding = textenc::UNKNOWN;
    if (!commandLine.encoding(textenc::UTF8, encoding)) {
        options->result = InvalidOption;
        return options;
    }
    std::vector<fs::path> moaxFiles;
    std::vector<fs::path> mofFiles;
    options->result = commandLine.inputFiles(moaxFiles, mofFiles);
    if (options->result != Success)
        return options;
    if (mofFiles.empty()) {
        bool noticed = false;
        for (const fs::path& moax : moaxFiles) {
            const fs::path mof = fs::path(moax).replace_extension(".mof");
            if (!fs::exists(mof))
                continue;
            mofFiles.push_back(mof);
            if (!noticed)
                std::cout << ".mof file having the same name to .moax will be read because a MOF file is not specified."
                          << std::endl;
            noticed = true;
        }
    }
    // The binary form counts its offsets from the start of its own stream.
    if (binary && !outputPath.empty() && moaxFiles.size() > 1) {
        options->result = commandLine.fail("Cannot write several motions into one binary file.", InvalidOption);
        return options;
    }

    options->verbose = commandLine.has("verbose");
    options->outputPath = outputPath;
    options->binary = binary;
    options->encoding = encoding;
    options->moaxFiles = moaxFiles;
    options->mofFiles = mofFiles;
    options->affine = commandLine.has("affine");
    options->notModifyImagePath = commandLine.has("nm");
    return options;
}

MoPlayerConverterResultCode moaxToCocos2d(std::ostream& os, const Options& options, const fs::path& moax,
                                          const ImageListMap& imageLists)
{
    MoPlayerConverterResultCode code = Success;
    std::shared_ptr<mo::MoMotion> motion = loadMoax(moax, code);
    if (code != Success)
        return code;

    mo::MoImageListPtr images = onlyImageList(imageLists);
    if (!images) {
        auto it = imageLists.find(fs::path(moax).replace_extension(".mof"));
        if (it != imageLists.end())
            images = it->second;
    }
    Cocos2dSaver::save(os, options.binary, options.encoding, {options.affine, options.notModifyImagePath}, motion,
                       images, nameOf(moax), headerText(kApp));
    return Success;
}

MoPlayerConverterResultCode run(const Options& options)
{
    const ImageListMap imageLists = loadMofAll(options.mofFiles);
    if (options.outputPath.empty()) {
        for (const fs::path& moax : options.moaxFiles) {
            printConverting(options.verbose, moax);
            OutputFile out(fs::path(moax).replace_extension(getOutputFileExtension(options.binary)), options.binary);
            if (!out.isOpen())
                return UnexpectedError;
            if (!options.binary)
                textenc::writeBom(out.stream(), options.encoding);
            const MoPlayerConverterResultCode code = moaxToCocos2d(out.stream(), options, moax, imageLists);
            if (code != Success)
                return code;
            if (!out.commit())
                return UnexpectedError;
        }
        return Success;
    }

    OutputFile out(options.outputPath, options.binary);
    if (!out.isOpen())
        return UnexpectedError;
    if (!options.binary)
        textenc::writeBom(out.stream(), options.encoding);
    MoPlayerConverterResultCode code = Success;
    for (const fs::path& moax : options.moaxFiles) {
        printConverting(options.verbose, moax);
        code = moaxToCocos2d(out.stream(), options, moax, imageLists);
        if (code != Success)
            break;
    }
    return out.commit() ? code : UnexpectedError;
}

} // namespace

int Converter_MoToCocos2d(int argc, char* argv[])
{
    return guardedCall([&] {
        std::shared_ptr<Options> options = parseOptions(argc, argv);
        if (options->result != Success)
            return options->result;
        return run(*options);
    });
}
