#pragma once
// Services of the application shell used throughout the program: the
// system message box, resources beside the program, opening addresses and
// the user's preferred language.

#include "app/foundation/MoMessage.h"
#include "platform/rtl/UnicodeString.h"

// The system's standard message dialog; only the twelve standard buttons
// can appear. Returns the result number of the pressed button.
int MoMessageDlg(const UnicodeString& text, MoMsgDlgType type, MoMsgDlgBtn buttons, int helpContext,
                 MoMsgDlgBtn defaultButton);

// Replaces every occurrence, left to right; inserted text is not searched.
void MoReplaceAll(UnicodeString& text, const UnicodeString& from, const UnicodeString& to);

// The full path of a resource: <program folder>/Res/<name>, or below
// $MOTILOOM_RES when that is set.
UnicodeString MoGetBundleResourcePath(const UnicodeString& name);

// Hands a file to the desktop's default handler (xdg-open, started without
// a shell). Linux has one such operation, so the flag changes nothing.
void MoOpenURL(const UnicodeString& path, bool flag);

// The first of the user's preferred languages, such as "ja", "en-US" or
// "zh-CN" ($LANGUAGE, else the locale of messages); "en" when unset.
UnicodeString MoGetPreferredLanguage();
