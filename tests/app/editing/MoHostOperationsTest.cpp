// Each host header's list of operations names exactly the virtual
// operations its interface declares (with those of the interface it
// extends), so that what the running program reports as implemented cannot
// drift from the interfaces.
#include "app/editing/hosts/MoAttributePanelHost.h"
#include "app/editing/hosts/MoCellListHost.h"
#include "app/editing/hosts/MoCurveEditorHost.h"
#include "app/editing/hosts/MoDialogHost.h"
#include "app/editing/hosts/MoLayoutHost.h"
#include "app/editing/hosts/MoMainWindowHost.h"
#include "app/editing/hosts/MoMeshEditorHost.h"
#include "app/editing/hosts/MoParticleEditorHost.h"
#include "app/editing/hosts/MoPreviewHost.h"
#include "app/editing/hosts/MoPreviewPlayerHost.h"
#include "app/editing/hosts/MoSourceListHost.h"
#include "app/editing/hosts/MoSourceObjectHost.h"
#include "app/editing/hosts/MoTimelineHost.h"
#include "app/editing/hosts/MoToolDialogHost.h"
#include "app/editing/hosts/MoToolWindowHost.h"
#include "app/editing/hosts/MoUsageStatsHost.h"
#include "app/editing/hosts/MoWeightPaintHost.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Reads the header from the source tree at run time. A file that cannot be opened gives an empty
// string, not an error; the caller then finds no class in it.
std::string headerText(const std::string& host) {
    std::ifstream in(std::string(MO_SOURCE_DIR) + "/app/editing/hosts/" + host + ".h");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The virtual operations the class declares, in order, after those of the
// host interface it extends.
std::vector<std::string> declaredOperations(const std::string& host) {
    // Held in a named string because the match results below keep iterators into it.
    const std::string text = headerText(host);
    std::smatch head;
    // Needs the opening brace, so a forward declaration does not match. The optional group
    // captures one public base. With no match the result is an empty list, which the test reports
    // as a failure.
    if (!std::regex_search(text, head, std::regex("class " + host + R"(\s*(?::\s*public\s+(\w+))?\s*\{)")))
        return {};
    std::vector<std::string> names;
    // The base is looked up the same way in the header named after it, and its operations come
    // first, the order the lists must follow too.
    if (head[1].matched) names = declaredOperations(head[1].str());
    // Starts behind the opening brace and runs to the end of the file, so virtual functions of a
    // class further down would be counted as well.
    const std::string body = text.substr(head.position(0) + head.length(0));
    // Captures the word before the first parenthesis: "virtual void showAbout()" gives showAbout.
    // Excluding ~ leaves out a virtual destructor, and excluding ; and { keeps a match inside one
    // declaration.
    const std::regex declaration(R"(virtual\s+[^;{~]*?\b(\w+)\s*\()");
    // The iterator refers to both body and declaration, so both must outlive the loop.
    for (auto it = std::sregex_iterator(body.begin(), body.end(), declaration); it != std::sregex_iterator(); ++it)
        names.push_back((*it)[1].str());
    return names;
}

// Copies the names into std::string so that the comparison goes by text and not by pointer.
template <typename Host>
std::vector<std::string> listedOperations() {
    std::vector<std::string> names;
    for (const char* name : MoHostOperations<Host>::names()) names.emplace_back(name);
    return names;
}

// A window that overrides two operations of the dialogs.
class TwoDialogs : public MoDialogHost {
public:
    void showAbout() override {}
    bool selectTags(MoTagSelectorParams&) override { return true; }
    // An overload that is no operation does not hide the override.
    bool selectTags(int) { return false; }
};

}  // namespace

TEST(MoHostOperations, ListsEqualTheDeclarations) {
    const struct {
        // A host is checked only if it has a row here, so a new interface needs a row as well as
        // its include.
        const char* host;
        std::vector<std::string> listed;
    } cases[] = {
        {"MoAttributePanelHost", listedOperations<MoAttributePanelHost>()},
        {"MoCellListHost", listedOperations<MoCellListHost>()},
        {"MoCurveEditorHost", listedOperations<MoCurveEditorHost>()},
        {"MoDialogHost", listedOperations<MoDialogHost>()},
        {"MoLayoutHost", listedOperations<MoLayoutHost>()},
        {"MoMainWindowHost", listedOperations<MoMainWindowHost>()},
        {"MoMeshEditorHost", listedOperations<MoMeshEditorHost>()},
        {"MoParticleEditorHost", listedOperations<MoParticleEditorHost>()},
        {"MoPreviewHost", listedOperations<MoPreviewHost>()},
        {"MoPreviewPlayerHost", listedOperations<MoPreviewPlayerHost>()},
        {"MoSourceListHost", listedOperations<MoSourceListHost>()},
        {"MoSourceObjectHost", listedOperations<MoSourceObjectHost>()},
        {"MoTimelineHost", listedOperations<MoTimelineHost>()},
        {"MoToolDialogHost", listedOperations<MoToolDialogHost>()},
        {"MoToolWindowHost", listedOperations<MoToolWindowHost>()},
        {"MoUsageStatsHost", listedOperations<MoUsageStatsHost>()},
        {"MoWeightPaintHost", listedOperations<MoWeightPaintHost>()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.host);
        const std::vector<std::string> declared = declaredOperations(c.host);
        // Without this, an unreadable header and an empty list would compare equal and pass.
        EXPECT_FALSE(declared.empty());
        // Vector equality also checks order and repeats, so an operation listed in the wrong place
        // fails.
        EXPECT_EQ(c.listed, declared);
    }
}

// The flags run parallel to the names, so the sizes are asserted before one index is used for
// both.
TEST(MoHostOperations, OverridesAreTold) {
    const std::vector<const char*> names = MoHostOperations<MoDialogHost>::names();
    const std::vector<bool> overridden = MoHostOperations<MoDialogHost>::overriddenBy<TwoDialogs>();
    ASSERT_EQ(names.size(), overridden.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string name = names[i];
        EXPECT_EQ(overridden[i], name == "showAbout" || name == "selectTags") << name;
    }
    // The interface compared with itself overrides nothing, so no flag may be set.
    for (bool flag : MoHostOperations<MoDialogHost>::overriddenBy<MoDialogHost>()) EXPECT_FALSE(flag);
}
