// The HTML5 converter: motions to JavaScript or JSON for a canvas player.

#include "Converter/src/common/Canvas2dSaver.h"
#include "Converter/src/converter/ConverterShared.h"
#include "Converter/src/converter/MoConverterLib.h"

#include <optional>

using namespace ConverterShared;

namespace {

const AppInfo kApp{"MoToHtml5", "1.0.7 (Build: " __DATE__ " " __TIME__ ")"};

// The flags of the saver.
struct Options {
    bool json = false;
    bool noSuffix = false;
};

std::string getDefaultOutExt(bool json)
{
    return json ? "json" : "js";
}

// A saver per motion. JSON joins the motions of one file into one array;
// JavaScript definitions simply follow one another, since brackets around
// them would not parse.
class CanvasWriter final : public MotionWriter {
public:
    // The brackets depend on both conditions: JSON with a file per motion gets none, and neither
    // does JavaScript in one file. No saver exists yet; begin makes it.
    CanvasWriter(std::ostream& os, const ConverterShared::Options& options, const Options& flags,
                 const mo::MoImageListPtr& images, bool oneFile)
        : m_os(os), m_encoding(options.encoding), m_flags(flags), m_images(images), m_array(oneFile && flags.json)
    {
        if (m_array)
            m_os << "[\n";
    }
    ~CanvasWriter() override
    {
        // The saver goes first, so that anything it writes on destruction lands before the closing
        // bracket. Normally end has already released it; this covers a writer destroyed between
        // begin and end.
        m_saver.reset();
        if (m_array)
            m_os << "]\n";
    }

    void begin(std::size_t index) override
    {
        // The comma precedes every motion but the first, so three motions give an opening bracket,
        // motion 0, comma, motion 1, comma, motion 2 and the closing bracket, with no trailing
        // comma.
        if (index > 0 && m_array)
            m_os << ",\n";
        // Must run before write, which dereferences the optional without testing it.
        m_saver.emplace(m_os, m_encoding, Canvas2dSaver::Options{m_flags.json, m_flags.noSuffix}, headerText(kApp));
    }
    void write(const std::shared_ptr<const mo::MoMotion>& motion, const fs::path& moax) override
    {
        writeMotion(*m_saver, m_images, motion, nameOf(moax));
    }
    // Destroying the saver here finishes this motion's output before the next begin writes its
    // comma.
    void end() override { m_saver.reset(); }

private:
    std::ostream& m_os;
    textenc::Encoding m_encoding;
    Options m_flags;
    mo::MoImageListPtr m_images;
    bool m_array;
    std::optional<Canvas2dSaver> m_saver;
};

class UnitDriver final : public Driver {
public:
    UnitDriver() : Driver(kApp) {}

private:
    void declareBeforeInputs(po::options_description& desc) const override
    {
        desc.add_options()
            ("json,j", "Output json.")
            ("nosuffix,n", "Avoid adding \"_animation\" to the animation variable name.");
        declareEncoding(desc, "default:SJIS, UTF8N(if JSON).");
    }
    bool readForm(const CommandLine& commandLine, MoPlayerConverterResultCode&) override
    {
        // Read at this early step because both the extension and the default encoding depend on
        // it: with json they are "json" and UTF8N, without it "js" and SJIS.
        m_flags.json = commandLine.has("json");
        return true;
    }
    std::string outputExtension() const override { return getDefaultOutExt(m_flags.json); }
    textenc::Encoding defaultEncoding() const override { return m_flags.json ? textenc::UTF8N : textenc::SJIS; }
    // Sets its one member and leaves json as readForm stored it.
    void readFlags(const CommandLine& commandLine) override { m_flags.noSuffix = commandLine.has("nosuffix"); }
    std::unique_ptr<MotionWriter> writer(std::ostream& os, const ImageListMap& lists, bool oneFile) const override
    {
        // The oneFile argument is passed on because it decides, together with json, whether the
        // output becomes an array.
        return std::make_unique<CanvasWriter>(os, options(), m_flags, onlyImageList(lists), oneFile);
    }

    Options m_flags;
};

} // namespace

int Converter_MoToHtml5(int argc, char* argv[])
{
    return UnitDriver().call(argc, argv);
}
