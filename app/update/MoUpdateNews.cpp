/*
 * Turns fetched RSS text into news items, and their dates and categories into a display text and
 * an icon name. A date is parsed by trying a few letter patterns in turn; each walks the text with
 * one moving position, and the result must then be a real calendar day. Reading keeps items
 * whatever their filter says, since that test is a separate function. No state is kept between
 * calls.
 */
#include "app/update/MoUpdateNews.h"

#include "app/foundation/MoEnums.h"
#include "app/serialization/MoPugiText.h"

#include <pugixml.hpp>

#include <cctype>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstring>

namespace {

// Longer runs than this are no date token.
constexpr std::size_t kTokenLimit = 255;

// The cast keeps negative values out of isalpha, where they would be undefined; the second test
// refuses bytes from 0x80 up in any locale.
bool isLetter(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0 && static_cast<unsigned char>(c) < 0x80; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isZone(char c) { return isLetter(c) || isDigit(c) || c == '+' || c == '-'; }

// Takes the longest stretch that accept allows; an empty one also succeeds. On failure the
// position has already moved, so the caller must give up the attempt.
template <class Accept>
bool run(const std::string& text, std::size_t& at, Accept accept, std::string& token) {
    const std::size_t start = at;
    while (at < text.size() && accept(text[at])) ++at;
    if (at - start > kTokenLimit) return false;
    token = text.substr(start, at - start);
    return true;
}

// The digits' value; false when it does not fit an int, so the date fails.
bool number(const std::string& digits, int& value) {
    value = 0;
    for (const char c : digits) {
        // Tested before multiplying, so the int never overflows. With a 32-bit int, 214748364
        // followed by 7 still fits, but followed by 8 it is refused.
        if (value > (INT_MAX - (c - '0')) / 10) return false;
        value = value * 10 + (c - '0');
    }
    return true;
}

// A run of digits read as a number; false when it is too long or too large.
bool numberRun(const std::string& text, std::size_t& at, int& value) {
    std::string token;
    return run(text, at, isDigit, token) && number(token, value);
}

// Expects exactly three letters in any case: SEP gives 9, while Sept gives 0, which the caller
// takes as failure.
int monthOf(const std::string& word) {
    static const char* const kMonths[] = {"jan", "feb", "mar", "apr", "may", "jun",
                                          "jul", "aug", "sep", "oct", "nov", "dec"};
    if (word.size() != 3) return 0;
    std::string lower;
    for (const char c : word) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (int i = 0; i < 12; ++i)
        if (lower == kMonths[i]) return i + 1;
    return 0;
}

// The offset keeps the hour and minute digits as one decimal number, not a count of minutes: +0900
// gives 900, the same as JST, and -0530 gives -530. An empty or unlisted zone fails.
bool zoneOffset(const std::string& zone, int& offset) {
    if (!zone.empty() && (zone[0] == '+' || zone[0] == '-')) {
        const std::string digits = zone.substr(1);
        if (digits.empty() || digits.size() > 4) return false;
        for (const char c : digits)
            if (!isDigit(c)) return false;
        int value = 0;
        number(digits, value);  // four digits at most: always fits
        offset = (zone[0] == '-' ? -1 : 1) * value;
        return true;
    }
    static const struct {
        const char* name;
        int offset;
    } kZones[] = {{"GMT", 0}, {"UT", 0}, {"EDT", -400}, {"EST", -500}, {"CDT", -500}, {"CST", -600},
                  {"MDT", -600}, {"MST", -700}, {"PDT", -700}, {"PST", -800}, {"JST", 900}};
    for (const auto& entry : kZones) {
        if (zone.size() != std::strlen(entry.name)) continue;
        bool same = true;
        for (std::size_t i = 0; i < zone.size() && same; ++i)
            same = std::toupper(static_cast<unsigned char>(zone[i])) == entry.name[i];
        if (same) {
            offset = entry.offset;
            return true;
        }
    }
    return false;
}

// Letters in the pattern stand for fields, a space for any number of spaces including none, and
// marks such as the comma and colon for themselves. Text left over after the pattern is not looked
// at.
bool matchPattern(const std::string& text, const char* pattern, MoFeedDate& date) {
    date = MoFeedDate();
    std::string zone;
    std::size_t at = 0;
    std::string token;
    for (const char* p = pattern; *p; ++p) {
        switch (*p) {
        case 'w':
            if (!run(text, at, isLetter, token)) return false;
            break;
        case 'd':
            // A missing number reads as 0, because a run may be empty, so 0 is refused here.
            if (!numberRun(text, at, date.day) || date.day == 0) return false;
            break;
        case 'm':
            if (!run(text, at, isLetter, token) || (date.month = monthOf(token)) == 0) return false;
            break;
        case 'M':
            if (!numberRun(text, at, date.month) || date.month == 0) return false;
            break;
        case 'y':
            if (!numberRun(text, at, date.year)) return false;
            break;
        case 'h':
        case 'H':
            if (!numberRun(text, at, date.hour)) return false;
            break;
        case 'n':
            if (!numberRun(text, at, date.minute)) return false;
            break;
        case 's':
            if (!numberRun(text, at, date.second)) return false;
            break;
        case 't':
            if (!run(text, at, isZone, zone)) return false;
            break;
        case ' ':
            while (at < text.size() && text[at] == ' ') ++at;
            break;
        case '*': {
            const std::size_t next = p[1] ? text.find(p[1], at) : std::string::npos;
            at = next == std::string::npos ? text.size() : next;
            break;
        }
        default:
            if (at >= text.size() || text[at] != *p) return false;
            ++at;
        }
    }
    if (!zoneOffset(zone, date.zone)) return false;
    using namespace std::chrono;
    const year_month_day ymd{year{date.year}, month{static_cast<unsigned>(date.month)},
                             day{static_cast<unsigned>(date.day)}};
    // A missing year reads as 0 and fails the range. The calendar test refuses a day its month
    // lacks, such as 30 February, and second 60 admits a leap second.
    return date.year >= 1 && date.year <= 9999 && ymd.ok() && date.hour < 24 && date.minute < 60 &&
           date.second <= 60;
}

std::string value(const pugi::xml_node& node) {
    return node.first_child() ? GetNodeValue(node).ToUtf8() : std::string();
}

}  // namespace

// Each attempt starts from the beginning with a cleared date, and the first match wins. A time
// without seconds fails the first pattern at its second colon and is caught by the third.
bool MoParseFeedDate(const std::string& text, MoFeedDate& date) {
    for (const char* pattern : {"w, d m y h:n:s t", "w, d-m-y h:n:s t", "w, d m y h:n t", "w d m y h:n:s t",
                                "w m d h:n:s y t"})
        if (matchPattern(text, pattern, date)) return true;
    date = MoFeedDate();
    return false;
}

// Prints the day as the feed wrote it, with no shift for the zone. Month 3, day 7 of 2000 gives
// [03/07/2000] for en and [2000/03/07] otherwise; an unreadable date gives an empty string.
std::string MoConvertFeedDate(const std::string& pubDate, MoLanguage language) {
    MoFeedDate date;
    if (!MoParseFeedDate(pubDate, date)) return std::string();
    char buffer[32];
    if (language == MoLanguage::en)
        std::snprintf(buffer, sizeof buffer, "[%02u/%02u/%04u]", date.month, date.day, date.year);
    else
        std::snprintf(buffer, sizeof buffer, "[%04u/%02u/%02u]", date.year, date.month, date.day);
    return buffer;
}

// A single word equal to Beta or Demo hides the item: X,Beta is hidden, X,Betas is listed. After a
// trailing comma, start equals the length, which substr accepts and answers with an empty word.
bool MoNewsItemListed(const MoNewsItem& item) {
    if (!item.hasFilter || item.filter.empty()) return true;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = item.filter.find(',', start);
        const std::string word = item.filter.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (word == "Beta" || word == "Demo") return false;
        if (comma == std::string::npos) return true;
        start = comma + 1;
    }
}

// Empty text counts as success with no items. The error is written only on failure, so it has
// meaning only after false.
bool MoReadNewsItems(const std::string& feedText, std::vector<MoNewsItem>& items, MoNewsError& error) {
    items.clear();
    if (feedText.empty()) return true;
    pugi::xml_document document;
    const pugi::xml_parse_result parsed =
        document.load_buffer(feedText.data(), feedText.size(), pugi::parse_default, pugi::encoding_auto);
    if (!parsed) {
        error = MoNewsError{static_cast<int>(parsed.status), static_cast<int>(parsed.offset),
                            UnicodeString::FromUtf8(parsed.description())};
        return false;
    }
    const pugi::xml_node rss = document.child("rss");
    if (!rss) {
        // Status 0 with offset -1 marks a missing element, since a parse failure carries a nonzero
        // status.
        error = MoNewsError{0, -1, u"Cannot found rss element."};
        return false;
    }
    const pugi::xml_node channel = rss.child("channel");
    if (!channel) {
        error = MoNewsError{0, -1, u"Cannot found channel element."};
        return false;
    }
    for (const pugi::xml_node& element : channel.children("item")) {
        MoNewsItem item;
        // Children may come in any order; a repeated name overwrites the earlier value, and a
        // missing one leaves its field at the default.
        for (const pugi::xml_node& child : element.children()) {
            const std::string name = child.name();
            if (name == "title") {
                item.title = UnicodeString::FromUtf8(value(child));
            } else if (name == "link") {
                item.link = value(child);
            } else if (name == "category") {
                item.category = value(child);
                item.domain = child.attribute("domain").value();
            } else if (name == "pubDate") {
                item.pubDate = value(child);
            } else if (name == "filter") {
                item.hasFilter = true;
                item.filter = value(child);
            }
        }
        items.push_back(std::move(item));
    }
    return true;
}

// Categories match exactly: update gives qd_update, while Update or an unknown word gives an empty
// string.
UnicodeString MoNewsIconResource(const std::string& category) {
    for (const char* known : {"event", "info", "news", "topic", "update"})
        if (category == known) return UnicodeString::FromUtf8("qd_" + category);
    return UnicodeString();
}
