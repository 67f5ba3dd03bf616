// The Corona converter: motions to Lua tables.

#include "Converter/src/common/CoronaSaver.h"
#include "Converter/src/converter/ConverterShared.h"
#include "Converter/src/converter/MoConverterLib.h"

using namespace ConverterShared;

namespace {

const AppInfo kApp{"MoToCorona", "1.0.7 (Build: " __DATE__ " " __TIME__ ")"};
const char* const DEFAULT_OUT_EXTESION = "lua";

// The flags of the saver.
struct Options {
    // The order of these members matters: readFlags fills them by position, and since all are
    // bool, a swap would compile without complaint.
    bool noSuffix = false;
    bool module = false;
    bool noNull = false;
};

// One saver for the whole file, whatever the number of motions.
class LuaWriter final : public MotionWriter {
public:
    // The saver is a member, so it is built and destroyed together with the writer; whatever it
    // writes at those two moments frames all motions of the file once.
    LuaWriter(std::ostream& os, const ConverterShared::Options& options, const Options& flags,
              const mo::MoImageListPtr& images)
        : m_saver(os, options.encoding, {flags.noSuffix, flags.module, flags.noNull}, headerText(kApp)),
          m_images(images)
    {
    }

    void write(const std::shared_ptr<const mo::MoMotion>& motion, const fs::path& moax) override
    {
        // With m_images null, writeMotion takes the image list from the motion itself.
        writeMotion(m_saver, m_images, motion, nameOf(moax));
    }

private:
    CoronaSaver m_saver;
    mo::MoImageListPtr m_images;
};

class UnitDriver final : public Driver {
public:
    UnitDriver() : Driver(kApp) {}

private:
    void declareBeforeInputs(po::options_description& desc) const override
    {
        declareEncoding(desc, "default:UTF8.");
    }
    void declareAfterInputs(po::options_description& desc) const override
    {
        desc.add_options()
            ("module,m", "file to lua module.")
            ("nosuffix,n", "Avoid adding \"_animation\" to the animation variable name.")
            ("nonull,u", "Omit NULL part from output.");
    }
    std::string outputExtension() const override { return DEFAULT_OUT_EXTESION; }
    textenc::Encoding defaultEncoding() const override { return textenc::UTF8N; }
    // Lua files carry no byte-order mark.
    textenc::Encoding takenEncoding(textenc::Encoding encoding) const override
    {
        // The option's UTF8 and the default UTF8N thus give the same output; an encoding such as
        // SJIS passes through unchanged.
        return encoding == textenc::UTF8 ? textenc::UTF8N : encoding;
    }
    void readFlags(const CommandLine& commandLine) override
    {
        // Same order as the members of Options: nosuffix, module, nonull.
        m_flags = {commandLine.has("nosuffix"), commandLine.has("module"), commandLine.has("nonull")};
    }
    std::unique_ptr<MotionWriter> writer(std::ostream& os, const ImageListMap& lists, bool) const override
    {
        // The inherited checkInputs allows at most one image list, so the pointer is either that
        // list or null when none was named.
        return std::make_unique<LuaWriter>(os, options(), m_flags, onlyImageList(lists));
    }

    Options m_flags;
};

} // namespace

int Converter_MoToCorona(int argc, char* argv[])
{
    return UnitDriver().call(argc, argv);
}
