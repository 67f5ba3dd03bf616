// Motion files holding numbers at the integer limits, or a frame range far
// beyond their keys, end with the converter's error: exit 1, a line naming
// the value, no output file. Each runs through the library's exports and
// through moconvert, in a child whose time and memory are measured: the
// limits are generous and catch an endless or unbounded conversion, not a
// slow one. Under UBSan a report would show on the error stream (and
// moconvert halts on the first).

#include "tests/Converter/common/ConverterTestSupport.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <filesystem>
#include <vector>

namespace fs = std::filesystem;

namespace {

const unsigned kSecondsLimit = 20;
const long kResidentLimitKb = 300 * 1024;

struct Reproducer {
    const char* what;
    std::string from, to;  // the change to walk.moax
    std::string reason;    // what the error names
};

std::string mutated(const Reproducer& r)
{
    std::string text = convtest::readFile(convtest::dataPath("walk.moax"));
    const auto at = text.find(r.from);
    return at == std::string::npos ? std::string() : text.replace(at, r.from.size(), r.to);
}

// Parts that share an id, each under the other: attached under every part of
// their parent's id they would make n! nodes.
std::string sharedIds()
{
    std::string parts = "<Part><Type>0</Type><ID>2</ID><ParentID>1</ParentID></Part>";
    for (int i = 0; i < 12; ++i)
        parts += "<Part><Type>0</Type><ID>1</ID><ParentID>1</ParentID></Part>";
    return parts + "\t</Parts>";
}

const Reproducer kReproducers[] = {
    {"a part id at the largest integer", "<ID>1</ID>", "<ID>2147483647</ID>", "ID 2147483647 is outside -16777216 to 16777216"},
    {"a key time at the smallest integer", "<Key Time=\"2\"><Value>20", "<Key Time=\"-2147483648\"><Value>20",
     "Time -2147483648 is outside -16777216 to 16777216"},
    {"the end frame at the largest integer", "<EndFrame>2</EndFrame>", "<EndFrame>2147483647</EndFrame>",
     "EndFrame 2147483647 is outside -1 to 65534"},
    {"an origin at the smallest integer", "<OriginY>8</OriginY>", "<OriginY>-2147483648</OriginY>",
     "OriginY -2147483648 is outside -16777216 to 16777216"},
    {"twenty million frames from two keys", "<EndFrame>2</EndFrame>", "<EndFrame>20000000</EndFrame>",
     "EndFrame 20000000 is outside -1 to 65534"},
    {"parts sharing an id", "\t</Parts>", sharedIds(), "the part tree holds more than 65535 parts"},
};

const char* const kConversions[] = {"cocos2d", "cocos2d -c", "html5", "html5 -j", "corona"};

std::vector<std::string> words(const std::string& line)
{
    std::vector<std::string> out;
    std::istringstream in(line);
    for (std::string word; in >> word;)
        out.push_back(word);
    return out;
}

// The export of the conversion called in this process's child, as a host
// program calls it: the kind as program name, then the arguments.
convtest::RunResult callExport(const fs::path& folder, const std::string& conversion, const std::string& input)
{
    return convtest::runInChild(folder, [&] {
        void* library = ::dlopen(MOCONVERTER_LIB_PATH, RTLD_NOW | RTLD_LOCAL);
        std::vector<std::string> args = words(conversion);
        const std::string kind = args[0];
        const char* name = kind == "cocos2d" ? "Converter_MoToCocos2d"
                           : kind == "html5" ? "Converter_MoToHtml5"
                                             : "Converter_MoToCorona";
        auto convert = library ? reinterpret_cast<int (*)(int, char**)>(::dlsym(library, name)) : nullptr;
        if (!convert)
            return 125;
        args.push_back(input);
        std::vector<char*> argv;
        for (std::string& arg : args)
            argv.push_back(arg.data());
        return convert(static_cast<int>(argv.size()), argv.data());
    }, kSecondsLimit);
}

} // namespace

TEST(BoundedInput, NumbersAtTheLimitsEndWithTheConvertersError)
{
    convtest::TempDir dir;
    for (const Reproducer& r : kReproducers) {
        const std::string text = mutated(r);
        ASSERT_FALSE(text.empty()) << r.what;
        dir.write("m.moax", text);
        for (const char* conversion : kConversions) {
            const std::pair<const char*, convtest::RunResult> results[] = {
                {"export", callExport(dir.path(), conversion, "m.moax")},
                {"moconvert", convtest::run("UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 " MOCONVERT_PATH " "
                                                + std::string(conversion) + " m.moax",
                                            dir.path())},
            };
            for (const auto& [route, result] : results) {
                const std::string where = std::string(r.what) + ", " + conversion + " through the " + route;
                EXPECT_EQ(result.exitCode, 1) << where << "\n" << result.err;
                EXPECT_EQ(result.err, "Cannot read motion file: \"m.moax\": " + r.reason + "\n") << where;
                EXPECT_LT(result.seconds, kSecondsLimit) << where;
                EXPECT_LT(result.maxResidentKb, kResidentLimitKb) << where;
                std::vector<std::string> left;
                for (const auto& entry : fs::directory_iterator(dir.path()))
                    left.push_back(entry.path().filename().string());
                EXPECT_EQ(left, std::vector<std::string>{"m.moax"}) << where;
            }
            // One conversion that does not end so shows the fault; the rest would only wait.
            if (HasFailure())
                return;
        }
    }
}
