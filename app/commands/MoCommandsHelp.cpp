// Help, web page, update, application-window and tool-window toggle
// commands. None of them needs an open project.

#include "app/commands/MoCommandContext.h"
#include "app/editing/MoControllerHosts.h"
#include "app/editing/hosts/MoMainWindowHost.h"
#include "app/editing/hosts/MoToolDialogHost.h"
#include "app/foundation/MoFile.h"
#include "app/foundation/MoHelp.h"
#include "app/foundation/MoLog.h"
#include "app/foundation/MoShellHost.h"
#include "app/foundation/MoShellUtil.h"
#include "app/foundation/MoStringTable.h"

namespace {

// Opens help and web pages, drives the application's windows and shows or hides tool windows. Most
// handlers are templates filled in with a text key, a host method or a window id, so one short
// body serves many table rows. They keep no state of their own: hosts and texts are looked up when
// a command runs, and a missing host turns the command into a no-op. MoAddHelpCommands ties these
// handlers to their numbers and names.
void help(MoCommandContext&) { showHelpPage(u"HelpMainIndex"); }

// Addresses are not built into the program: each is a text-table entry. A
// missing entry opens nothing (the text of a missing entry is no address).
template <const char16_t* key>
void openPage(MoCommandContext&) {
    // The manager pointer is tested before it is used, so a run without a text manager counts as a
    // missing entry.
    const bool known = gTextResourceManager && gTextResourceManager->existsText(UnicodeString(key));
    // The lookup, the conversion to UTF-8 and the call stay in one expression on purpose:
    // temporaries made on the way live until the call has returned. Keeping the c_str() pointer in
    // a variable first could leave it pointing at freed text.
    openUrl(known ? formatStringTableText(key).ToUtf8().c_str() : "");
}
// These are text-table keys, not addresses. They are named arrays at namespace scope because a
// string literal cannot itself be a template argument of openPage. Row 217, for example, uses
// openPage<kFaq>, which looks up "UrlFaqPage".
constexpr char16_t kVer6Introduction[] = u"UrlVer6IntroductionPage";
constexpr char16_t kShortcutList[] = u"UrlShortcutListPage";
constexpr char16_t kFaq[] = u"UrlFaqPage";
constexpr char16_t kUserGuide[] = u"UrlUserGuidePage";
constexpr char16_t kMovie[] = u"UrlMoviePage";
constexpr char16_t kDownload[] = u"UrlDownloadPage";
constexpr char16_t kCommunity[] = u"UrlCommunityPage";
constexpr char16_t kHome[] = u"UrlHomePage";
constexpr char16_t kSupport[] = u"UrlSupportPage";
constexpr char16_t kLabsInfo[] = u"UrlLabsInfoPage";

// Opens one of the windows run by the tool dialog host; the update and usage-statistics rows use
// it.
template <void (MoToolDialogHost::*window)()>
void toolWindow(MoCommandContext&) {
    if (MoToolDialogHost* host = MoGetControllerHosts().toolDialogs) (host->*window)();
}

// The folder of the log file opens; the file itself is never run.
void openLogfileFolder(MoCommandContext&) { MoOpenURL(MoLogGetFullPath(), false); }

// The shell host comes from its own accessor and not from the controller hosts, and the rows that
// use this helper list no host operation.
template <void (MoShellHost::*action)()>
void applicationAction(MoCommandContext&) {
    if (MoShellHost* shell = MoGetShellHost()) (shell->*action)();
}

// The new state is the opposite of what the main window reports at that moment. No copy of it is
// kept here, so a window closed in some other way cannot get out of step: if it is reported
// hidden, the next command asks for it to be shown.
template <MoWindowId window>
void toggleToolWindow(MoCommandContext&) {
    if (MoMainWindowHost* mainWindow = MoGetControllerHosts().mainWindow)
        mainWindow->showToolWindow(window, !mainWindow->isToolWindowVisible(window));
}

}  // namespace

// Adds the help and window rows, numbered 214 to 234, 250 and 279 to 282. They give no context
// rule, so they take the default of the row type.
void MoAddHelpCommands(MoCommandTable& table) {
    using T = MoToolDialogHost;
    using S = MoShellHost;
    // The four toggle rows share this list. It names two operations because a toggle first reads
    // the visibility and then sets it.
    const std::vector<MoHostOperationRef> toolWindows = {MO_HOST_OPERATION(mainWindow, isToolWindowVisible),
                                                         MO_HOST_OPERATION(mainWindow, showToolWindow)};
    // Row 222 keeps its number and name but is bound to MoCommandDoesNothing, so it has no text
    // key among the constants above.
    table.insert(table.end(), {
        {214, {u"Help"}, help},
        {215, {u"OpenVer6IntroductionPage"}, openPage<kVer6Introduction>},
        {216, {u"OpenShortcutListPage"}, openPage<kShortcutList>},
        {217, {u"OpenFaqPage"}, openPage<kFaq>},
        {218, {u"OpenUserGuidePage"}, openPage<kUserGuide>},
        {219, {u"OpenMoviePage"}, openPage<kMovie>},
        {220, {u"OpenDownloadPage"}, openPage<kDownload>},
        {221, {u"OpenUserCommunityPage"}, openPage<kCommunity>},
        {222, {u"OpenFacebookGroupPage"}, MoCommandDoesNothing},
        {223, {u"OpenMotiloomHomePage"}, openPage<kHome>},
        {224, {u"OpenUserSupportHomePage"}, openPage<kSupport>},
        {225, {u"QuendrithUpdate"}, toolWindow<&T::updateWindow>, {MO_HOST_OPERATION(toolDialogs, updateWindow)}},
        {226, {u"QuendrithUpdateSettings"}, toolWindow<&T::updateSettings>,
         {MO_HOST_OPERATION(toolDialogs, updateSettings)}},
        {227, {u"OpenLogfileFolder"}, openLogfileFolder},
        {228, {u"AboutSendUsageStatistics"}, toolWindow<&T::sendLogSettings>,
         {MO_HOST_OPERATION(toolDialogs, sendLogSettings)}},
        {229, {u"HideOthers"}, applicationAction<&S::HideOtherApplications>},
        {230, {u"HideMotiloom"}, applicationAction<&S::HideApplication>},
        {231, {u"ShowAll"}, applicationAction<&S::UnhideAllApplications>},
        {232, {u"MinimizeWindow"}, applicationAction<&S::MiniaturizeMainWindow>},
        {233, {u"MinimizeAllWindow"}, applicationAction<&S::MiniaturizeAllWindows>},
        {234, {u"ZoomWindow"}, applicationAction<&S::ZoomMainWindow>},
        {250, {u"Whatslabs"}, openPage<kLabsInfo>},
        {279, {u"ShowCurveEditor"}, toggleToolWindow<MoWindowId::curveEditor>, toolWindows},
        {280, {u"ShowUserDataEditor"}, toggleToolWindow<MoWindowId::userDataEditor>, toolWindows},
        {281, {u"ShowSignalEditor"}, toggleToolWindow<MoWindowId::signalEditor>, toolWindows},
        {282, {u"ShowPreview"}, toggleToolWindow<MoWindowId::preview>, toolWindows},
    });
}
