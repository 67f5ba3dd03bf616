// The HTML5 converter: motions to JavaScript or JSON for a canvas player.

#include "Converter/src/common/Canvas2dSaver.h"
#include "Converter/src/converter/ConverterShared.h"
#include "Converter/src/converter/MoConverterLib.h"

#include <iostream>

using namespace ConverterShared;

namespace {

const AppInfo kApp{"MoToHtml5", "1.0.7 (Build: " __DATE__ " " __TIME__ ")"};

struct Options {
    MoPlayerConverterResultCode result = Success;
    bool verbose = false;
    fs::path outputPath;
    bool json = false;
    bool noSuffix = false;
    textenc::Encoding encoding = textenc::UNKNOWN;
    std::vector<fs::path> moaxFiles;
    std::vector<fs::path> mofFiles;
};

std::string getDefaultOutExt(bool json)
{
    return json ? "json" : "js";
}

std::shared_ptr<Options> parseOptions(int argc, char* argv[])
{
    auto options = std::make_shared<Options>();
    po::options_description desc("option");
    desc.add_options()
        ("help,h", "Display usage.")
        ("out,o", po::value<std::string>(), "Output filename.")
        ("json,j", "Output json.")
        ("nosuffix,n", "Avoid adding \"_animation\" to the animation variable name.")
        ("encoding,e", po::value<std::string>(),
         "Encoding of output file (UTF8/UTF8N/SJIS) default:SJIS, UTF8N(if JSON).")
        ("in,i", po::value<std::vector<std::string>>(), "moax, mof filename.")
        ("verbose,v", "Verbose mode.");

    CommandLine commandLine(kApp, desc);
    if (!commandLine.parse(argc, argv, options->result))
        return options;
    const bool json = commandLine.has("json");
    const fs::path outputPath = commandLine.outputPath(getDefaultOutExt(json));
    textenc::Encoding encoding = textenc::UNKNOWN;
    if (!commandLine.encoding(json ? textenc::UTF8N : textenc::SJIS, encoding)) {
        options->result = InvalidOption;
        return options;
    }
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
    options->json = json;
    options->noSuffix = commandLine.has("nosuffix");
    options->encoding = encoding;
    options->moaxFiles = moaxFiles;
    options->mofFiles = mofFiles;
    return options;
}

MoPlayerConverterResultCode run(const Options& options)
{
    const mo::MoImageListPtr images = onlyImageList(loadMofAll(options.mofFiles));
    const Canvas2dSaver::Options saverOptions{options.json, options.noSuffix};
    const std::string header = headerText(kApp);

    if (options.outputPath.empty()) {
        return convertToOwnFiles(options.moaxFiles, options.verbose, getDefaultOutExt(options.json), options.encoding,
                                 [&](std::ostream& os, const std::shared_ptr<const mo::MoMotion>& motion,
                                     const std::string& name) {
                                     Canvas2dSaver saver(os, options.encoding, saverOptions, header);
                                     writeMotion(saver, images, motion, name);
                                 });
    }

    // JSON joins the motions into one array; JavaScript definitions simply
    // follow one another, since brackets around them would not parse.
    OutputFile out(options.outputPath, false);
    if (!out.isOpen())
        return UnexpectedError;
    std::ostream& os = out.stream();
    textenc::writeBom(os, options.encoding);
    if (options.json)
        os << "[\n";
    MoPlayerConverterResultCode code = Success;
    bool first = true;
    for (const fs::path& moax : options.moaxFiles) {
        printConverting(options.verbose, moax);
        if (!first && options.json)
            os << ",\n";
        first = false;
        Canvas2dSaver saver(os, options.encoding, saverOptions, header);
        std::shared_ptr<mo::MoMotion> motion = loadMoax(moax, code);
        if (code != Success)
            break;
        writeMotion(saver, images, std::shared_ptr<const mo::MoMotion>(motion), nameOf(moax));
    }
    if (options.json)
        os << "]\n";
    return out.commit() ? code : UnexpectedError;
}

} // namespace

int Converter_MoToHtml5(int argc, char* argv[])
{
    return guardedCall([&] {
        std::shared_ptr<Options> options = parseOptions(argc, argv);
        if (options->result != Success)
            return options->result;
        return run(*options);
    });
}
