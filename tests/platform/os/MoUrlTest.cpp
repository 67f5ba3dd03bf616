/*
 * Runs tables of addresses through the URL splitter and through the conversion of file URLs to
 * local paths. The second test feeds the parts that the splitter fills straight into the
 * conversion, so its addresses must all parse, even those that name no local file.
 */
#include "platform/os/MoUrl.h"

#include <gtest/gtest.h>

TEST(MoParseUrl, SplitsWhatTheCallersNeed) {
    struct Case {
        const char* what;
        const char* text;
        bool valid;
        const char* scheme;
        const char* host;
        const char* path;
        // Rows that leave this out expect an empty port: a scheme's default port is not filled in.
        const char* port = "";
    };
    const Case cases[] = {
        {"web address", "https://www.example.com/a/b?q=1#x", true, "https", "www.example.com", "/a/b"},
        {"user and port", "HTTP://me:pw@Example.com:8080", true, "http", "Example.com", "", "8080"},
        {"IPv6 host", "http://[::1]:80/x", true, "http", "[::1]", "/x", "80"},
        {"host and port before the query", "http://h:81?a=1", true, "http", "h", "", "81"},
        {"letters for a port", "http://h:8o/x", false, "", "", ""},
        {"file URL", "file:///home/a%20b/c.txt", true, "file", "", "/home/a%20b/c.txt"},
        {"mail address", "mailto:a@b.example", true, "mailto", "", "a@b.example"},
        {"plain path", "/home/a/b.txt", false, "", "", ""},
        {"words", "not a url", false, "", "", ""},
        {"empty", "", false, "", "", ""},
        {"scheme starts with a digit", "1http://x", false, "", "", ""},
        {"broken escape", "http://x/%zz", false, "", "", ""},
        {"line feed", "http://x/\n", false, "", "", ""},
        {"non-ASCII", "http://\xC3\xA9.example/", false, "", "", ""},
        {"unclosed IPv6", "http://[::1/x", false, "", "", ""},
    };
    for (const Case& c : cases) {
        MoUrlParts parts;
        EXPECT_EQ(moParseUrl(c.text, parts), c.valid) << c.what;
        // For a refused text only the result counts; what the parts then hold is not checked.
        if (!c.valid) continue;
        EXPECT_EQ(parts.scheme, c.scheme) << c.what;
        EXPECT_EQ(parts.host, c.host) << c.what;
        EXPECT_EQ(parts.path, c.path) << c.what;
        EXPECT_EQ(parts.port, c.port) << c.what;
    }
}

// Escapes are decoded here and not in the splitter, so "%20" becomes a space. A decoded zero byte
// is refused, since it would cut the path short wherever it is used as a C string.
TEST(MoFileUrlPath, DecodesLocalFilesOnly) {
    struct Case {
        const char* what;
        const char* url;
        bool local;
        const char* path;
    };
    const Case cases[] = {
        {"escaped space", "file:///home/a%20b/c.txt", true, "/home/a b/c.txt"},
        {"localhost", "file://localhost/tmp/x", true, "/tmp/x"},
        {"no authority", "file:/tmp/x", true, "/tmp/x"},
        {"other host", "file://server/share/x", false, ""},
        {"web address", "https://example.com/x", false, ""},
        {"escaped zero byte", "file:///tmp/a%00b", false, ""},
    };
    for (const Case& c : cases) {
        MoUrlParts parts;
        ASSERT_TRUE(moParseUrl(c.url, parts)) << c.what;
        std::string path;
        EXPECT_EQ(moFileUrlPath(parts, path), c.local) << c.what;
        if (c.local) {
            EXPECT_EQ(path, c.path) << c.what;
        }
    }
}
