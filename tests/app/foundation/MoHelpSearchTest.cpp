// The help search address: the query percent-encoded as UTF-8, standing
// as the "q" parameter and again in the fragment.
#include "app/foundation/MoHelpSearch.h"

#include <gtest/gtest.h>

TEST(MoHelpSearch, TheQueryStandsTwicePercentEncoded) {
    struct Case {
        const char* what;
        const char16_t* query;
        const char* encoded;
    };
    const Case cases[] = {
        {"kanji", u"検索", "%E6%A4%9C%E7%B4%A2"},
        {"empty", u"", ""},
        {"space and ampersand", u"a b&c", "a%20b%26c"},
        {"unreserved stand", u"Az09._-~", "Az09._-~"},
        {"fragment and query characters", u"#?=/+%", "%23%3F%3D%2F%2B%25"},
    };
    for (const Case& c : cases) {
        // The value of sa is the same in every case; only the two places that take the encoded
        // query change. The first case has two characters of three UTF-8 bytes each, so six
        // escapes stand in both.
        const std::string want = std::string(MoHelpSearchPage()) + "&ie=UTF-8&q=" + c.encoded +
                                 "&sa=%E6%A4%9C%E7%B4%A2#gsc.tab=0&gsc.q=" + c.encoded + "&gsc.page=1";
        EXPECT_EQ(MoHelpSearchAddress(c.query), want) << c.what;
    }
    const std::string empty = MoHelpSearchAddress(u"");
    EXPECT_NE(empty.find("&ie=UTF-8&q=&sa="), std::string::npos);
    EXPECT_NE(empty.find("gsc.q=&gsc.page=1"), std::string::npos);
}

TEST(MoHelpSearch, ThePageIsAnAddressWithAQueryPart) {
    // The search address is this page with "&ie=UTF-8" and more put directly behind it. So the
    // page needs its own '?' before that, and a trailing '&' would leave an empty parameter
    // between the two.
    const std::string page = MoHelpSearchPage();
    EXPECT_EQ(page.rfind("https://", 0), 0u);
    EXPECT_NE(page.find('?'), std::string::npos);
    EXPECT_NE(page.back(), '&');
}
