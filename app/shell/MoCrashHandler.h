#pragma once
// What the user sees of a crash: a fatal signal or an exception that no
// handler caught shows one window with the report (copy, support page,
// continue for exceptions, quit), the report goes to the log, the event is
// counted, and the open project is saved into a crash folder when the
// preferences ask for it.

#include "app/foundation/MoMessage.h"
#include "platform/rtl/UnicodeString.h"

#include <ctime>

class Exception;
class TObject;

// A fatal signal that arrived on the user-interface thread, with the stack.
void MoSignalHandler(int signal, const UnicodeString& stack);
// An exception that reached the application object.
void MoExceptionHandler(TObject* sender, Exception& exception);
// The crash window; returns unless the user chose to quit (which aborts).
// A second crash while the window is up returns at once.
void MoShowFatalErrorDialog(const UnicodeString& message, const UnicodeString& detail, bool continuable);
// Frees the cached thumbnails of every cell map of the current project but
// the current one; they are made again when needed.
void MoReleaseCellBitmaps();
// The crash folder's name for a local time: "20240302_090503".
UnicodeString MoCrashFolderStamp(const std::tm& time);

// The crash window's buttons: Copy puts the report on the clipboard and
// Open support page opens the maker's page, both keeping the window open;
// any other button closes it.
class exceptionMsgDlgHandler : public MoMsgDlgHandler {
public:
    bool operator()(MoMsgDlgBtn pressed) override;
    UnicodeString text;
};
