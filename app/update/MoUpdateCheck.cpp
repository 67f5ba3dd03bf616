/*
 * Asks a server whether a newer program version exists and writes the answer into the caller's
 * record. An XML document from the resources supplies the addresses and message texts, so it must
 * be loaded before a check can succeed. A check fetches the version document, then the optional
 * feed, and compares four numbers in order. One mutex guards both the document pointer and the
 * replaceable checker; readers copy what they need under it and work after releasing it.
 */
#include "app/update/MoUpdateCheck.h"

#include "app/foundation/MoAppVersion.h"
#include "app/foundation/MoCommandHelpers.h"
#include "app/foundation/MoLog.h"
#include "app/foundation/MoModule.h"
#include "app/foundation/MoPreferences.h"
#include "app/foundation/MoShellUtil.h"
#include "app/http/TIdHTTP.h"
#include "app/progress/TLoadProgressDlg.h"
#include "app/serialization/MoPugiFile.h"
#include "app/serialization/MoPugiText.h"
#include "platform/os/MoUrl.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/SysUtils.h"

#include <pugixml.hpp>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <utility>

namespace {

// The update server knows this program by the texts of its first platform.
constexpr char16_t kQueryPlatform[] = u"mac";
constexpr char16_t kAddressPlatform[] = u".mac";
constexpr char kOsTagFormat[] = "macos_%d_%d_%d";
constexpr int kLoadTries = 10;

std::mutex gLock;
MoUpdateChecker gChecker;
// The update-source document. Each check takes its own reference, so Exit
// never frees it under a check still running.
std::shared_ptr<const pugi::xml_document> moupdate_xml_doc;

void logError(const UnicodeString& text) { writeLog(MoLogLevel::error, text, {gMoNoArgsId}); }

// The third number is the build, and the release number does not appear: version 6.3.2 with build
// 1234 reads 6.3.1234.
UnicodeString formatVersion(int major, int minor, int build) {
    return Format(u"%d.%d.%d", {major, minor, build});
}

struct Proxy {
    UnicodeString host;
    int port = 0;
};

// The first of http_proxy and https_proxy that names a host and a port.
Proxy systemProxy() {
    for (const char* name : {"http_proxy", "https_proxy"}) {
        const char* value = std::getenv(name);
        if (!value || !*value) continue;
        std::string text = value;
        if (text.find("://") == std::string::npos) text = "http://" + text;
        MoUrlParts parts;
        if (!moParseUrl(text, parts) || parts.host.empty() || parts.host.size() > 1003 || parts.port.empty())
            return Proxy();
        return Proxy{UnicodeString::FromUtf8(parts.host), MoStringToInt(UnicodeString::FromUtf8(parts.port))};
    }
    return Proxy();
}

// One GET into bytes; EIdNoReply passes through.
std::string fetch(const UnicodeString& address, const Proxy& proxy, int& socketError) {
    TIdHTTP http(nullptr);
    if (!proxy.host.IsEmpty()) {
        http.ProxyParams->ProxyServer = proxy.host;
        http.ProxyParams->ProxyPort = proxy.port;
    }
    TMemoryStream stream;
    http.Get(address, &stream);
    socketError = http.SocketErrorKind;
    return stream.Bytes();
}

// True for an element that is present but has no content, because pugixml's empty() tests for a
// null node.
bool hasChild(const pugi::xml_node& node, const char* name) { return !node.child(name).empty(); }

int childInt(const pugi::xml_node& node, const char* name) { return MoStringToInt(GetNodeValue(node.child(name))); }

// Every early return logs one line and leaves params.checked as it was, so a caller that reuses a
// record must clear it first.
void runCheck(MoUpdateCheckParams& params, const UnicodeString& bundleVersion) {
    int major = 0, minor = 0, release = 0;
    if (!MoGetBundleVersion(bundleVersion, major, minor, release)) {
        logError(u"[Fatal] Failed to get product version.");
        return;
    }
    const int build = MoBuildNumber();
    params.currentVersion = formatVersion(major, minor, build);
    const Proxy proxy = systemProxy();
    std::shared_ptr<const pugi::xml_document> document;
    {
        // The lock covers only the pointer copy; held over the requests, it would make loading or
        // dropping the document wait for the server.
        std::lock_guard<std::mutex> lock(gLock);
        document = moupdate_xml_doc;
    }
    try {
        const pugi::xml_node section = document ? document->child("QuendrithUpdate") : pugi::xml_node();
        if (!section || !hasChild(section, "VersionInfoURL")) {
            logError(u"MoUpdater Version Check Error.");
            return;
        }
        UnicodeString versionAddress = GetNodeValue(section.child("VersionInfoURL"));
        MoReplaceAll(versionAddress, u"{EDITION}", u"");
        MoReplaceAll(versionAddress, u"{PLATFORM}", kAddressPlatform);
        UnicodeString feedAddress = hasChild(section, "RSSURL") ? GetNodeValue(section.child("RSSURL")) : UnicodeString();
        // Tested after the placeholders are filled in, so it judges the text the request will use,
        // and before anything is sent.
        if (!MoIsOwnDomainUrl(versionAddress)) {
            logError(u"MoUpdaterHostCheck Error.");
            return;
        }
        // For 6.3.2 with build 1234 this gives 6_3_2_1234, and a beta build sends 6_3_2_1234_beta.
        UnicodeString versionText = bundleVersion + u"." + Format(u"%d", {build});
        MoReplaceAll(versionText, u".", u"_");
        if (MoIsBetaBuild()) versionText += u"_beta";
        const UnicodeString query = UnicodeString(u"?platform=") + kQueryPlatform + u"&os=" +
                                    UnicodeString::FromUtf8(MoGetOsVersionTag()) + u"&mo_version=" + versionText +
                                    u"&language=" + MoLanguageCode(MoCurrentLanguage());
        // The query brings its own question mark, so the addresses in the source document must not
        // already carry one.
        versionAddress += query;
        if (!feedAddress.IsEmpty()) feedAddress += query;
        // Copied before any request goes out, so the texts for a failed check are in the record
        // even when the server cannot be reached.
        for (const char* name : {"NoUpdateMessage", "CheckFailMessage", "NoUpdateDescription", "CheckFailDescription"})
            if (hasChild(section, name))
                params.messages[UnicodeString::FromUtf8(name)] = GetNodeValue(section.child(name));

        bool found = false;
        int remote[4] = {0, 0, 0, 0};
        UnicodeString remoteText, targetPlatform;
        {
            int socketError = 0;
            std::string bytes;
            try {
                bytes = fetch(versionAddress, proxy, socketError);
            } catch (const EIdNoReply&) {
                logError(u"Fatal error while TIdHTTP:: pHTTP Get");
                return;
            }
            if (socketError != 0) {
                logError(u"Fatal error while TIdHTTP:: pHTTP Get Error ");
                return;
            }
            pugi::xml_document reply;
            if (reply.load_buffer(bytes.data(), bytes.size(), pugi::parse_default, pugi::encoding_auto)) {
                const pugi::xml_node component = reply.document_element().child("Component");
                // Major, minor and build must all be present for the reply to count; a missing
                // release is read as 0. An unparsable reply leaves found false and is logged only
                // after the feed was tried.
                if (hasChild(component, "VersionMajor") && hasChild(component, "VersionMinor") &&
                    hasChild(component, "VersionBuild")) {
                    remote[0] = childInt(component, "VersionMajor");
                    remote[1] = childInt(component, "VersionMinor");
                    remote[2] = hasChild(component, "VersionRelease") ? childInt(component, "VersionRelease") : 0;
                    remote[3] = childInt(component, "VersionBuild");
                    found = true;
                }
                if (hasChild(component, "VersionString")) remoteText = GetNodeValue(component.child("VersionString"));
                if (hasChild(component, "TargetPlatform"))
                    targetPlatform = GetNodeValue(component.child("TargetPlatform"));
            }
        }
        // Kept in locals until the version result is known, so a check that fails on the version
        // document leaves the record's feed fields alone.
        std::string feedText;
        UnicodeString feedDate;
        if (!feedAddress.IsEmpty()) {
            int socketError = 0;
            // A server that does not reply costs only the feed, and the version result still goes
            // through. Other exceptions reach the outer handler and end the check.
            try {
                feedText = fetch(feedAddress, proxy, socketError);
                if (feedText.empty()) logError(u"Size of RSS XML is zero.");
                pugi::xml_document feed;
                if (feed.load_buffer(feedText.data(), feedText.size(), pugi::parse_default, pugi::encoding_auto)) {
                    const pugi::xml_node channel = feed.document_element().child("channel");
                    if (hasChild(channel, "lastBuildDate")) feedDate = GetNodeValue(channel.child("lastBuildDate"));
                }
            } catch (const EIdNoReply&) {
                logError(u"Fatal error while TIdHTTP::Get for RSS XML.");
            }
        }
        if (!found) {
            logError(u"Failed on loading XML from server.");
            return;
        }
        const int local[4] = {major, minor, release, build};
        params.updateAvailable = false;
        // The first number that differs decides. Remote 6.4.0 build 10 beats local 6.3.2 build 900
        // at the minor number, and the builds are not compared. Four equal numbers leave the
        // answer false.
        for (int i = 0; i < 4; ++i) {
            if (remote[i] == local[i]) continue;
            params.updateAvailable = remote[i] > local[i];
            break;
        }
        // Pos gives 0 when the text is absent, so a reply naming target platforms without this one
        // cancels the update. An empty target platform sets no condition.
        if (!targetPlatform.IsEmpty() && targetPlatform.Pos(kQueryPlatform) == 0) params.updateAvailable = false;
        params.latestVersion = !remoteText.IsEmpty() ? remoteText : formatVersion(remote[0], remote[1], remote[3]);
        params.feedText = std::move(feedText);
        params.feedDate = feedDate;
        // Set last, so a true value written here means the comparison above ran to its end.
        params.checked = true;
    } catch (...) {
        logError(u"Fatal error while loading QDUPDATE.XML.");
    }
}

void updateCheckJob(std::intptr_t argument) { checkForUpdate(*reinterpret_cast<MoUpdateCheckParams*>(argument)); }

}  // namespace

void MoUpdaterXMLFileInit() {
    const UnicodeString name = Format(u"qdupdate.%s.xml", {MoLanguageCode(MoCurrentLanguage())}).LowerCase();
    const UnicodeString path = MoGetBundleResourcePath(name);
    auto document = std::make_shared<pugi::xml_document>();
    // The tries follow each other without a pause. If all fail, the document is stored as it
    // stands, and a check then depends on its own test for the section.
    for (int attempt = 0; attempt < kLoadTries; ++attempt) {
        document->reset();
        const pugi::xml_parse_result result = MoLoadPugiFile(*document, path.ToUtf8().c_str());
        if (result) break;
        logError(u"MoUpdater Version Check XML(1) Error. Load Retry : " + path +
                 UnicodeString::FromUtf8(result.description()));
    }
    std::lock_guard<std::mutex> lock(gLock);
    moupdate_xml_doc = std::move(document);
}

void MoUpdaterXMLFileExit() {
    std::lock_guard<std::mutex> lock(gLock);
    moupdate_xml_doc.reset();
}

void checkForUpdate(MoUpdateCheckParams& params) {
    MoUpdateChecker checker;
    {
        std::lock_guard<std::mutex> lock(gLock);
        // Copied so that the call below runs without the lock: runCheck takes the same
        // non-recursive mutex and would deadlock.
        checker = gChecker;
    }
    if (checker)
        checker(params);
    else
        runCheck(params, getBundleVersion());
}

// Goes straight to the query, even while a replacement checker is set.
void checkForUpdateOfVersion(MoUpdateCheckParams& params, const UnicodeString& bundleVersion) {
    runCheck(params, bundleVersion);
}

// The record travels as an integer address and must stay alive until the job ends. Both ways go
// through checkForUpdate, so a replacement checker is used here too.
void checkForUpdateWithProgress(MoUpdateCheckParams& params) {
    // Without a GUI shell there is no dialog to run the job under.
    if (!TLoadProgressDlg::Execute(updateCheckJob, reinterpret_cast<std::intptr_t>(&params), true, UnicodeString(),
                                   true))
        checkForUpdate(params);
}

const char* MoGetOsVersionTag() {
    // The next call on the same thread overwrites this buffer, so a caller that keeps the text
    // must copy it. Versions 14, 2 and 1 give macos_14_2_1.
    thread_local char buffer[64];
    std::int32_t major = 0, minor = 0, patch = 0;
    MoGetOSXVersionInfo(nullptr, &major, &minor, &patch);
    std::snprintf(buffer, sizeof buffer, kOsTagFormat, major, minor, patch);
    return buffer;
}

MoUpdateChecker MoSetUpdateChecker(MoUpdateChecker checker) {
    std::lock_guard<std::mutex> lock(gLock);
    return std::exchange(gChecker, std::move(checker));
}

