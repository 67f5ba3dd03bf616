#include "app/foundation/MoShellUtil.h"

#include "platform/os/MoLaunch.h"

#include <cstdlib>
#include <filesystem>
#include <string>

int MoMessageDlg(const UnicodeString& text, MoMsgDlgType type, MoMsgDlgBtn buttons, int /*helpContext*/,
                 MoMsgDlgBtn defaultButton) {
    MoMessageRequest request;
    request.route = MoMessageRoute::SystemDialog;
    request.type = type;
    request.text = text;
    request.buttons = buttons & kMoStandardButtons;
    request.defaultButton = defaultButton;
    return MoPresentMessage(std::move(request), nullptr);
}

void MoReplaceAll(UnicodeString& text, const UnicodeString& from, const UnicodeString& to) {
    if (from.IsEmpty()) return;
    std::u16string& s = text.str();
    std::size_t at = 0;
    while ((at = s.find(from.str(), at)) != std::u16string::npos) {
        s.replace(at, from.str().size(), to.str());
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
        folder = exe.parent_path() / "Res";
    }
    return UnicodeString((folder / name.ToUtf8()).string());
}

void MoOpenURL(const UnicodeString& path, bool /*flag*/) {
    // The desktop opener takes the path as it is; it makes the file URL.
    if (!path.IsEmpty()) moOpenWithDefaultHandler(path.ToUtf8());
}

UnicodeString MoGetPreferredLanguage() {
    auto first = [](const char* name) -> std::string {
        const char* v = std::getenv(name);
        if (!v || !*v) return {};
        std::string s(v);
        return s.substr(0, s.find(':'));
    };
    std::string code = first("LANGUAGE");
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (!code.empty()) break;
        code = first(name);
    }
    code = code.substr(0, code.find_first_of(".@"));
    if (code.empty() || code == "C" || code == "POSIX") return u"en";
    for (char& c : code)
        if (c == '_') c = '-';
    return UnicodeString(code);
}
