// The command texts "locale_commands": each command's text in the UI
// language becomes the UI text "Cmd_" + command, its option tags go to its
// command record.
#include "app/foundation/MoAssert.h"
#include "app/foundation/MoCsvReader.h"
#include "app/foundation/MoEnums.h"
#include "app/foundation/MoShellUtil.h"
#include "app/foundation/MoStringTable.h"
#include "app/shell/GxImpl.h"

namespace {
// Zero-based column numbers. Each language column is followed by this platform's own variant: 5 by
// 6, 7 by 8 and 9 by 10. New columns must keep these pairs together.
enum Column { cId = 1, cJapanese = 5, cEnglish = 7, cChinese = 9, cOptions = 11 };
constexpr int kMaxOptions = 100;
}  // namespace

bool GxImpl::LoadCommandTexts(const std::string& bytes, MoLanguage language) {
    CsvLoader reader;
    CsvLoaderParams params;
    params.separator = u"\t";
    if (!reader.loadFromMemory(bytes.data(), int(bytes.size()), params)) return false;
    // Every language other than ja and zh falls back to the English column.
    const int textColumn = language == MoLanguage::ja ? cJapanese : language == MoLanguage::zh ? cChinese : cEnglish;
    bool header = false;
    for (int row = 0; row < reader.lineCount(); ++row) {
        if (!header) {
            // Rows up to and including the first one with "#" in column 0 are skipped. A table
            // without such a row adds nothing, yet the result is still true.
            header = reader.value(row, 0) == u"#";
            continue;
        }
        const UnicodeString& command = reader.value(row, cId);
        // Rows with no command name, or with one starting with "!", are left out.
        if (command.IsEmpty() || command.StartsWith(u"!")) continue;
        const UnicodeString id = u"Cmd_" + command;
        // The column of this platform wins when it has a text.
        UnicodeString text = reader.value(row, textColumn + 1);
        if (text.IsEmpty()) text = reader.value(row, textColumn);

        const std::u16string& options = reader.value(row, cOptions).str();
        if (!options.empty()) {
            std::size_t start = 0;
            // Walks the semicolon-separated tags: "A;B" gives "A" with start moving to 2, then
            // "B", where no semicolon is found and the loop ends. Tags past kMaxOptions are
            // ignored.
            for (int taken = 0; taken < kMaxOptions; ++taken) {
                const std::size_t semicolon = options.find(u';', start);
                const UnicodeString option(options.substr(start, semicolon == std::u16string::npos
                                                                     ? std::u16string::npos
                                                                     : semicolon - start));
                // The this-> is needed because the local variable command hides the method of that
                // name.
                this->command(command).options.insert(option);
                if (option == u"Beta") text += u" [β] ";
                if (semicolon == std::u16string::npos) break;
                start = semicolon + 1;
            }
        }
        // The form with a trailing space goes first: "Save\n as" must become two lines with no
        // space before "as". In reverse order the space would survive.
        MoReplaceAll(text, u"\\n ", u"\n");
        MoReplaceAll(text, u"\\n", u"\n");
        // Without a text manager the texts are dropped, but the options above have already reached
        // the command records.
        if (gTextResourceManager) {
            if (gTextResourceManager->existsText(id)) assertFailed(u"Redundant text ID -> %s at line:%d", {id, row});
            gTextResourceManager->addText(id, text);
        }
    }
    return true;
}
