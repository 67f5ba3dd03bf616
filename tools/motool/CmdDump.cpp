// motool dump IN: prints a document in a stable text form, chosen by the
// file's extension, so that two files can be compared by their content.
#include "tools/motool/MoToolDump.h"

#include "tools/motool/MoTool.h"

#include <pugixml.hpp>

#include <cstdio>
#include <map>

namespace {

// Prints a node's attributes, then its child elements by recursion, in document order. Text is
// printed only for an element without child elements: <a x="1"><b>t</b><b/></a> gives "/a@x = 1",
// "/a/b[0] = t" and "/a/b[1] = ".
void dumpNode(const pugi::xml_node& node, const std::string& path, bool root) {
    for (const pugi::xml_attribute& a : node.attributes()) {
        // Which program wrote the file says nothing about its content.
        if (root && (std::string(a.name()) == "editorVersion" || std::string(a.name()) == "edition")) continue;
        std::printf("%s@%s = %s\n", path.c_str(), a.name(), a.value());
    }
    // Counted per name, so an added element of another name does not renumber its siblings.
    std::map<std::string, int> seen;
    bool hasElements = false;
    for (const pugi::xml_node& child : node.children()) {
        if (child.type() != pugi::node_element) continue;
        hasElements = true;
        const int n = seen[child.name()]++;
        dumpNode(child, path + "/" + child.name() + "[" + std::to_string(n) + "]", false);
    }
    if (!hasElements) std::printf("%s = %s\n", path.c_str(), node.text().get());
}

// A function-local static is built on first use. The dumpers register from static objects in
// several source files, whose order of initialisation is not fixed.
std::map<std::string, MoToolDumpFn>& dumpers() {
    static std::map<std::string, MoToolDumpFn> registry;
    return registry;
}

int run(const MoToolArgs& args) {
    if (args.size() != 1) {
        std::fprintf(stderr, "usage: motool dump IN\n");
        return 2;
    }
    const std::string& path = args[0];
    const auto dot = path.find_last_of('.');
    const auto slash = path.find_last_of('/');
    // A dot before the last slash belongs to a folder: "a.b/file" has no extension, "a.b/x.moce"
    // has "moce". Case counts in the lookup.
    const std::string extension =
        dot == std::string::npos || (slash != std::string::npos && dot < slash) ? std::string() : path.substr(dot + 1);
    const auto it = dumpers().find(extension);
    if (it == dumpers().end()) {
        std::fprintf(stderr, "motool dump: no dumper for files of the extension '%s'; known:", extension.c_str());
        for (const auto& [known, dump] : dumpers()) std::fprintf(stderr, " %s", known.c_str());
        std::fprintf(stderr, "\n");
        return 2;
    }
    return it->second(path);
}

const MoToolCommand reg("dump", "IN", "print a document (kind by extension) in a stable text form", &run);

} // namespace

// A later registration for the same extension replaces the earlier one.
MoToolDumper::MoToolDumper(const char* extension, MoToolDumpFn dump) { dumpers()[extension] = dump; }

// Returns false, with nothing printed, for empty or unparsable text; the dumpers pass an empty
// string when serialising failed.
bool MoToolDumpXml(const std::string& text) {
    pugi::xml_document document;
    if (text.empty() || !document.load_buffer(text.data(), text.size())) return false;
    const pugi::xml_node root = document.document_element();
    dumpNode(root, std::string("/") + root.name(), true);
    return true;
}
