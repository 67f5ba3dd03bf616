// The Cocos2d converter: motions to the binary form ("moba") or C source.

#include "Converter/src/common/Cocos2dSaver.h"
#include "Converter/src/converter/ConverterShared.h"
#include "Converter/src/converter/MoConverterLib.h"

#include <boost/filesystem/operations.hpp>

#include <iostream>

using namespace ConverterShared;

namespace {

const AppInfo kApp{"MoToCocos2d", "1.0.7 (Build: " __DATE__ " " __TIME__ ")"};

// The form of the output and the flags of the saver.
struct Options {
    // Set by readForm before the driver asks for the extension and the default encoding; the other
    // two flags follow later, in readFlags.
    bool binary = false;
    bool affine = false;
    bool notModifyImagePath = false;
};

// The extension comes without its dot, for example "moba" for binary output.
std::string getOutputFileExtension(bool binary)
{
    return binary ? "moba" : "c";
}

// The only image list serves every motion; else the one named as the
// motion is, if any.
void moaxToCocos2d(std::ostream& os, const ConverterShared::Options& options, const Options& flags,
                   const std::shared_ptr<const mo::MoMotion>& motion, const fs::path& moax,
                   const ImageListMap& imageLists)
{
    // Empty when the map holds no list and also when it holds several, so both cases go on to the
    // lookup by name.
    mo::MoImageListPtr images = onlyImageList(imageLists);
    if (!images) {
        // With a.mof and b.mof in the map, a.moax takes the list under a.mof. The map compares
        // paths as they are written, so the key must carry the same folder prefix as the motion.
        // When nothing matches, images stays null and is passed to the saver like that.
        auto it = imageLists.find(fs::path(moax).replace_extension(".mof"));
        if (it != imageLists.end())
            images = it->second;
    }
    Cocos2dSaver::save(os, flags.binary, options.encoding, {flags.affine, flags.notModifyImagePath}, motion, images,
                       nameOf(moax), headerText(kApp));
}

// Each motion whole on its own; in one file they follow one another with
// nothing in between.
class TableWriter final : public MotionWriter {
public:
    // Only references are kept: the flags belong to the driver and the lists to the caller, so
    // both must outlive the writer.
    TableWriter(std::ostream& os, const ConverterShared::Options& options, const Options& flags,
                const ImageListMap& lists)
        : m_os(os), m_options(options), m_flags(flags), m_lists(lists)
    {
    }

    void write(const std::shared_ptr<const mo::MoMotion>& motion, const fs::path& moax) override
    {
        moaxToCocos2d(m_os, m_options, m_flags, motion, moax, m_lists);
    }

private:
    std::ostream& m_os;
    const ConverterShared::Options& m_options;
    const Options& m_flags;
    const ImageListMap& m_lists;
};

class UnitDriver final : public Driver {
public:
    UnitDriver() : Driver(kApp) {}

private:
    bool readForm(const CommandLine& commandLine, MoPlayerConverterResultCode& result) override
    {
        // The two forms exclude each other. The fail call prints the message with the usage and
        // hands back InvalidOption, and returning false ends the call before any input is
        // converted.
        if (commandLine.has("bf") && commandLine.has("cf")) {
            result = commandLine.fail("Cannot specify both, output as 'binary format' or 'c source code'.",
                                      InvalidOption);
            return false;
        }
        // Binary wins unless cf stands alone: no option gives binary, bf gives binary, cf gives C
        // source.
        m_flags.binary = commandLine.has("bf") || !commandLine.has("cf");
        return true;
    }
    void declareBeforeInputs(po::options_description& desc) const override
    {
        desc.add_options()
            ("bf,b", "Output as binary format. (default)")
            ("cf,c", "Output as c source code.");
        // Declared between the two groups because options are listed in the order in which they
        // are added.
        declareEncoding(desc, "default:UTF8.");
        desc.add_options()
            ("affine,a", "Use Cocos2d-x affine transformation.")
            ("nm,m", "Not modify image path.");
    }
    std::string outputExtension() const override { return getOutputFileExtension(m_flags.binary); }
    textenc::Encoding defaultEncoding() const override { return textenc::UTF8; }
    // Without a named image list, the ones named as the motions are read.
    bool checkInputs(const CommandLine& commandLine, ConverterShared::Options& options) const override
    {
        // This override does not call the base check, so more than one image list is accepted, as
        // the lookup by name in moaxToCocos2d needs. Image lists named on the command line switch
        // the search off entirely.
        if (options.mofFiles.empty()) {
            bool noticed = false;
            for (const fs::path& moax : options.moaxFiles) {
                const fs::path mof = fs::path(moax).replace_extension(".mof");
                // A motion without a companion is no error; it simply adds nothing to the list.
                if (!fs::exists(mof))
                    continue;
                options.mofFiles.push_back(mof);
                // The notice appears once, at the first companion found, however many follow.
                if (!noticed)
                    std::cout
                        << ".mof file having the same name to .moax will be read because a MOF file is not specified."
                        << std::endl;
                noticed = true;
            }
        }
        // The binary form counts its offsets from the start of its own stream.
        if (m_flags.binary && !options.outputPath.empty() && options.moaxFiles.size() > 1) {
            // Several motions are still fine as C source in one file, or as binary without `out`,
            // where each motion gets a file and a stream of its own.
            options.result = commandLine.fail("Cannot write several motions into one binary file.", InvalidOption);
            return false;
        }
        return true;
    }
    void readFlags(const CommandLine& commandLine) override
    {
        m_flags.affine = commandLine.has("affine");
        m_flags.notModifyImagePath = commandLine.has("nm");
    }
    // False for binary output, so that no byte-order mark gets in front of the data.
    bool writesText() const override { return !m_flags.binary; }
    // The last parameter goes unused because motions need no separator or brackets, whether they
    // share a file or not.
    std::unique_ptr<MotionWriter> writer(std::ostream& os, const ImageListMap& lists, bool) const override
    {
        return std::make_unique<TableWriter>(os, options(), m_flags, lists);
    }

    Options m_flags;
};

} // namespace

int Converter_MoToCocos2d(int argc, char* argv[])
{
    // A new driver for each call, so no flags or options carry over from an earlier one.
    return UnitDriver().call(argc, argv);
}
