// Opened projects in the desktop's recently-used list (the freedesktop.org
// bookmark file $XDG_DATA_HOME/recently-used.xbel), which file choosers and
// launchers show. The list belongs to every program of the user: entries of
// others are kept as they are, and a list that does not read as one is left
// alone rather than replaced.
#include "app/serialization/MoPugiFile.h"
#include "app/shell/GxImpl.h"
#include "platform/rtl/MoAtomicFile.h"

#include <pugixml.hpp>

#include <QDateTime>
#include <QUrl>

#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

const char* const kApplication = "Motiloom";

fs::path recentlyUsedPath() {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome && *dataHome && fs::path(dataHome).is_absolute()) return fs::path(dataHome) / "recently-used.xbel";
    const char* home = std::getenv("HOME");
    return fs::path(home ? home : "") / ".local" / "share" / "recently-used.xbel";
}

void setAttribute(pugi::xml_node node, const char* name, const char* value) {
    pugi::xml_attribute attribute = node.attribute(name);
    if (!attribute) attribute = node.append_attribute(name);
    attribute = value;
}

std::string mimeTypeOf(const fs::path& path) {
    return path.extension() == ".mopj" ? "application/x-motiloom-project" : "application/octet-stream";
}

// The list is the program's own file of the user's: never half written,
// and never written where something that is no regular file stands.
bool writeList(const pugi::xml_document& document, const fs::path& target) {
    std::error_code ec;
    fs::create_directories(target.parent_path(), ec);
    const bool existed = fs::exists(target, ec);
    MoAtomicFile file;
    if (!file.open(target.string(), MoWriteTarget::ownFile)) return false;
    // The list keeps its permissions; a new one is the user's alone.
    if (!existed) file.setMode(0600);
    return MoSavePugiFile(document, file, "  ", pugi::format_default, pugi::encoding_utf8);
}

// Adds or refreshes the document's entry; false when the list cannot be
// read (it is then not written).
bool addToRecentlyUsed(const fs::path& document) {
    const fs::path target = recentlyUsedPath();
    pugi::xml_document list;
    std::error_code ec;
    if (fs::exists(target, ec)) {
        if (!MoLoadPugiFile(list, target.c_str()) || std::string(list.document_element().name()) != "xbel")
            return false;
    } else {
        pugi::xml_node declaration = list.append_child(pugi::node_declaration);
        declaration.append_attribute("version") = "1.0";
        declaration.append_attribute("encoding") = "UTF-8";
        pugi::xml_node root = list.append_child("xbel");
        root.append_attribute("version") = "1.0";
        root.append_attribute("xmlns:bookmark") = "http://www.freedesktop.org/standards/desktop-bookmarks";
        root.append_attribute("xmlns:mime") = "http://www.freedesktop.org/standards/shared-mime-info";
    }
    const std::string href = QUrl::fromLocalFile(QString::fromStdString(document.string())).toEncoded().toStdString();
    const std::string now = QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs).toStdString();
    pugi::xml_node root = list.document_element();
    pugi::xml_node bookmark = root.find_child_by_attribute("bookmark", "href", href.c_str());
    if (!bookmark) {
        bookmark = root.append_child("bookmark");
        bookmark.append_attribute("href") = href.c_str();
        bookmark.append_attribute("added") = now.c_str();
    }
    setAttribute(bookmark, "modified", now.c_str());
    setAttribute(bookmark, "visited", now.c_str());
    pugi::xml_node info = bookmark.child("info");
    if (!info) info = bookmark.append_child("info");
    pugi::xml_node metadata = info.find_child_by_attribute("metadata", "owner", "http://freedesktop.org");
    if (!metadata) {
        metadata = info.append_child("metadata");
        metadata.append_attribute("owner") = "http://freedesktop.org";
    }
    if (!metadata.child("mime:mime-type"))
        metadata.append_child("mime:mime-type").append_attribute("type") = mimeTypeOf(document).c_str();
    pugi::xml_node applications = metadata.child("bookmark:applications");
    if (!applications) applications = metadata.append_child("bookmark:applications");
    pugi::xml_node application = applications.find_child_by_attribute("bookmark:application", "name", kApplication);
    if (!application) {
        application = applications.append_child("bookmark:application");
        application.append_attribute("name") = kApplication;
        application.append_attribute("exec") = "'motiloom %u'";
    }
    setAttribute(application, "modified", now.c_str());
    setAttribute(application, "count", std::to_string(application.attribute("count").as_int() + 1).c_str());
    return writeList(list, target);
}

}  // namespace

void GxGuiShell::AddRecentDocument(const UnicodeString& path) {
    std::error_code ec;
    const fs::path document = fs::absolute(path.ToUtf8(), ec);
    if (!path.IsEmpty() && !ec) addToRecentlyUsed(document.lexically_normal());
    GxImpl::instance().InstallSpotlight();
}
