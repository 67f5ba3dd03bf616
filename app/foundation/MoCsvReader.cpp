/*
 * Splits UTF-8 text held in memory into a table of cells. loadFromMemory starts a fresh
 * implementation object, cuts the input at a zero byte and hands it to parse_, which takes the
 * column count from the first line and then reads the text again cell by cell through getline_.
 * The accessors read that object and answer 0 or an empty text before a first load.
 */
#include "app/foundation/MoCsvReader.h"

#include "app/foundation/MoUnicode.h"

#include <string_view>
#include <vector>

class CsvLoader::CsvLoaderImpl {
public:
    std::vector<std::vector<UnicodeString>> rows;
    int columns = 0;
    CsvLoaderParams params;

    bool parse_(std::string_view input);

private:
    // One cell from pos into `cell`: the delimiter or LF ends it outside
    // quotes; quote bytes toggle quoting and are dropped. Moves pos past the
    // ending byte. The cell's bytes are copied only around quote bytes.
    std::string_view getline_(std::string_view input, std::size_t& pos, char delimiter, char quote,
                              std::string& cell) const;
};

// The result points into input, or into cell once a quote byte was seen, so it must be used before
// the next call with the same cell. With a comma as delimiter, "b,c",d gives b,c and leaves pos at
// d.
std::string_view CsvLoader::CsvLoaderImpl::getline_(std::string_view input, std::size_t& pos, char delimiter,
                                                    char quote, std::string& cell) const {
    cell.clear();
    bool quoted = false, copied = false;
    std::size_t run = pos;
    while (pos < input.size()) {
        const char c = input[pos];
        if (!quoted && (c == delimiter || c == '\n')) break;
        if (quote != '\0' && c == quote) {
            cell.append(input, run, pos - run);
            copied = true;
            quoted = !quoted;
            run = ++pos;
            continue;
        }
        ++pos;
    }
    const std::size_t stop = pos;
    if (pos < input.size()) ++pos;
    if (!copied) return input.substr(run, stop - run);
    cell.append(input, run, stop - run);
    return cell;
}

bool CsvLoader::CsvLoaderImpl::parse_(std::string_view input) {
    if (input.empty()) return false;
    std::size_t pos = 0;
    std::string buffer;
    const std::string first(getline_(input, pos, '\0', '"', buffer));
    const bool bom = first.compare(0, 3, "\xEF\xBB\xBF") == 0;
    const std::string sepBytes = U8StringFromU16String(params.separator.str());
    const std::string quoteBytes = U8StringFromU16String(params.quote.str());
    const char separator = sepBytes.empty() ? '\0' : sepBytes[0];
    const char quote = quoteBytes.empty() ? '\0' : quoteBytes[0];
    columns = 1;
    if (separator != '\0')
        for (char c : first)
            if (c == separator) ++columns;

    // The first line is data too, so reading restarts there, past a byte-order mark.
    pos = bom ? 3 : 0;
    while (pos < input.size()) {
        std::vector<UnicodeString> row;
        row.reserve(static_cast<std::size_t>(columns));
        for (int column = 0; column < columns; ++column) {
            // The last column ends at LF alone, so surplus separators stay in its text: with two
            // columns, a,b,c reads as a and b,c.
            std::string_view cell = getline_(input, pos, column + 1 < columns ? separator : '\n', quote, buffer);
            if (column == 0) {
                std::size_t drop = 0;
                while (drop < 2 && drop < cell.size() && (cell[drop] == '\r' || cell[drop] == '\n')) ++drop;
                cell.remove_prefix(drop);
            }
            row.emplace_back(U16StringFromU8String(cell));
            if (pos >= input.size()) break;
        }
        // Input that ends inside a row leaves cells missing; filling them with empty text lets
        // value index any column below columns.
        row.resize(static_cast<std::size_t>(columns));
        rows.push_back(std::move(row));
    }
    return true;
}

CsvLoader::~CsvLoader() { delete impl_; }

bool CsvLoader::loadFromMemory(const void* data, int size, const CsvLoaderParams& params) {
    delete impl_;
    // A new object comes before the input checks, so a failed load leaves an empty table and not
    // the previous one.
    impl_ = new CsvLoaderImpl;
    impl_->params = params;
    if (!data || size <= 0) return false;
    std::string_view input(static_cast<const char*>(data), static_cast<std::size_t>(size));
    input = input.substr(0, input.find('\0'));
    if (impl_->parse_(input)) return true;
    impl_->rows.clear();
    impl_->columns = 0;
    return false;
}

int CsvLoader::lineCount() const { return impl_ ? static_cast<int>(impl_->rows.size()) : 0; }

int CsvLoader::columnCount() const { return impl_ ? impl_->columns : 0; }

const UnicodeString& CsvLoader::value(int line, int column) const {
    // Static, so the reference returned for a cell outside the table stays valid after the call.
    static const UnicodeString empty;
    if (!impl_ || line < 0 || column < 0 || line >= lineCount() || column >= impl_->columns) return empty;
    return impl_->rows[static_cast<std::size_t>(line)][static_cast<std::size_t>(column)];
}
