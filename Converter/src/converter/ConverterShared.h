#pragma once
// What the three converter programs share: the driver skeleton and its
// command line, the loading of motions and image lists, and the output
// files.

#include "Converter/src/common/MoMotion.h"
#include "Converter/src/common/TextEncoding.h"
#include "Converter/src/converter/MoPlayerConverterResultCode.h"
#include "platform/rtl/MoAtomicFile.h"

#include <boost/filesystem/path.hpp>
#include <boost/program_options/options_description.hpp>
#include <boost/program_options/variables_map.hpp>

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <sstream>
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

// An output file the user named, written through the write guard
// (MoAtomicFile): beside its target and put in its place only when
// complete, so a failed run never leaves a half-written file over a good
// one; a device or a pipe is written in place. The stream is held in
// memory until the commit, since the binary form goes back to patch its
// offsets.
class OutputFile {
public:
    explicit OutputFile(const fs::path& path);
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // False (after the message) when the file cannot be created.
    bool isOpen() const { return m_open; }
    std::ostream& stream() { return m_stream; }
    // Puts the file in place; false (after the message) when writing failed.
    bool commit();

private:
    fs::path m_path;
    MoAtomicFile m_file;
    std::ostringstream m_stream;
    bool m_open = false;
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

// What every converter's options record holds; a converter keeps the flags
// of its savers beside it.
struct Options {
    MoPlayerConverterResultCode result = Success;
    bool verbose = false;
    fs::path outputPath;   // empty: one output file per motion
    textenc::Encoding encoding = textenc::UNKNOWN;
    std::vector<fs::path> moaxFiles;
    std::vector<fs::path> mofFiles;
};

// Motions into one stream, one after another: made on the freshly opened
// output (a saver's opening text), destroyed after the last motion (its
// closing text).
class MotionWriter {
public:
    virtual ~MotionWriter() = default;
    // Before the motion, the index-th of the file, is loaded.
    virtual void begin(std::size_t /*index*/) {}
    virtual void write(const std::shared_ptr<const mo::MoMotion>& motion, const fs::path& moax) = 0;
    // After the motion, written or not.
    virtual void end() {}
};

// The skeleton of the three converters: the command line (the shared
// options, and what a converter adds at its steps), the image lists, and
// the run of the motions into a file of their own each, or all into the
// file `out` names, stopping at the first that fails; the export's guard.
class Driver {
public:
    explicit Driver(const AppInfo& app) : m_app(app) {}
    virtual ~Driver() = default;
    Driver(const Driver&) = delete;
    Driver& operator=(const Driver&) = delete;

    // The export: a MoPlayerConverterResultCode.
    int call(int argc, char* argv[]);

protected:
    const AppInfo& app() const { return m_app; }
    const Options& options() const { return m_options; }

    // The converter's options in its table's order: those between `out` and
    // `in`, and those after `verbose`.
    virtual void declareBeforeInputs(po::options_description& desc) const = 0;
    virtual void declareAfterInputs(po::options_description&) const {}
    // The option `encoding`, with the text of the defaults.
    static void declareEncoding(po::options_description& desc, const std::string& defaults);
    // The form of the output, read before its extension and encoding; false
    // ends the call with result.
    virtual bool readForm(const CommandLine&, MoPlayerConverterResultCode&) { return true; }
    virtual std::string outputExtension() const = 0;
    virtual textenc::Encoding defaultEncoding() const = 0;
    // The encoding named or defaulted, as the converter takes it.
    virtual textenc::Encoding takenEncoding(textenc::Encoding encoding) const { return encoding; }
    // The motions and image lists sorted out of the inputs, as the converter
    // takes them (options.outputPath is known); false ends the call with
    // options.result. By default at most one image list may be named.
    virtual bool checkInputs(const CommandLine& commandLine, Options& options) const;
    // The flags of the converter's savers.
    virtual void readFlags(const CommandLine&) {}
    // A text output starts with the encoding's byte-order mark, if any.
    virtual bool writesText() const { return true; }
    // The writer of the motions into the stream; oneFile when every motion
    // of the call goes into the file `out` names.
    virtual std::unique_ptr<MotionWriter> writer(std::ostream& os, const ImageListMap& lists, bool oneFile) const = 0;

private:
    bool parse(int argc, char* argv[]);
    MoPlayerConverterResultCode run() const;
    MoPlayerConverterResultCode runOwnFiles(const ImageListMap& lists) const;
    MoPlayerConverterResultCode runOneFile(const ImageListMap& lists) const;

    const AppInfo& m_app;
    Options m_options;
};

// A failure whose reason has been printed already: it ends the call as any
// exception does, without a second message.
struct ReportedFailure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Runs one converter call: the export's catch of every exception; a reason
// not yet printed goes to the standard error stream.
int guardedCall(const std::function<MoPlayerConverterResultCode()>& call);

} // namespace ConverterShared
