#include "app/serialization/MoXmlPugiDom.h"
#include "app/serialization/MoXmlTreeNodes.h"

#include "MoSerializationTestUtil.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// What the steps give for every node and attribute of the tree, in one
// line each (texts by content, nodes by their pointers).
std::string stepsOf(pugi::xml_node_struct* node) {
    std::string out = std::to_string(int(MoXmlKind(node))) + " <" + MoXmlName(node) + "> [" + MoXmlValue(node) +
                      "] {" + MoXmlChildValue(node) + "} first " +
                      std::to_string(reinterpret_cast<std::uintptr_t>(MoXmlFirstChild(node))) + " next " +
                      std::to_string(reinterpret_cast<std::uintptr_t>(MoXmlNextSibling(node)));
    for (pugi::xml_attribute_struct* a = MoXmlFirstAttribute(node); a; a = MoXmlNextAttribute(a))
        out += std::string(" @") + MoXmlAttributeName(a) + "=" + MoXmlAttributeValue(a);
    out += "\n";
    for (pugi::xml_node_struct* child = MoXmlFirstChild(node); child; child = MoXmlNextSibling(child))
        out += stepsOf(child);
    return out;
}

std::string stepsOf(pugi::xml_node_struct* node, bool direct) {
    const bool before = MoXmlReadTreeDirectly(direct);
    std::string out = stepsOf(node);
    MoXmlReadTreeDirectly(before);
    return out;
}

} // namespace

// The library linked is the one whose layout the steps know: without it
// every read takes the slower accessors.
TEST(MoXmlTreeNodes, TheLayoutOfTheLinkedLibraryIsKnown) {
    EXPECT_TRUE(MoXmlTreeLayoutKnown());
    const bool before = MoXmlReadTreeDirectly(true);
    EXPECT_TRUE(MoXmlReadTreeDirectly(before));
}

// Over every document of the test data and odd ones, parsed as the program
// parses them, the direct steps give what the accessors give.
TEST(MoXmlTreeNodes, StepsGiveWhatTheAccessorsGive) {
    MoTestFolder folder;
    std::vector<std::string> paths;
    const std::vector<std::string> odd = {
        "<R/>",
        "<R a=\"\" b=\"&lt;&amp;\" a=\"dup\"><x/>text<![CDATA[c]]><!--n--><?p d?><y>  </y><z> </z></R>",
        "<R>one<e>two</e>three<e/></R>",
        "<R><\xC3\xA9t\xC3\xA9 \xC3\xA9=\"1\">\xE6\xAD\xA9</\xC3\xA9t\xC3\xA9><k></k><k>\n</k></R>",
        "<?xml version=\"1.0\"?><!DOCTYPE R><R><v>1</v></R><!--after-->",
        "<R><unclosed>",
    };
    for (std::size_t i = 0; i < odd.size(); ++i) {
        const std::string name = "odd" + std::to_string(i) + ".xml";
        moWriteFile(folder.file(name), odd[i]);
        paths.push_back(folder.file(name));
    }
    const char* root = std::getenv("MOTILOOM_TEST_DATA");
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root ? root : "tests/data")) {
        const std::string extension = entry.path().extension().string();
        if (entry.is_regular_file() && extension.size() > 1 && extension != ".png" && extension != ".gif")
            paths.push_back(entry.path().string());
    }
    int documents = 0;
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        MoXmlDocumentParseResult result;
        MoXmlRef<MoXmlDocumentIntf> document = loadXmlDocument(UnicodeString(path), &result);
        if (!document) continue;
        pugi::xml_node_struct* tree = MoXmlRaw(static_cast<MoXmlDocument*>(document.get())->pugiDocument());
        const std::string direct = stepsOf(tree, true);
        EXPECT_EQ(direct, stepsOf(tree, false));
        if (result.success) ++documents;
    }
    EXPECT_GT(documents, 10);
}
