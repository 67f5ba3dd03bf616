// The Corona converter: motions to Lua tables.

#include "Converter/src/common/CoronaSaver.h"
#include "Converter/src/converter/ConverterShared.h"
#include "Converter/src/converter/MoConverterLib.h"

#include <iostream>

using namespace ConverterShared;

namespace {

const AppInfo kApp{"MoToCorona", "1.0.7 (Build: " __DATE__ " " __TIME__ ")"};
const char* const DEFAULT_OUT_EXTESION = "lua";

struct Options {
    MoPlayerConverterResultCode result = Success;
    bool verbose = false;
    fs::path outputPath;
    bool noSuffix = false;
    textenc::Encoding encoding = textenc::UNKNOWN;
    std::vector<fs::path> moaxFiles;
    std::vector<fs::path> mofFiles;
    bool module = false;
    bool noNull = false;
};

std::shared_ptr<Options> parseOptions(int argc, char* argv[])
{
    auto options = std::make_shared<Options>();
    po::options_description desc("option");
    desc.add_options()
        ("help,h", "Display usage.")
        ("out,o", po::value<std::string>(), "Output filename.")
        ("encoding,e", po::value<std::string>(), "Encoding of output file (UTF8/UTF8N/SJIS) default:UTF8.")
        ("in,i", po::value<std::vector<std::string>>(), "moax, mof filename.")
        ("verbose,v", "Verbose mode.")
        ("module,m", "file to lua module.")
        ("nosuffix,n", "Avoid adding \"_animation\" to the animation variable name.")
        ("nonull,u", "Omit NULL part from output.");

    CommandLine commandLine(kApp, desc);
    if (!commandLine.parse(argc, argv, options->result))
        return options;
    const fs::path outputPath = commandLine.outputPath(DEFAULT_OUT_EXTESION);
    textenc::Encoding encoding = textenc::UNKNOWN;
    if (!commandLine.encoding(textenc::UTF8N, encoding)) {
        options->result = InvalidOption;
        return options;
    }
    // Lua files carry no byte-order mark.
    if (encoding == textenc::UTF8)
        encoding = textenc::UTF8N;
    std::vector<fs::path> moaxFiles;
    std::vector<fs::path> mofFiles;
    options->result = commandLine.inputFiles(moaxFiles, mofFiles);
    if (options->result != Success)
        return options;
    if (mofFiles.size() >= 2) {
        options->result = commandLine.fail(".mof file must be specified singularly.", MultipleImageLists);
        return options;
    }

    options->verbose = commandLine.has("verbose");
    options->outputPath = outputPath;
    options->noSuffix = commandLine.has("nosuffix");
    options->encoding = encoding;
    options->moaxFiles = moaxFiles;
    options->mofFiles = mofFiles;
    options->module = commandLine.has("module");
    options->noNull = commandLine.has("nonull");
    return options;
}

MoPlayerConverterResultCode run(const Options& options)
{
    const mo::MoImageListPtr images = onlyImageList(loadMofAll(options.mofFiles));
    const CoronaSaver::Options saverOptions{options.noSuffix, options.module, options.noNull};
    const std::string header = headerText(kApp);

    if (options.outputPath.empty()) {
        return convertToOwnFiles(options.moaxFiles, options.verbose, DEFAULT_OUT_EXTESION, options.encoding,
                                 [&](std::ostream& os, const std::shared_ptr<const mo::MoMotion>& motion,
                                     const std::string& name) {
                                     CoronaSaver saver(os, options.encoding, saverOptions, header);
                                     writeMotion(saver, images, motion, name);
                                 });
    }

    OutputFile out(options.outputPath, false);
    if (!out.isOpen())
        return UnexpectedError;
    textenc::writeBom(out.stream(), options.encoding);
    MoPlayerConverterResultCode code = Success;
    {
        CoronaSaver saver(out.stream(), options.encoding, saverOptions, header);
        for (const fs::path& moax : options.moaxFiles) {
            printConverting(options.verbose, moax);
            std::shared_ptr<mo::MoMotion> motion = loadMoax(moax, code);
            if (code != Success)
                break;
            writeMotion(saver, images, std::shared_ptr<const mo::MoMotion>(motion), nameOf(moax));
        }
    }
    return out.commit() ? code : UnexpectedError;
}

} // namespace

int Converter_MoToCorona(int argc, char* argv[])
{
    return guardedCall([&] {
        std::shared_ptr<Options> options = parseOptions(argc, argv);
        if (options->result != Success)
            return options->result;
        return run(*options);
    });
}
