#pragma once
// Message boxes: by UI text id, and the numbered message catalogue. Every
// message box of the program, whichever dialog shows it, goes through one
// replaceable presenter (MoSetMessagePresenter), so tests can answer them.

#include "app/foundation/MoLog.h"  // gMoNoArgsId, the usual argument of messages
#include "platform/rtl/UnicodeString.h"
#include "platform/rtl/VarRec.h"

#include <cstdint>
#include <initializer_list>
#include <vector>

enum class MoMsgDlgType : std::uint8_t { Warning = 0, Error = 1, Information = 2, Confirmation = 3, Custom = 4 };

// One button as a single bit; a set of buttons is their bitwise or.
// As a default button, None focuses the first button and NoFocus none.
enum class MoMsgDlgBtn : std::uint32_t {
    None = 0,
    Yes = 1, No = 2, OK = 4, Cancel = 8, Abort = 16, Retry = 32, Ignore = 64, All = 128,
    YesToAll = 256, NoToAll = 512, Help = 1024, Close = 2048,
    Custom1 = 4096, Custom2 = 8192, Custom3 = 16384, Custom4 = 32768,
    NoFocus = 0xFFFFFFFFu,
};
constexpr MoMsgDlgBtn operator|(MoMsgDlgBtn a, MoMsgDlgBtn b) {
    return static_cast<MoMsgDlgBtn>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}
constexpr MoMsgDlgBtn operator&(MoMsgDlgBtn a, MoMsgDlgBtn b) {
    return static_cast<MoMsgDlgBtn>(static_cast<std::uint32_t>(a) & static_cast<std::uint32_t>(b));
}
constexpr bool MoHasAnyButton(MoMsgDlgBtn set, MoMsgDlgBtn buttons) {
    return (static_cast<std::uint32_t>(set) & static_cast<std::uint32_t>(buttons)) != 0;
}
constexpr MoMsgDlgBtn kMoStandardButtons = static_cast<MoMsgDlgBtn>(0x0FFF);

// Result numbers of the pressed button (the class library's modal results).
struct MoQueryResult {
    enum : std::int32_t {
        None = 0, OK = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7, Close = 8, Help = 9,
        All = 12, NoToAll = 13, YesToAll = 14, Custom1 = 14, Custom2 = 15, Custom3 = 16, Custom4 = 17,
    };
};
// The result of pressing one button.
std::int32_t MoQueryResultOf(MoMsgDlgBtn button);

// A standard button's caption: the id of its UI text and the English text
// for a box shown before the texts are loaded. Both null for an extra
// button, whose caption the request gives, and for what is no one button.
struct MoButtonCaption {
    const char16_t* textId = nullptr;
    const char16_t* english = nullptr;
};
MoButtonCaption MoButtonCaptionOf(MoMsgDlgBtn button);

// Called with the pressed button; returning false keeps the dialog open.
class MoMsgDlgHandler {
public:
    virtual ~MoMsgDlgHandler() = default;
    virtual bool operator()(MoMsgDlgBtn pressed) = 0;
};

// The catalogue of numbered messages.
enum class MoMessageId : std::int32_t {
    InfoRestartToApplyChange = 1,
    WarningLackOfSettings = 501, WarningSameNameFileExists, WarningSameNameCellExists, WarningSameNamePartExists,
    WarningSameNameAnimeExists, WarningDestinationEqualsSource, WarningBaseDirChanged, WarningMultiCellmapAttached,
    WarningMultiAnchorAttached, WarningMultiSizeAttached, WarningNoVer5Player, WarningNotAvailableFeature,
    WarningTurnedOffNotAvailableFeature, WarningEffectEditorFirstOpen, WarningMoaxMultiImage, WarningCellmapIsPacked,
    ErrorUnknown = 666,
    ErrorMemAllocFailed = 1001,
    ErrorFileNotFound = 2001, ErrorFileCreateFailed, ErrorFileOpenFailed, ErrorFileLoadFailed,
    ErrorFileLoadFailedTooBig, ErrorFileLoadFailedInvalid, ErrorFileSaveFailed, ErrorFileCopyFailed,
    ErrorFileDeleteFailed, ErrorFileRenameFailed, ErrorFileNameInvalid, ErrorFilePathInvalid,
    ErrorCreateFilePathInvalid, ErrorFileUnknownType, ErrorFileUnknownVersion,
    ErrorProjectFileAlreadyRegisterd = 3001,
    ErrorXmlParseError = 4001, ErrorXmlNodeNotFound,
    ErrorCellNotFound = 5001,
    ErrorMoaxMayNotUTF8 = 6001, ErrorMoaxTagNotFound, ErrorMoaxUnityOptionNotFound, ErrorMoaxOldVersion,
    ErrorMoaxUnknown,
    QuerySaveAllAndNewProject = 10001, QuerySaveAllFiles, QuerySaveAllFilesNoCancel, QueryOverwriteFile,
    QueryAbortToCopyAndReferToSource, QueryAutoNamingFiles, QueryAutoNamingFilesOnMoaxImport,
    QuerySameNamedCellMapExists, QueryImageSizeModified, QueryResizeAnimeFromImageModified, QueryDeleteFile,
    QueryDeleteUsingCellMap, QueryDeleteUsingCellMapEffect, QueryDeleteUsingAnimation, QueryDeleteUsingEffect,
    QueryAbortProcess, QueryOpenGLInitError, QueryOpenGLExInitFailed, QueryNewFolderCreate,
    QueryUnknownFileVersion, QueryDeleteLabel, QueryCannotBeUndone, QueryLinkMissingCellRefToOtherCellMap,
    QuerySelectTheSameSubsequently,
};

// Message box of a UI text id ("Message_..."), filled with the arguments.
int MoShowMessageDirect_(const UnicodeString& textId, MoMsgDlgType type, MoMsgDlgBtn buttons,
                         MoMsgDlgBtn defaultButton, const TVarRec* args, int high);
inline int MoShowMessageDirect_(const UnicodeString& textId, MoMsgDlgType type, MoMsgDlgBtn buttons,
                                MoMsgDlgBtn defaultButton, std::initializer_list<TVarRec> args) {
    return MoShowMessageDirect_(textId, type, buttons, defaultButton, args.begin(), VarRecHigh(args));
}
UnicodeString MoGetMessageDirect_(UnicodeString textId, const TVarRec* args, int high);
inline UnicodeString MoGetMessageDirect_(UnicodeString textId, std::initializer_list<TVarRec> args) {
    return MoGetMessageDirect_(std::move(textId), args.begin(), VarRecHigh(args));
}

int showMessage(MoMessageId id, const TVarRec* args, int high);
inline int showMessage(MoMessageId id, std::initializer_list<TVarRec> args) {
    return showMessage(id, args.begin(), VarRecHigh(args));
}
UnicodeString getMessageText(MoMessageId id, const TVarRec* args, int high);
inline UnicodeString getMessageText(MoMessageId id, std::initializer_list<TVarRec> args) {
    return getMessageText(id, args.begin(), VarRecHigh(args));
}
bool MoMessageHasButton(MoMessageId id, MoMsgDlgBtn button);
bool initMessageTable();
bool isMessageTableReady();
const UnicodeString& lookupMessageText(MoMessageId id);

// When true every message box is the system dialog. Nothing sets it.
extern bool gMoUseOSMessageDialog;

// ---- The presenter every message box goes through ----

// Which dialog the program asked for: its own message dialog, or the
// system's standard one (standard buttons only).
enum class MoMessageRoute : std::uint8_t { OwnDialog, SystemDialog };

struct MoMessageRequest {
    MoMessageRoute route = MoMessageRoute::SystemDialog;
    MoMsgDlgType type = MoMsgDlgType::Information;
    UnicodeString title;                      // empty: the caption of the type
    UnicodeString text;                       // the text as shown
    MoMsgDlgBtn buttons = MoMsgDlgBtn::OK;
    MoMsgDlgBtn defaultButton = MoMsgDlgBtn::None;
    std::vector<UnicodeString> customCaptions;  // for Custom1..Custom4, in order
    // Set when the box comes from the message functions above.
    UnicodeString textId;
    std::vector<UnicodeString> arguments;     // each argument as text
    // A check box under the text, bound to a flag: the presenter shows the
    // flag's value and writes back the state the user left it in.
    UnicodeString checkBoxText;
    bool* checkBox = nullptr;
};

// The next message box shows a check box with the text, bound to the flag.
void MoSetNextMessageCheckBox(const UnicodeString& text, bool* flag);

class MoMessagePresenter {
public:
    virtual ~MoMessagePresenter() = default;
    // Shows the box modally and returns the result number of the pressed
    // button (MoQueryResult), 2 when it was closed without one. A handler,
    // when given, is asked before the box closes on a pressed button.
    virtual int present(const MoMessageRequest& request, MoMsgDlgHandler* handler) = 0;
};

// Installs the presenter (not owned) and returns the previous one. Without
// one, boxes are answered as closed without a pressed button (2).
MoMessagePresenter* MoSetMessagePresenter(MoMessagePresenter* presenter);
int MoPresentMessage(MoMessageRequest request, MoMsgDlgHandler* handler);

// The arguments of a format list as texts (none for the no-arguments marker).
std::vector<UnicodeString> MoArgumentTexts(const TVarRec* args, int high);

// ---- The program's own message dialog ----

// The dialogs library installs its dialog when it is made. Without one, a
// box for the own dialog goes to the presenter as an own-dialog request.
class MoOwnMessageDialog {
public:
    virtual ~MoOwnMessageDialog() = default;
    // Shows the dialog modally; returns the result number of the pressed
    // button, 2 when it was closed without one. An empty title takes the
    // caption of the type.
    virtual int Open(MoMsgDlgType type, const UnicodeString& title, const UnicodeString& text, MoMsgDlgBtn buttons,
                     MoMsgDlgBtn defaultButton, const std::vector<UnicodeString>* customCaptions = nullptr,
                     MoMsgDlgHandler* handler = nullptr, void* owner = nullptr) = 0;
};

// Installs the dialog (not owned; null removes it); returns the previous one.
MoOwnMessageDialog* MoSetOwnMessageDialog(MoOwnMessageDialog* dialog);
// The installed dialog, or null.
MoOwnMessageDialog* MoGetOwnMessageDialog();
// Opens the installed dialog, or presents the box as an own-dialog request.
int MoOpenOwnMessageDialog(MoMsgDlgType type, const UnicodeString& title, const UnicodeString& text,
                           MoMsgDlgBtn buttons, MoMsgDlgBtn defaultButton,
                           const std::vector<UnicodeString>* customCaptions = nullptr,
                           MoMsgDlgHandler* handler = nullptr);
// The box as an own-dialog request to the presenter.
int MoPresentOwnDialogRequest(MoMsgDlgType type, const UnicodeString& title, const UnicodeString& text,
                              MoMsgDlgBtn buttons, MoMsgDlgBtn defaultButton,
                              const std::vector<UnicodeString>* customCaptions = nullptr,
                              MoMsgDlgHandler* handler = nullptr);
