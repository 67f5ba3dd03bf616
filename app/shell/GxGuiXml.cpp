// The GUI XML document: the top-level reader, the value rules every reader
// shares and the colour tables.
#include "app/shell/GxGuiXml.h"

#include "app/shell/GxImpl.h"

#include <pugixml.hpp>

#include <cerrno>
#include <cstdlib>
#include <limits>

UnicodeString gxText(const char* utf8) { return utf8 ? UnicodeString(std::string(utf8)) : UnicodeString(); }

UnicodeString gxAttribute(const pugi::xml_node& element, const char* name) {
    return gxText(element.attribute(name).value());
}

// A leading minus wraps in 64 bits, so "-1" lands far above the 32-bit range and yields
// 0xFFFFFFFF, just as "0x1FFFFFFFF" does.
std::uint32_t gxNumber(const char* utf8) {
    if (!utf8) return 0;
    // strtoull does not reset errno on success, so an ERANGE left by an earlier call would turn a
    // good value into the maximum.
    errno = 0;
    const unsigned long long value = std::strtoull(utf8, nullptr, 0);
    if (errno == ERANGE || value > std::numeric_limits<std::uint32_t>::max())
        return std::numeric_limits<std::uint32_t>::max();
    return std::uint32_t(value);
}

bool gxFlag(const char* utf8) {
    const char c = utf8 ? utf8[0] : 0;
    return c == '1' || c == 't' || c == 'T' || c == 'y' || c == 'Y';
}

// Tells an absent attribute from an empty one: absent returns false and leaves value untouched,
// empty returns true with empty text.
bool GxImpl::GetAttribute(const pugi::xml_node& element, const UnicodeString& name, UnicodeString& value) {
    const pugi::xml_attribute attribute = element.attribute(name.ToUtf8().c_str());
    if (!attribute) return false;
    value = gxText(attribute.value());
    return true;
}

bool GxImpl::isSeparatorText(const UnicodeString& text) { return text == u"-" || text == u"--"; }

void GxImpl::LoadGuiXml(const pugi::xml_document& document) {
    // Comes before the loop so that the strips can decode while the menus are being built.
    BeginLoadingToolBarBitmaps(document.document_element());
    for (const pugi::xml_node& element : document.document_element().children()) {
        if (element.type() != pugi::node_element) continue;
        const std::string name = element.name();
        if (name == "Menu") LoadMenu(element);
        else if (name == "ColorTable") LoadColorTable(element);
        else if (name == "ToolBar") LoadToolBar(element);
        else if (name == "Cursor") LoadCursors(element);
    }
    // Drops the pending strips when the document held no tool bar to take them.
    pendingToolBarBitmaps = {};
}

bool GxImpl::LoadColorTable(const pugi::xml_node& element) {
    for (const pugi::xml_node& item : element.children("Item")) {
        const UnicodeString name = gxAttribute(item, "Name");
        if (name.IsEmpty()) continue;
        const char* value = item.attribute("Value").value();
        // pugixml gives "" rather than null for an absent attribute. Skipping it keeps a colour
        // set earlier, which gxNumber would overwrite with 0.
        if (!*value) continue;
        colors[name] = gxNumber(value);
    }
    return true;
}
