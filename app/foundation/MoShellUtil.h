#pragma once
// Services of the application shell used throughout the program: the
// system message box, resources beside the program, the build's version,
// opening addresses and the user's preferred language.

#include "app/foundation/MoMessage.h"
#include "platform/rtl/UnicodeString.h"

// The system's standard message dialog; only the twelve standard buttons
// can appear. When no form is active the main form is made active first,
// so that the box comes up in front of it. Returns the result number of the
// pressed button.
int MoMessageDlg(const UnicodeString& text, MoMsgDlgType type, MoMsgDlgBtn buttons, int helpContext,
                 MoMsgDlgBtn defaultButton);

// Replaces every occurrence, left to right; inserted text is not searched.
void MoReplaceAll(UnicodeString& text, const UnicodeString& from, const UnicodeString& to);

// The full path of a resource: <program folder>/Res/<name>, or below
// $MOTILOOM_RES when that is set; the name may hold a sub-folder
// ("Splash/Splash.mp4"). Empty when there is no such resource.
UnicodeString MoGetBundleResourcePath(const UnicodeString& name);

// The build's version "major.minor.release" read with "%d.%d.%d"; true only
// when all three numbers were read.
bool MoGetBundleVersion(int& major, int& minor, int& release);
// The same from a given version text.
bool MoGetBundleVersion(const UnicodeString& versionText, int& major, int& minor, int& release);

// Opens an address: a URL with a scheme, or an absolute path. With open
// true the desktop's default handler gets it (the browser, or the default
// application of a file). With open false a file or folder is revealed:
// a folder (one that exists, or a path ending in "/") opens itself, any
// other item opens the folder that contains it, never the item itself. A
// text that is no URL opens nothing, and so does revealing anything but a
// local file.
void MoOpenURL(const UnicodeString& url, bool open);

// Tells the user that a path or an address could not be opened (no program
// took it): an error box naming it, once per target and run. The
// user-interface thread only.
void MoReportFailedOpen(const UnicodeString& target);

// Whether a modal window (dialog, message box, file chooser) is up.
bool MoAppHasWindow();

// Whether the URL's host ends with "." and the program's own domain, byte
// for byte (letter case counts); the bare domain does not match.
bool MoIsOwnDomainUrl(const UnicodeString& url);

// The first of the user's preferred languages, such as "ja", "en-US" or
// "zh-CN" ($LANGUAGE, else the locale of messages); "en" when unset.
UnicodeString MoGetPreferredLanguage();
