// Outside tools judge the outputs: node parses the JavaScript and the JSON,
// luac the Lua, and g++ compiles the C source, whose tables must hold what
// the binary form holds. A missing tool fails the test.

#include "tests/Converter/common/ConverterTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <sstream>

using convtest::run;
namespace fs = std::filesystem;

namespace {

const std::string kMoconvertPath = MOCONVERT_PATH;

// Part names and an image path holding quotes, back-slashes and line breaks.
std::string trickyMotion()
{
    std::string text = convtest::readFile(convtest::dataPath("walk.moax"));
    auto replace = [&](const std::string& from, const std::string& to) { text.replace(text.find(from), from.size(), to); };
    replace("<Name>root</Name>", "<Name>it's \"root\"</Name>");
    replace("<Name>arm</Name>", "<Name>back\\slash&#10;new line ?\?= \xe6\x97\xa5</Name>");
    replace("Path=\"img\\arm.png\"", "Path=\"img\\it's &quot;arm&quot;.png\"");
    replace("<String>hi</String>", "<String>say \"hi\"\n\\</String>");
    return text;
}

// A motion declared Shift_JIS whose part, image and user-data texts hold
// characters with 0x5C as second byte: 表 95 5C, ソ 83 5C, 能 94 5C, 申 90 5C.
std::string shiftJisMotion()
{
    std::string text = convtest::readFile(convtest::dataPath("walk.moax"));
    auto replace = [&](const std::string& from, const std::string& to) { text.replace(text.find(from), from.size(), to); };
    replace("encoding=\"utf-8\"", "encoding=\"Shift_JIS\"");
    replace("<Name>root</Name>", "<Name>\x95\x5c</Name>");
    replace("<Name>arm</Name>", "<Name>\x83\x5c\x94\x5c</Name>");
    replace("Path=\"img\\arm.png\"", "Path=\"img\\\x94\x5c\x95\x5c\"");
    replace("<String>hi</String>", "<String>\x90\x5c</String>");
    return text;
}

std::string motionText(const std::string& name)
{
    if (name == "walk")
        return convtest::readFile(convtest::dataPath("walk.moax"));
    return name == "tricky" ? trickyMotion() : shiftJisMotion();
}

std::string tool(const std::vector<std::string>& names)
{
    for (const std::string& name : names) {
        if (std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0)
            return name;
    }
    return {};
}

uint32_t le(const std::string& data, size_t pos, int bytes)
{
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | uint8_t(data.at(pos + i));
    return v;
}

// The bytes of a mo_u16 array of the C source, read as little-endian words.
std::string arrayBytes(const std::string& source, const std::string& name)
{
    const auto start = source.find(name + "[] = {\n");
    if (start == std::string::npos)
        return {};
    const auto body = start + name.size() + 7;
    std::string units = source.substr(body, source.find("\n};", body) - body);
    std::replace(units.begin(), units.end(), '\n', ' ');
    std::stringstream in(units);
    std::string bytes;
    for (std::string unit; std::getline(in, unit, ',');) {
        const unsigned long v = std::stoul(unit, nullptr, 0);
        bytes += char(v & 0xFF);
        bytes += char(v >> 8);
    }
    return bytes;
}

// What the driver below prints, read from the binary form.
std::string describeBinary(const std::string& data)
{
    std::ostringstream os;
    const uint32_t partCount = le(data, 28, 2), frameCount = le(data, 30, 2);
    os << le(data, 8, 4) << " " << le(data, 12, 4) << " " << partCount << " " << frameCount << " " << le(data, 32, 2) << "\n";
    for (uint32_t i = 0, p = le(data, 16, 4); i < partCount; ++i, p += 16)
        os << data.c_str() + le(data, p, 4) << "|" << le(data, p + 4, 2) << " " << le(data, p + 6, 2) << " "
           << le(data, p + 8, 2) << " " << le(data, p + 10, 2) << " " << le(data, p + 12, 2) << "\n";
    for (uint32_t f = 0, p = le(data, 20, 4); f < frameCount; ++f, p += 12)
        os << le(data, p + 8, 2) << " " << le(data, p + 10, 2) << "\n";
    for (uint32_t p = le(data, 24, 4); le(data, p, 4) != 0; p += 4)
        os << data.c_str() + le(data, p, 4) << "\n";
    return os.str();
}

const char* const kRuntimeHeader = R"(typedef int mo_offset;
typedef unsigned short mo_u16;
typedef struct { mo_offset partFrameData; mo_offset userData; mo_u16 partCount; mo_u16 userDataCount; } MOFrameData;
typedef struct { mo_offset name; mo_u16 id, parentId, picId, type, alphaBlend; } MOPartData;
typedef struct { unsigned int magic[2]; int version; int flags; mo_offset parts; mo_offset frames; mo_offset images;
                 mo_u16 partCount, frameCount, tick; } MOData;
)";

const char* const kDriver = R"(#include <cstdio>
extern MOData MO_DATA;
int main()
{
    const MOData& d = MO_DATA;
    const char* base = reinterpret_cast<const char*>(&d);
    std::printf("%d %d %d %d %d\n", d.version, d.flags, d.partCount, d.frameCount, d.tick);
    const MOPartData* parts = reinterpret_cast<const MOPartData*>(base + d.parts);
    for (int i = 0; i < d.partCount; ++i)
        std::printf("%s|%d %d %d %d %d\n", base + parts[i].name, parts[i].id, parts[i].parentId, parts[i].picId,
                    parts[i].type, parts[i].alphaBlend);
    const MOFrameData* frames = reinterpret_cast<const MOFrameData*>(base + d.frames);
    for (int f = 0; f < d.frameCount; ++f)
        std::printf("%d %d\n", frames[f].partCount, frames[f].userDataCount);
    for (const mo_offset* image = reinterpret_cast<const mo_offset*>(base + d.images); *image; ++image)
        std::printf("%s\n", base + *image);
}
)";

class JudgesTest : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override
    {
        m_name = GetParam();
        m_dir.write(m_name + ".moax", motionText(m_name));
    }

    void convert(const std::string& args)
    {
        const auto result = run(kMoconvertPath + " " + args, m_dir.path());
        ASSERT_EQ(result.exitCode, 0) << args << "\n" << result.err;
    }

    void judge(const std::string& command)
    {
        const auto result = run(command, m_dir.path());
        EXPECT_EQ(result.exitCode, 0) << command << "\n" << result.out << result.err;
    }

    convtest::TempDir m_dir;
    std::string m_name;
};

} // namespace

TEST_P(JudgesTest, NodeParsesJavaScriptAndJson)
{
    const std::string node = tool({"node", "nodejs"});
    ASSERT_FALSE(node.empty()) << "node is not installed (Debian package nodejs)";
    const std::string moax = m_name + ".moax";
    convert("html5 -e utf8n " + moax);
    judge(node + " --check " + m_name + ".js");
    convert("html5 -o sjis.js " + moax);  // Shift_JIS keeps back-slashes as such
    judge(node + " --check sjis.js");
    convert("html5 -o two.js " + moax + " " + moax);
    judge(node + " --check two.js");
    convert("html5 -j " + moax);
    convert("html5 -j -o all.json " + moax + " " + moax);
    for (const std::string& file : {m_name + ".json", std::string("all.json")})
        judge(node + " -e 'JSON.parse(require(\"fs\").readFileSync(\"" + file + "\", \"utf8\"))'");
}

TEST_P(JudgesTest, LuacParsesLua)
{
    const std::string luac = tool({"luac5.4", "luac5.3", "luac"});
    ASSERT_FALSE(luac.empty()) << "luac is not installed (Debian package lua5.4)";
    const std::string moax = m_name + ".moax";
    convert("corona " + moax);
    judge(luac + " -p " + m_name + ".lua");
    convert("corona -m -n -u -e sjis -o two.lua " + moax + " " + moax);
    judge(luac + " -p two.lua");
}

TEST_P(JudgesTest, CSourceCompilesToTheBinaryTables)
{
    const std::string compiler = tool({"g++", "gcc"});
    ASSERT_FALSE(compiler.empty()) << "gcc is not installed";
    const std::string moax = m_name + ".moax";
    convert("cocos2d -c -e sjis " + moax);
    convert("cocos2d -e sjis " + moax);
    m_dir.write("runtime.h", kRuntimeHeader);
    m_dir.write("driver.cpp", kDriver);
    // The offsets are differences of addresses, which C++ initialises at load time.
    judge(compiler + " -x c++ -include runtime.h -c " + m_name + ".c -o motion.o");
    judge(compiler + " -x c++ -include runtime.h -DMO_DATA=" + m_name + "_partsData driver.cpp -x none motion.o -o driver");

    const std::string binary = convtest::readFile(m_dir / (m_name + ".moba"));
    const auto dump = run("./driver", m_dir.path());
    EXPECT_EQ(dump.out, describeBinary(binary));

    const std::string source = convtest::readFile(m_dir / (m_name + ".c"));
    const uint32_t frameCount = le(binary, 30, 2);
    for (uint32_t f = 0, p = le(binary, 20, 4); f < frameCount; ++f, p += 12) {
        for (auto [offset, array] : {std::pair{le(binary, p, 4), m_name + "_partFrameData_" + std::to_string(f)},
                                     std::pair{le(binary, p + 4, 4), m_name + "_userData_" + std::to_string(f)}}) {
            const std::string bytes = arrayBytes(source, array);
            EXPECT_EQ(offset == 0, bytes.empty()) << array;
            if (offset != 0) {
                EXPECT_EQ(binary.substr(offset, bytes.size()), bytes) << array;
            }
        }
    }
}

// Shift_JIS output of the names with 0x5C as second byte reads back as
// their bytes in Lua, and as their characters in scripts decoded as Shift_JIS
// (while a reader of UTF-8 still parses them).
TEST(JudgesShiftJis, NamesReadBackAsTheirBytes)
{
    const std::string lua = tool({"lua5.4", "lua"});
    const std::string node = tool({"node", "nodejs"});
    ASSERT_FALSE(lua.empty()) << "lua is not installed (Debian package lua5.4)";
    ASSERT_FALSE(node.empty()) << "node is not installed (Debian package nodejs)";
    convtest::TempDir dir;
    dir.write("fives.moax", shiftJisMotion());
    for (const char* args : {"corona -e SJIS fives.moax", "html5 -e SJIS fives.moax", "html5 -j -e SJIS fives.moax"}) {
        const auto result = run(kMoconvertPath + " " + args, dir.path());
        ASSERT_EQ(result.exitCode, 0) << args << "\n" << result.err;
    }

    dir.write("names.lua", "dofile('fives.lua')\n"
                           "for _, p in ipairs(fives_animation.parts) do io.write(p.name, '\\n') end\n"
                           "for _, i in ipairs(fives_images) do io.write(i, '\\n') end\n"
                           "for _, u in pairs(fives_animation.userdata) do io.write(u.s, '\\n') end\n");
    const auto luaRun = run(lua + " names.lua", dir.path());
    EXPECT_EQ(luaRun.exitCode, 0) << luaRun.err;
    EXPECT_EQ(luaRun.out, "\x95\x5c\n\x83\x5c\x94\x5c\n\x94\x5c\x95\x5c\n\x90\x5c\n");

    dir.write("names.js", "const fs = require('fs'), vm = require('vm');\n"
                          "const sjis = (file) => new TextDecoder('shift_jis').decode(fs.readFileSync(file));\n"
                          "vm.runInThisContext(sjis('fives.js'));\n"
                          "const json = JSON.parse(sjis('fives.json'));\n"
                          "JSON.parse(fs.readFileSync('fives.json', 'utf8'));\n"
                          "console.log([...fives_animation.parts, ...fives_images].join('|'));\n"
                          "console.log([...json.animation.parts, ...json.images].join('|'));\n");
    const auto nodeRun = run(node + " names.js", dir.path());
    EXPECT_EQ(nodeRun.exitCode, 0) << nodeRun.err;
    const std::string names = "\xe8\xa1\xa8|\xe3\x82\xbd\xe8\x83\xbd|\xe8\x83\xbd\xe8\xa1\xa8\n";
    EXPECT_EQ(nodeRun.out, names + names);
    const auto check = run(node + " --check fives.js", dir.path());
    EXPECT_EQ(check.exitCode, 0) << check.err;
}

INSTANTIATE_TEST_SUITE_P(Motions, JudgesTest, ::testing::Values("walk", "tricky", "fives"));
