#pragma once
// What the three converter programs share: the command-line skeleton, the
// loading of motions and image lists, and the output files.

#include "Converter/src/common/MoMotion.h"
#include "Converter/src/common/TextEncoding.h"
#include "Converter/src/converter/MoPlayerConverterResultCode.h"

#include <boost/filesystem/fstream.hpp>
#include <boost/filesystem/path.hpp>
#include <boost/program_options/options_description.hpp>
#include <boost/program_options/variables_map.hpp>

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace ConverterShared {

namespace fs = boost::filesystem;
namespace po = boost::program_options;

struct AppInfo {
    const char* name;
    const char* version;
};

using ImageListMap = std::map<fs::path, mo::MoImageListPtr>;

// MotionFileReadError when the file cannot be read as XML or holds no
// usable header; then the motion is empty. The loader's exceptions (elements
// or values that are not a motion the converters take) go on after their
// message on the error stream.
std::shared_ptr<mo::MoMotion> loadMoax(const fs::path& path, MoPlayerConverterResultCode& code);
ImageListMap loadMofAll(const std::vector<fs::path>& mofFiles);
// The list when the map holds exactly one, else empty.
mo::MoImageListPtr onlyImageList(const ImageListMap& lists);

std::string headerText(const AppInfo& app);
std::string nameOf(const fs::path& motionPath);
void printConverting(bool verbose, const fs::path& motionPath);

std::ostream& usage(std::ostream& os, const AppInfo& app, const po::options_description& desc);

// The steps of the command line that the three programs share.
class CommandLine {
public:
    CommandLine(const AppInfo& app, const po::options_description& desc) : m_app(app), m_desc(desc) {}

    // Parses; false when the call ends here with `result` (help, errors, no input).
    bool parse(int argc, char* argv[], MoPlayerConverterResultCode& result);
    bool has(const char* option) const { return m_vm.count(option) > 0; }
    // Prints the message on the error stream and the usage; returns `code`.
    MoPlayerConverterResultCode fail(const std::string& message, MoPlayerConverterResultCode code) const;
    // The `out` value with the extension put on when it has none; empty without `out`.
    fs::path outputPath(const std::string& extension) const;
    // The `encoding` value, or `fallback`; false (after the message) when not recognised.
    bool encoding(textenc::Encoding fallback, textenc::Encoding& result) const;
    // The existing inputs sorted into motions and image lists.
    MoPlayerConverterResultCode inputFiles(std::vector<fs::path>& moaxFiles, std::vector<fs::path>& mofFiles) const;

private:
    const AppInfo& m_app;
    const po::options_description& m_desc;
    po::variables_map m_vm;
};

// An output file written beside its target and put in its place only when
// complete, so a failed run never leaves a half-written file over a good one.
class OutputFile {
public:
    OutputFile(const fs::path& path, bool binary);
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // False (after the message) when the file cannot be created.
    bool isOpen() const { return m_open; }
    std::ostream& stream() { return m_stream; }
    // Puts the file in place; false (after the message) when writing failed.
    bool commit();

private:
    fs::path m_path;
    fs::path m_temporary;
    fs::ofstream m_stream;
    bool m_open = false;
    bool m_committed = false;
};

// The image list and the animation of one motion, through a text saver.
template <typename Saver>
void writeMotion(Saver& saver, const mo::MoImageListPtr& images, const std::shared_ptr<const mo::MoMotion>& motion,
                 const std::string& name)
{
    if (images)
        saver.writeImageList(images, name);
    else
        saver.writeImageList(motion, name);
    saver.writeAnimation(motion, images, name);
}

// One output file per motion, beside it with the given extension: each
// motion is loaded, then its file is written by `write` and put in place.
// Stops at the first motion that fails.
MoPlayerConverterResultCode convertToOwnFiles(
    const std::vector<fs::path>& moaxFiles, bool verbose, const std::string& extension, textenc::Encoding encoding,
    const std::function<void(std::ostream&, const std::shared_ptr<const mo::MoMotion>&, const std::string&)>& write);

// A failure whose reason has been printed already: it ends the call as any
// exception does, without a second message.
struct ReportedFailure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Runs one converter call: the export's catch of every exception; a reason
// not yet printed goes to the standard error stream.
int guardedCall(const std::function<MoPlayerConverterResultCode()>& call);

} // namespace ConverterShared
