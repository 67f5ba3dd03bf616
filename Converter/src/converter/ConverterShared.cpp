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

OutputFile::OutputFile(const fs::path& path, bool binary) : m_path(path)
{
    const fs::path folder = path.parent_path().empty() ? fs::path(".") : path.parent_path();
    boost::system::error_code error;
    m_temporary = folder / fs::unique_path("." + path.filename().string() + ".%%%%-%%%%.tmp", error);
    if (!error)
        m_stream.open(m_temporary, binary ? std::ios::out | std::ios::trunc | std::ios::binary
                                          : std::ios::out | std::ios::trunc);
    m_open = !error && m_stream.is_open();
    // Numbers go out with a point and no grouping, whatever the host
    // program made the global locale.
    m_stream.imbue(std::locale::classic());
    if (!m_open)
        std::cerr << "Cannot open output file: " << m_path << std::endl;
}

OutputFile::~OutputFile()
{
    if (m_open && !m_committed) {
        m_stream.close();
        boost::system::error_code ignored;
        fs::remove(m_temporary, ignored);
    }
}

bool OutputFile::commit()
{
    m_stream.flush();
    const bool written = m_stream.good();
    m_stream.close();
    boost::system::error_code error;
    if (written && !m_stream.fail())
        fs::rename(m_temporary, m_path, error);
    if (!written || m_stream.fail() || error) {
        std::cerr << "Cannot write output file: " << m_path << std::endl;
        return false;
    }
    m_committed = true;
    return true;
}

MoPlayerConverterResultCode convertToOwnFiles(
    const std::vector<fs::path>& moaxFiles, bool verbose, const std::string& extension, textenc::Encoding encoding,
    const std::function<void(std::ostream&, const std::shared_ptr<const mo::MoMotion>&, const std::string&)>& write)
{
    for (const fs::path& moax : moaxFiles) {
        printConverting(verbose, moax);
        MoPlayerConverterResultCode code = Success;
        std::shared_ptr<mo::MoMotion> motion = loadMoax(moax, code);
        if (code != Success)
            return code;
        OutputFile out(fs::path(moax).replace_extension(extension), false);
        if (!out.isOpen())
            return UnexpectedError;
        textenc::writeBom(out.stream(), encoding);
        write(out.stream(), motion, nameOf(moax));
        if (!out.commit())
            return UnexpectedError;
    }
    return Success;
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
