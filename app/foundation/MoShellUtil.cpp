/*
 * Wraps desktop and process services: message boxes, resource paths, version parsing, opening of
 * addresses and the choice of language. The functions work from their arguments, the environment
 * or the display services and do not depend on an order of calls. Only MoReportFailedOpen
 * remembers something between calls, the targets it has already reported.
 */
#include "app/foundation/MoShellUtil.h"

#include "app/foundation/MoAppVersion.h"
#include "app/foundation/MoMessage.h"
#include "platform/os/MoDisplayServices.h"
#include "platform/os/MoLaunch.h"
#include "platform/os/MoUrl.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

int MoMessageDlg(const UnicodeString& text, MoMsgDlgType type, MoMsgDlgBtn buttons, int /*helpContext*/,
                 MoMsgDlgBtn defaultButton) {
    moDisplayServices().activateMainWindowWhenNoneIsActive();
    MoMessageRequest request;
    request.route = MoMessageRoute::SystemDialog;
    request.type = type;
    request.text = text;
    // Drops button flags outside the standard set; the default button is passed on as given.
    request.buttons = buttons & kMoStandardButtons;
    request.defaultButton = defaultButton;
    return MoPresentMessage(std::move(request), nullptr);
}

void MoReplaceAll(UnicodeString& text, const UnicodeString& from, const UnicodeString& to) {
    // An empty search text matches at every position, so the loop below would never end.
    if (from.IsEmpty()) return;
    std::u16string& s = text.str();
    std::size_t at = 0;
    while ((at = s.find(from.str(), at)) != std::u16string::npos) {
        s.replace(at, from.str().size(), to.str());
        // Steps over the inserted text. Replacing "a" by "aa" would otherwise find its own output
        // again and again.
        at += to.str().size();
    }
}

UnicodeString MoGetBundleResourcePath(const UnicodeString& name) {
    namespace fs = std::filesystem;
    fs::path folder;
    if (const char* res = std::getenv("MOTILOOM_RES"); res && *res) {
        folder = res;
    } else {
        std::error_code ec;
        fs::path exe = fs::read_symlink("/proc/self/exe", ec);
        // When the link cannot be read, exe is empty and the folder becomes the relative path
        // "Res".
        folder = exe.parent_path() / "Res";
    }
    const fs::path path = folder / name.ToUtf8();
    std::error_code ec;
    // An empty name would resolve to the resource folder itself, which may well exist, so it is
    // refused separately.
    if (name.IsEmpty() || !fs::exists(path, ec)) return UnicodeString();
    return UnicodeString(path.string());
}

bool MoGetBundleVersion(int& major, int& minor, int& release) {
    return MoGetBundleVersion(getBundleVersion(), major, minor, release);
}

bool MoGetBundleVersion(const UnicodeString& versionText, int& major, int& minor, int& release) {
    // Text after the third number is ignored: "1.2.3b" gives 1, 2 and 3. On "1.2" the result is
    // false, but major and minor have already been written.
    return std::sscanf(versionText.ToUtf8().c_str(), "%d.%d.%d", &major, &minor, &release) == 3;
}

void MoOpenURL(const UnicodeString& url, bool open) {
    const std::string text = url.ToUtf8();
    std::string path;
    MoUrlParts parts;
    if (!text.empty() && text[0] == '/') {
        if (text.find('\0') != std::string::npos) return;
        path = text;
    } else if (!moParseUrl(text, parts)) {
        return;
    } else if (!moFileUrlPath(parts, path)) {
        // A web address (or another scheme's) has no folder to reveal.
        if (open) moOpenWithDefaultHandler(text);
        return;
    }
    if (open) {
        moOpenWithDefaultHandler(path);
        return;
    }
    // A folder shows itself (a render shows the folder it wrote); any other
    // item the folder that holds it, so that a launcher or script is never run.
    const std::filesystem::path item = std::filesystem::path(path).lexically_normal();
    std::error_code error;
    const bool isFolder = !item.has_filename() || std::filesystem::is_directory(item, error);
    // "/a/b/" has no file name, and its parent path is "/a/b", the folder itself. An existing
    // folder "/a/b" is taken as it is, and a file "/a/b/c.txt" gives "/a/b".
    const std::filesystem::path folder = isFolder && item.has_filename() ? item : item.parent_path();
    if (!folder.empty()) moOpenWithDefaultHandler(folder.string());
}

void MoReportFailedOpen(const UnicodeString& target) {
    static std::set<UnicodeString> reported;
    // The insertion doubles as the test: second is false for a target that is already in the set.
    if (target.IsEmpty() || !reported.insert(target).second) return;
    MoShowMessageDirect_(u"Message_ErrorOpenFailed", MoMsgDlgType::Error, MoMsgDlgBtn::OK, MoMsgDlgBtn::OK, {target});
}

bool MoAppHasWindow() { return moDisplayServices().isModalWindowShown(); }

bool MoIsOwnDomainUrl(const UnicodeString& url) {
    MoUrlParts parts;
    if (!moParseUrl(url.ToUtf8(), parts) || parts.host.empty()) return false;
    static const std::string suffix = std::string(".") + MO_OWN_DOMAIN;
    // The length is compared first because the subtraction would wrap around for a host shorter
    // than the suffix.
    return parts.host.size() >= suffix.size() &&
           parts.host.compare(parts.host.size() - suffix.size(), suffix.size(), suffix) == 0;
}

UnicodeString MoGetPreferredLanguage() {
    auto first = [](const char* name) -> std::string {
        const char* v = std::getenv(name);
        if (!v || !*v) return {};
        std::string s(v);
        // Keeps the first entry of a colon-separated list: "de:en" gives "de". Without a colon the
        // whole value stays.
        return s.substr(0, s.find(':'));
    };
    std::string code = first("LANGUAGE");
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (!code.empty()) break;
        code = first(name);
    }
    // Cuts the encoding and modifier: "ja_JP.UTF-8" becomes "ja_JP" and later "ja-JP". "C.UTF-8"
    // becomes "C" and so counts as unset.
    code = code.substr(0, code.find_first_of(".@"));
    if (code.empty() || code == "C" || code == "POSIX") return u"en";
    for (char& c : code)
        if (c == '_') c = '-';
    return UnicodeString(code);
}
