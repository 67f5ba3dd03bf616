/*
 * Builds the help search address, encoding the query once and using it in both places.
 */
#include "app/foundation/MoHelpSearch.h"

#include "app/foundation/MoStringUtil.h"

#include <memory>

const char* MoHelpSearchPage() { return MO_HELP_SEARCH_PAGE; }

std::string MoHelpSearchAddress(const UnicodeString& query) {
    // The buffer is owned here; a null one counts as an empty query.
    const std::unique_ptr<char[]> utf8(newUtf8Buffer(query));
    const std::string encoded = percentEnc(utf8 ? std::string(utf8.get()) : std::string());
    return std::string(MoHelpSearchPage()) + "&ie=UTF-8&q=" + encoded + "&sa=%E6%A4%9C%E7%B4%A2#gsc.tab=0&gsc.q=" +
           encoded + "&gsc.page=1";
}
