#include "Converter/src/converter/ConverterShared.h"

#include "Converter/src/common/MoaxLoader.h"
#include "Converter/src/common/MofLoader.h"

#include <boost/filesystem/operations.hpp>
#include <boost/format.hpp>
#include <boost/program_options/parsers.hpp>
#include <boost/program_options/positional_options.hpp>

#include <iostream>
#include <locale>
#include <stdexcept>

namespace ConverterShared {

std::shared_ptr<mo::MoMotion> loadMoax(const fs::path& path, MoPlayerConverterResultCode& code)
{
    MoaxLoader::ResultCode loaderCode = MoaxLoader::NoError;
    std::shared_ptr<mo::MoMotion> motion;
    try {
        motion = MoaxLoader::load(path.generic_string(), &loaderCode);
    } catch (const std::exception& e) {
        // XML, but not a motion the converters can take: the user learns
        // why, and the call ends as every exception ends it.
        std::cerr << "Cannot read motion file: " << path << ": " << e.what() << std::endl;
        throw ReportedFailure(e.what());
    }
    // A file without a usable header gives no motion either.
    code = (loaderCode == MoaxLoader::NoError && motion) ? Success : MotionFileReadError;
    if (code != Success)
        std::cerr << "Cannot read motion file: " << path
                  << (loaderCode != MoaxLoader::NoError ? ": not well-formed XML" : ": it holds no motion header")
                  << std::endl;
    return code == Success ? motion : nullptr;
}

ImageListMap loadMofAll(const std::vector<fs::path>& mofFiles)
{
    ImageListMap lists;
    for (const fs::path& path : mofFiles) {
        if (auto list = MofLoader::load(path.generic_string()))
            lists[path] = list;
    }
    return lists;
}

mo::MoImageListPtr onlyImageList(const ImageListMap& lists)
{
    return lists.size() == 1 ? lists.begin()->second : nullptr;
}

std::string headerText(const AppInfo& app)
{
    return (boost::format("Created by %1% v%2%") % app.name % app.version).str();
}

std::string nameOf(const fs::path& motionPath)
{
    return motionPath.stem().string();
}

void printConverting(bool verbose, const fs::path& motionPath)
{
    if (verbose)
        std::cout << "converting: " << motionPath << std::endl;
}

std::ostream& usage(std::ostream& os, const AppInfo& app, const po::options_description& desc)
{
    os << app.name << " converter version " << app.version << std::endl;
    os << "usage: " << app.name << " Input files(.moax) and/or a file list for image(.mof) ..." << std::endl;
    os << desc << std::endl;
    return os;
}

bool CommandLine::parse(int argc, char* argv[], MoPlayerConverterResultCode& result)
{
    // argv[0] is the program name, never an argument.
    std::vector<std::string> args;
    for (int i = 1; argv && i < argc; ++i)
        args.emplace_back(argv[i] ? argv[i] : "");
    try {
        po::positional_options_description positional;
        positional.add("in", -1);
        po::store(po::command_line_parser(args).options(m_desc).positional(positional).run(), m_vm);
        po::notify(m_vm);
    } catch (const std::exception& e) {
        result = fail(std::string("Invalid arguments: ") + e.what(), InvalidArguments);
        return false;
    }
    if (has("help")) {
        usage(std::cout, m_app, m_desc);
        result = Success;
        return false;
    }
    if (!has("in")) {
        std::cerr << "No input file." << std::endl;
        usage(std::cout, m_app, m_desc);
        result = NoInputFile;
        return false;
    }
    return true;
}

MoPlayerConverterResultCode CommandLine::fail(const std::string& message, MoPlayerConverterResultCode code) const
{
    std::cerr << message << std::endl;
    usage(std::cout, m_app, m_desc);
    return code;
}

fs::path CommandLine::outputPath(const std::string& extension) const
{
    if (!has("out"))
        return {};
    fs::path path = m_vm["out"].as<std::string>();
    if (!path.has_extension())
        path += "." + extension;
    return path;
}

bool CommandLine::encoding(textenc::Encoding fallback, textenc::Encoding& result) const
{
    result = fallback;
    if (!has("encoding"))
        return true;
    const std::string name = m_vm["encoding"].as<std::string>();
    result = textenc::findEncoding(name);
    if (result == textenc::UNKNOWN) {
        fail("Unsupported encoding type: " + name, InvalidOption);
        return false;
    }
    return true;
}

MoPlayerConverterResultCode CommandLine::inputFiles(std::vector<fs::path>& moaxFiles,
                                                    std::vector<fs::path>& mofFiles) const
{
    std::vector<fs::path> found;
    bool missing = false;
    for (const std::string& value : m_vm["in"].as<std::vector<std::string>>()) {
        fs::path path(value);
        if (fs::exists(path)) {
            found.push_back(path);
        } else {
            std::cerr << "Cannot find input file: " << path << std::endl;
            missing = true;
        }
    }
    if (missing)
        return InputFileNotFound;
    for (const fs::path& path : found) {
        const fs::path extension = path.extension();
        if (extension == ".moax")
            moaxFiles.push_back(path);
        else if (extension == ".mof")
            mofFiles.push_back(path);
    }
    return Success;
}

OutputFile::OutputFile(const fs::path& path) : m_path(path)
{
    m_open = m_file.open(path.string(), MoWriteTarget::userOutput, false);
    // Numbers go out with a point and no grouping, whatever the host
    // program made the global locale.
    m_stream.imbue(std::locale::classic());
    if (!m_open)
        std::cerr << "Cannot open output file: " << m_path << std::endl;
}

bool OutputFile::commit()
{
    if (m_open && m_stream.good()) {
        const std::string bytes = std::move(m_stream).str();
        m_file.write(bytes.data(), bytes.size());
        if (m_file.commit())
            return true;
    }
    m_file.abandon();
    std::cerr << "Cannot write output file: " << m_path << std::endl;
    return false;
}

bool Driver::checkInputs(const CommandLine& commandLine, Options& options) const
{
    if (options.mofFiles.size() < 2)
        return true;
    options.result = commandLine.fail(".mof file must be specified singularly.", MultipleImageLists);
    return false;
}

void Driver::declareEncoding(po::options_description& desc, const std::string& defaults)
{
    desc.add_options()("encoding,e", po::value<std::string>(),
                       ("Encoding of output file (UTF8/UTF8N/SJIS) " + defaults).c_str());
}

bool Driver::parse(int argc, char* argv[])
{
    po::options_description desc("option");
    desc.add_options()
        ("help,h", "Display usage.")
        ("out,o", po::value<std::string>(), "Output filename.");
    declareBeforeInputs(desc);
    desc.add_options()
        ("in,i", po::value<std::vector<std::string>>(), "moax, mof filename.")
        ("verbose,v", "Verbose mode.");
    declareAfterInputs(desc);
    CommandLine commandLine(m_app, desc);
    Options& options = m_options;
    if (!commandLine.parse(argc, argv, options.result) || !readForm(commandLine, options.result))
        return false;
    options.outputPath = commandLine.outputPath(outputExtension());
    if (!commandLine.encoding(defaultEncoding(), options.encoding)) {
        options.result = InvalidOption;
        return false;
    }
    options.encoding = takenEncoding(options.encoding);
    options.result = commandLine.inputFiles(options.moaxFiles, options.mofFiles);
    if (options.result != Success || !checkInputs(commandLine, options))
        return false;
    options.verbose = commandLine.has("verbose");
    readFlags(commandLine);
    return true;
}

MoPlayerConverterResultCode Driver::run() const
{
    const ImageListMap lists = loadMofAll(m_options.mofFiles);
    return m_options.outputPath.empty() ? runOwnFiles(lists) : runOneFile(lists);
}

MoPlayerConverterResultCode Driver::runOwnFiles(const ImageListMap& lists) const
{
    for (const fs::path& moax : m_options.moaxFiles) {
        printConverting(m_options.verbose, moax);
        MoPlayerConverterResultCode code = Success;
        const std::shared_ptr<const mo::MoMotion> motion = loadMoax(moax, code);
        if (code != Success)
            return code;
        OutputFile out(fs::path(moax).replace_extension(outputExtension()));
        if (!out.isOpen())
            return UnexpectedError;
        if (writesText())
            textenc::writeBom(out.stream(), m_options.encoding);
        {
            const std::unique_ptr<MotionWriter> motions = writer(out.stream(), lists, false);
            motions->begin(0);
            motions->write(motion, moax);
            motions->end();
        }
        if (!out.commit())
            return UnexpectedError;
    }
    return Success;
}

MoPlayerConverterResultCode Driver::runOneFile(const ImageListMap& lists) const
{
    OutputFile out(m_options.outputPath);
    if (!out.isOpen())
        return UnexpectedError;
    if (writesText())
        textenc::writeBom(out.stream(), m_options.encoding);
    MoPlayerConverterResultCode code = Success;
    {
        const std::unique_ptr<MotionWriter> motions = writer(out.stream(), lists, true);
        for (std::size_t i = 0; i < m_options.moaxFiles.size(); ++i) {
            const fs::path& moax = m_options.moaxFiles[i];
            printConverting(m_options.verbose, moax);
            motions->begin(i);
            const std::shared_ptr<const mo::MoMotion> motion = loadMoax(moax, code);
            if (code == Success)
                motions->write(motion, moax);
            motions->end();
            if (code != Success)
                break;
        }
    }
    return out.commit() ? code : UnexpectedError;
}

int Driver::call(int argc, char* argv[])
{
    return guardedCall([&] { return parse(argc, argv) ? run() : m_options.result; });
}

int guardedCall(const std::function<MoPlayerConverterResultCode()>& call)
{
    try {
        return call();
    } catch (const ReportedFailure&) {
        return UnexpectedError;
    } catch (const std::exception& e) {
        // Nothing leaves an export; the user learns why it stopped.
        std::cerr << "Conversion failed: " << e.what() << std::endl;
        return UnexpectedError;
    } catch (...) {
        std::cerr << "Conversion failed: unknown error" << std::endl;
        return UnexpectedError;
    }
}

} // namespace ConverterShared
