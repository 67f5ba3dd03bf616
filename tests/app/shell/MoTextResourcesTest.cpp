// Every text the program asks for by id is in the shipped tables, in each of
// the three languages, no form leaves a text for its window to look up, and
// no cell writes a backslash twice.
//
// The ids come from the sources, so that a new call cannot go without its
// row:
// - the literal id of each call that looks a text up (the lookups, the
//   message functions and the windows' small helpers over them); MoLogId_
//   puts "Message_" in front of its id, and so does this test;
// - every literal that begins with "Message_";
// - the message catalogue (MO_MSG) and the enumeration labels (table<E>);
// - the GUI XML: the "@ref:" names, and the command of every item that shows
//   the command's own text (one without a Name);
// - the forms' "res:" references, with the group prefix a form's class
//   localises it with (its source loads the form and passes the prefix to
//   MoLocalizeTexts as a literal) put before those that do not begin
//   with "/".
#include "app/foundation/MoEnums.h"
#include "app/foundation/MoStringTable.h"
#include "app/shell/GxImpl.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool isIdChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The arguments of the call whose "(" is at open, split at the commas of its
// own level; string and character literals and nested brackets are skipped.
std::vector<std::string> argumentsAt(const std::string& source, std::size_t open) {
    std::vector<std::string> arguments(1);
    int depth = 0;
    for (std::size_t i = open + 1; i < source.size(); ++i) {
        const char c = source[i];
        if (c == '"' || c == '\'') {
            const std::size_t start = i;
            for (++i; i < source.size() && source[i] != c; ++i)
                if (source[i] == '\\') ++i;
            arguments.back() += source.substr(start, i - start + 1);
            continue;
        }
        if (c == '(' || c == '[' || c == '{') ++depth;
        if (c == ')' || c == ']' || c == '}') {
            if (depth == 0) return arguments;
            --depth;
        }
        if (c == ',' && depth == 0) arguments.emplace_back();
        else arguments.back() += c;
    }
    return {};
}

// The ids an argument names: each literal of it when it is one id, or a
// choice between ids (cond ? u"A" : u"B"); none when it builds an id at run
// time (u"Prefix" + name) or holds no literal.
std::vector<std::string> literalIds(const std::string& argument) {
    static const std::regex literal(R"re(u"(\w+)")re");
    std::vector<std::string> ids;
    for (std::sregex_iterator it(argument.begin(), argument.end(), literal), end; it != end; ++it)
        ids.push_back((*it)[1]);
    const std::string rest = std::regex_replace(argument, literal, "");
    if (rest.find('+') != std::string::npos || rest.find('"') != std::string::npos) return {};
    return ids;
}

struct Lookup {
    const char* callee;
    std::size_t argument;   // which argument holds the id
    const char* prefix;     // put in front of it, as the callee does
};

const Lookup kLookups[] = {
    {"stringTableText", 0, ""},     {"formatStringTableText", 0, ""}, {"GxUiText", 0, ""},
    {"StringTable", 0, ""},         {"getText", 0, ""},               {"uiText", 0, ""},
    {"text", 0, ""},                {"toolParams", 1, ""},            {"MoGetMessageDirect_", 0, ""},
    {"MoShowMessageDirect_", 0, ""}, {"MoSetXmlProgressPrefix", 0, ""}, {"setProgressPrefix", 0, ""},
    {"MoLogId_", 1, "Message_"},
};

// Text id -> the first file that asks for it.
using Asks = std::map<std::string, std::string>;

void collectFromSource(const std::string& source, const std::string& where, Asks& asks) {
    const auto ask = [&](const std::string& id) { asks.emplace(id, where); };
    for (const Lookup& lookup : kLookups) {
        const std::string name = std::string(lookup.callee) + "(";
        for (std::size_t at = source.find(name); at != std::string::npos; at = source.find(name, at + 1)) {
            if (at > 0 && isIdChar(source[at - 1])) continue;
            const std::vector<std::string> arguments = argumentsAt(source, at + name.size() - 1);
            if (arguments.size() <= lookup.argument) continue;
            for (const std::string& id : literalIds(arguments[lookup.argument])) ask(lookup.prefix + id);
        }
    }
    static const std::regex message(R"re(u"(Message_\w+)")re");
    for (std::sregex_iterator it(source.begin(), source.end(), message), end; it != end; ++it) ask((*it)[1]);
    static const std::regex catalogue(R"re(\n\s*MO_MSG\((\w+),)re");
    for (std::sregex_iterator it(source.begin(), source.end(), catalogue), end; it != end; ++it)
        ask("Message_" + (*it)[1].str());
    static const std::regex labels(R"re(\btable<\w+>\()re");
    for (std::sregex_iterator it(source.begin(), source.end(), labels), end; it != end; ++it)
        for (const std::string& argument : argumentsAt(source, it->position() + it->length() - 1))
            for (const std::string& id : literalIds(argument)) ask(id);
}

// Form name -> the prefix its class localises its texts with.
using Prefixes = std::map<std::string, std::string>;

void collectPrefix(const std::string& source, Prefixes& prefixes) {
    static const std::regex loads(R"re(LoadResource\(u"(\w+)"\))re"),
        localises(R"re(MoLocalizeTexts\(\w+,\s*u"(\w+)"\))re");
    std::smatch form, prefix;
    if (std::regex_search(source, form, loads) && std::regex_search(source, prefix, localises))
        prefixes[form[1]] = prefix[1];
}

Asks collectAsks(const fs::path& root) {
    Asks asks;
    Prefixes prefixes;
    for (const char* folder : {"app", "platform"})
        for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
            const std::string extension = entry.path().extension().string();
            if (entry.is_regular_file() && (extension == ".cpp" || extension == ".h")) {
                const std::string source = readFile(entry.path());
                collectFromSource(source, fs::relative(entry.path(), root).string(), asks);
                collectPrefix(source, prefixes);
            }
        }

    const std::string gui = readFile(root / "Main/Res/GUIXML_Common");
    static const std::regex item(R"re(<Item\b[^>]*>)re"), command(R"re(\bCommand="(\w+)")re"), named(R"re(\bName=")re"),
        reference(R"re("@ref:(\w+)")re");
    for (std::sregex_iterator it(gui.begin(), gui.end(), item), end; it != end; ++it) {
        const std::string tag = it->str();
        std::smatch match;
        if (std::regex_search(tag, match, command) && !std::regex_search(tag, named))
            asks.emplace("Cmd_" + match[1].str(), "GUIXML_Common");
    }
    for (std::sregex_iterator it(gui.begin(), gui.end(), reference), end; it != end; ++it)
        asks.emplace((*it)[1], "GUIXML_Common");

    static const std::regex resource(R"re("res:(/?)(\w+)")re");
    for (const auto& entry : fs::directory_iterator(root / "Main/Res/forms")) {
        const std::string form = readFile(entry.path());
        const auto prefix = prefixes.find(entry.path().stem().string());
        for (std::sregex_iterator it(form.begin(), form.end(), resource), end; it != end; ++it) {
            const bool prefixed = (*it)[1].length() == 0 && prefix != prefixes.end();
            asks.emplace((prefixed ? prefix->second : std::string()) + (*it)[2].str(),
                         "forms/" + entry.path().filename().string());
        }
    }
    return asks;
}

TEST(MoTextResources, EveryTextIdTheProgramAsksForIsInEachLanguage) {
    const Asks asks = collectAsks(MO_SOURCE_DIR);
    // Far fewer would mean the collection itself went wrong.
    ASSERT_GT(asks.size(), 600u);
    ASSERT_TRUE(asks.count("InputNewNameDlg")) << "the cell-map view's name box";
    ASSERT_TRUE(asks.count("Message_NoSupportsAttributeFindInfo")) << "an id of MoLogId_";
    ASSERT_TRUE(asks.count("Cmd_Undo") && !asks.count("Cmd_FcSetFPS10")) << "a command shows its text unless named";
    ASSERT_TRUE(asks.count("OldVersionExporterDialog_Title") && asks.count("ButtonCancel") && !asks.count("Title"))
        << "a form localised with a prefix";

    std::string texts, commands;
    ASSERT_TRUE(MoLoadTextResource(u"locale_texts", texts));
    ASSERT_TRUE(MoLoadTextResource(u"locale_commands", commands));
    struct Restore {
        TextResourceManager* const previous = gTextResourceManager;
        ~Restore() { gTextResourceManager = previous; }
    } restore;
    for (MoLanguage language : {MoLanguage::ja, MoLanguage::en, MoLanguage::zh}) {
        SCOPED_TRACE(static_cast<int>(language));
        // Without the fallback an untranslated text stays empty or marked.
        std::unique_ptr<TextResourceManager> table(TextResourceManager::newInstance());
        ASSERT_TRUE(table->initWithMemory(texts.data(), int(texts.size()), language, false));
        gTextResourceManager = table.get();
        ASSERT_TRUE(GxImpl::instance().LoadCommandTexts(commands, language));
        GxImpl::instance().reset();
        for (const auto& [id, where] : asks) {
            if (!table->existsText(id)) ADD_FAILURE() << id << " (asked for in " << where << ") has no row";
            else EXPECT_TRUE(test_isStringCorrect(table->getText(id))) << id << " has no text";
        }
    }
}

// A form names its texts as res: references, which MoLocalizeTexts resolves;
// none is left as an id with a leading underscore for its window to look up.
TEST(MoTextResources, NoFormTextIsAnIdForItsWindowToLookUp) {
    static const std::regex placeholder(R"re(\b(Text|Caption) = "_[A-Za-z])re");
    int forms = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(MO_SOURCE_DIR) / "Main/Res/forms")) {
        ++forms;
        std::istringstream lines(readFile(entry.path()));
        int number = 0;
        for (std::string line; std::getline(lines, line);) {
            ++number;
            EXPECT_FALSE(std::regex_search(line, placeholder))
                << entry.path().filename().string() << " line " << number << ": " << line;
        }
    }
    ASSERT_GT(forms, 50) << "the forms were not found";
}

// The tables turn only backslash-n into a character: a backslash shown to the
// user is one backslash in the cell.
TEST(MoTextResources, NoCellWritesABackslashTwice) {
    for (const char16_t* name : {u"locale_texts", u"locale_commands"}) {
        std::string bytes;
        ASSERT_TRUE(MoLoadTextResource(name, bytes));
        std::istringstream lines(bytes);
        int number = 0;
        for (std::string line; std::getline(lines, line);) {
            ++number;
            EXPECT_EQ(line.find("\\\\"), std::string::npos)
                << UnicodeString(name).ToUtf8() << " line " << number << ": " << line.substr(0, 80);
        }
    }
    std::string bytes;
    ASSERT_TRUE(MoLoadTextResource(u"locale_texts", bytes));
    std::unique_ptr<TextResourceManager> table(TextResourceManager::newInstance());
    ASSERT_TRUE(table->initWithMemory(bytes.data(), int(bytes.size()), MoLanguage::en, false));
    EXPECT_NE(table->getText(std::string("Message_WarningRenameObjectName")).Pos(u"/ \\ \u00A5 <"), 0);
}

} // namespace
