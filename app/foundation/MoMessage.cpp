/*
 * Turns a message id or a UI text id into a modal box and returns the number of the pressed
 * button. A numbered message is looked up in a table built from the catalogue, and its text id,
 * type and buttons then take the same path as a direct message: resolve the text, then open the
 * installed own dialog or the system one. A request that reaches the presenter here is first
 * completed from shared state: the text id and arguments of the box being shown on this thread,
 * and a check box announced beforehand. The table is filled on first use and filled again at each
 * lookup until the UI texts are available.
 */
#include "app/foundation/MoMessage.h"

#include "app/foundation/MoAssert.h"
#include "app/foundation/MoGLContextLock.h"
#include "app/foundation/MoLog.h"
#include "app/foundation/MoStringTable.h"
#include "app/foundation/MoShellUtil.h"
#include "platform/rtl/SysUtils.h"

#include <iterator>
#include <map>
#include <utility>

// In this code only MoShowMessageDirect_ consults this flag; MoOpenOwnMessageDialog does not look
// at it.
bool gMoUseOSMessageDialog = false;

namespace {

// The text is a copy taken when the table is filled. The textId is kept beside it because
// showMessage resolves the text afresh for each box.
struct MoMessageConstants_ {
    UnicodeString textId;
    UnicodeString text;
    MoMsgDlgType type;
    MoMsgDlgBtn buttons;
    MoMsgDlgBtn defaultButton;
};

struct CatalogueEntry {
    MoMessageId id;
    const char16_t* name;
    MoMsgDlgType type;
    MoMsgDlgBtn buttons;
    MoMsgDlgBtn defaultButton;
};

constexpr MoMsgDlgType W = MoMsgDlgType::Warning, E = MoMsgDlgType::Error, C = MoMsgDlgType::Confirmation;
constexpr MoMsgDlgBtn OK = MoMsgDlgBtn::OK, YN = MoMsgDlgBtn::Yes | MoMsgDlgBtn::No,
                      YNC = YN | MoMsgDlgBtn::Cancel, None = MoMsgDlgBtn::None;

// The enumerator's name is also turned into a string, from which initMessageTable builds the text
// id: ErrorUnknown is looked up as "Message_ErrorUnknown". Renaming an enumerator therefore
// changes which UI text is found.
#define MO_MSG(name, type, buttons, def) {MoMessageId::name, u## #name, type, buttons, def}
// Each id that callers use needs a row here. Without one, findEntry raises an assertion and
// showMessage answers None without opening a box.
const CatalogueEntry kCatalogue[] = {
    MO_MSG(InfoRestartToApplyChange, MoMsgDlgType::Information, OK, None),
    MO_MSG(WarningLackOfSettings, W, OK, None),
    MO_MSG(WarningSameNameFileExists, W, OK, None),
    MO_MSG(WarningSameNameCellExists, W, OK, None),
    MO_MSG(WarningSameNamePartExists, W, OK, None),
    MO_MSG(WarningSameNameAnimeExists, W, OK, None),
    MO_MSG(WarningDestinationEqualsSource, W, OK, None),
    MO_MSG(WarningBaseDirChanged, W, OK, None),
    MO_MSG(WarningMultiCellmapAttached, W, OK, None),
    MO_MSG(WarningMultiAnchorAttached, W, OK, None),
    MO_MSG(WarningMultiSizeAttached, W, OK, None),
    MO_MSG(WarningNoVer5Player, W, OK, None),
    MO_MSG(WarningNotAvailableFeature, W, OK | MoMsgDlgBtn::Help, None),
    MO_MSG(WarningTurnedOffNotAvailableFeature, W, OK | MoMsgDlgBtn::Help, None),
    MO_MSG(WarningEffectEditorFirstOpen, W, OK, None),
    MO_MSG(WarningMoaxMultiImage, W, OK, None),
    MO_MSG(WarningCellmapIsPacked, W, YNC, MoMsgDlgBtn::No),
    MO_MSG(ErrorUnknown, E, OK, None),
    MO_MSG(ErrorMemAllocFailed, E, OK, None),
    MO_MSG(ErrorFileNotFound, E, OK, None),
    MO_MSG(ErrorFileCreateFailed, E, OK, None),
    MO_MSG(ErrorFileOpenFailed, E, OK, None),
    MO_MSG(ErrorFileLoadFailed, E, OK, None),
    MO_MSG(ErrorFileLoadFailedTooBig, E, OK, None),
    MO_MSG(ErrorFileLoadFailedInvalid, E, OK, None),
    MO_MSG(ErrorFileSaveFailed, E, OK, None),
    MO_MSG(ErrorFileCopyFailed, E, OK, None),
    MO_MSG(ErrorFileDeleteFailed, E, OK, None),
    MO_MSG(ErrorFileRenameFailed, E, OK, None),
    MO_MSG(ErrorFileNameInvalid, E, OK, None),
    MO_MSG(ErrorFilePathInvalid, E, OK, None),
    MO_MSG(ErrorCreateFilePathInvalid, E, OK, None),
    MO_MSG(ErrorFileUnknownType, E, OK, None),
    MO_MSG(ErrorFileUnknownVersion, E, OK, None),
    MO_MSG(ErrorProjectFileAlreadyRegisterd, E, OK, None),
    MO_MSG(ErrorXmlParseError, E, OK, None),
    MO_MSG(ErrorXmlNodeNotFound, E, OK, None),
    MO_MSG(ErrorCellNotFound, E, OK, None),
    MO_MSG(ErrorMoaxMayNotUTF8, E, OK, None),
    MO_MSG(ErrorMoaxTagNotFound, E, OK, None),
    MO_MSG(ErrorMoaxUnityOptionNotFound, E, OK, None),
    MO_MSG(ErrorMoaxOldVersion, E, OK, None),
    MO_MSG(ErrorMoaxUnknown, E, OK, None),
    MO_MSG(QuerySaveAllAndNewProject, W, YNC, None),
    MO_MSG(QuerySaveAllFiles, W, YNC, None),
    MO_MSG(QuerySaveAllFilesNoCancel, W, YN, None),
    MO_MSG(QueryOverwriteFile, W, YN, None),
    MO_MSG(QueryAbortToCopyAndReferToSource, C, YN, None),
    MO_MSG(QueryAutoNamingFiles, C, YN, None),
    MO_MSG(QueryAutoNamingFilesOnMoaxImport, C, YN, None),
    MO_MSG(QuerySameNamedCellMapExists, W, YN, None),
    MO_MSG(QueryImageSizeModified, W, YN, None),
    MO_MSG(QueryResizeAnimeFromImageModified, C, YN, None),
    MO_MSG(QueryDeleteFile, W, YN, None),
    MO_MSG(QueryDeleteUsingCellMap, W, YN, None),
    MO_MSG(QueryDeleteUsingCellMapEffect, W, YN, None),
    MO_MSG(QueryDeleteUsingAnimation, W, YN, None),
    MO_MSG(QueryDeleteUsingEffect, W, YN, None),
    MO_MSG(QueryAbortProcess, C, YN, None),
    MO_MSG(QueryOpenGLInitError, W, YN, MoMsgDlgBtn::Yes),
    MO_MSG(QueryOpenGLExInitFailed, E, OK | MoMsgDlgBtn::Custom1, None),
    MO_MSG(QueryNewFolderCreate, W, YN, None),
    MO_MSG(QueryUnknownFileVersion, W, YN, None),
    MO_MSG(QueryDeleteLabel, W, YN, MoMsgDlgBtn::No),
    MO_MSG(QueryCannotBeUndone, W, YN, None),
    MO_MSG(QueryLinkMissingCellRefToOtherCellMap, C, YN | MoMsgDlgBtn::YesToAll | MoMsgDlgBtn::NoToAll, None),
    MO_MSG(QuerySelectTheSameSubsequently, C, YN, None),
};
#undef MO_MSG

// Pointers from findEntry and references from lookupMessageText point into this map, so they hold
// only until initMessageTable next clears it.
std::map<MoMessageId, MoMessageConstants_> messageTable;
// Stays false while there is no text resource manager, even though the table then has entries, so
// the fallback texts are replaced as soon as a lookup finds the manager.
bool messageTableReady = false;

MoMessagePresenter* gPresenter = nullptr;

// What the message functions know about the box being shown, for the
// presenter's request (the dialogs themselves only see the text).
struct PendingMessage {
    UnicodeString textId;
    std::vector<UnicodeString> arguments;
};
// Points at a local of MoShowMessageDirect_, so it is set only while that function runs. It is per
// thread, so a box shown on one thread cannot lend its id to a request made on another.
thread_local const PendingMessage* tPending = nullptr;

// Fills the table first when it is not ready, which also discards entries returned earlier. An id
// without a row triggers the assertion and gives null, so callers check the result.
const MoMessageConstants_* findEntry(MoMessageId id) {
    if (!messageTableReady) initMessageTable();
    auto it = messageTable.find(id);
    if (it != messageTable.end()) return &it->second;
    assertFailed(u"MessageId was not found");
    return nullptr;
}

// Asks for the text at the moment of use instead of reading the table. An empty or unavailable
// text becomes the id itself, as in "MessageId:Message_ErrorUnknown", so the box still says which
// message it is. With null args the text is returned without formatting.
UnicodeString resolveText(const UnicodeString& textId, const TVarRec* args, int high) {
    UnicodeString text = gTextResourceManager ? gTextResourceManager->getText(textId) : UnicodeString();
    if (text.IsEmpty()) text = u"MessageId:" + textId;
    return args ? _MoString_Format_Safely(text, args, high) : text;
}

}  // namespace

// Takes exactly one button: a combination such as Yes | No (3) matches no case and gives None.
// YesToAll and Custom1 both give 14, so a caller has to know which of them its box offered.
std::int32_t MoQueryResultOf(MoMsgDlgBtn button) {
    switch (button) {
    case MoMsgDlgBtn::Yes: return MoQueryResult::Yes;
    case MoMsgDlgBtn::No: return MoQueryResult::No;
    case MoMsgDlgBtn::OK: return MoQueryResult::OK;
    case MoMsgDlgBtn::Cancel: return MoQueryResult::Cancel;
    case MoMsgDlgBtn::Abort: return MoQueryResult::Abort;
    case MoMsgDlgBtn::Retry: return MoQueryResult::Retry;
    case MoMsgDlgBtn::Ignore: return MoQueryResult::Ignore;
    case MoMsgDlgBtn::All: return MoQueryResult::All;
    case MoMsgDlgBtn::YesToAll: return MoQueryResult::YesToAll;
    case MoMsgDlgBtn::NoToAll: return MoQueryResult::NoToAll;
    case MoMsgDlgBtn::Help: return MoQueryResult::Help;
    case MoMsgDlgBtn::Close: return MoQueryResult::Close;
    case MoMsgDlgBtn::Custom1: return MoQueryResult::Custom1;
    case MoMsgDlgBtn::Custom2: return MoQueryResult::Custom2;
    case MoMsgDlgBtn::Custom3: return MoQueryResult::Custom3;
    case MoMsgDlgBtn::Custom4: return MoQueryResult::Custom4;
    default: return MoQueryResult::None;
    }
}

MoButtonCaption MoButtonCaptionOf(MoMsgDlgBtn button) {
    // Bits 0 to 11, in ascending order.
    static constexpr MoButtonCaption kCaptions[] = {
        {u"ButtonYes", u"Yes"},
        {u"ButtonNo", u"No"},
        {u"ButtonOk", u"OK"},
        {u"ButtonCancel", u"Cancel"},
        {u"ButtonAbort", u"Abort"},
        {u"ButtonRetry", u"Retry"},
        {u"ButtonIgnore", u"Ignore"},
        {u"ButtonAll", u"All"},
        {u"ButtonYesToAll", u"Yes to All"},
        {u"ButtonNoToAll", u"No to All"},
        {u"ButtonHelp", u"Help"},
        {u"ButtonClose", u"Close"},
    };
    const auto bits = static_cast<std::uint32_t>(button);
    // The position in the table is the bit number, so the rows must keep the order of the enum.
    // Cancel is 8, or 1 << 3, and takes row 3. A combination such as 3 equals no single bit, and
    // Custom1 (1 << 12) lies past the twelve rows, so both get the empty caption.
    for (std::size_t i = 0; i < std::size(kCaptions); ++i)
        if (bits == 1u << i) return kCaptions[i];
    return {};
}

// May be called again to reload the texts. The result tells whether real texts were available, not
// whether the table has entries: without a manager it is still filled, with the message names as
// texts.
bool initMessageTable() {
    messageTable.clear();
    if (!gTextResourceManager)
        writeLog(MoLogLevel::warning, u"String Resource is not ready so any messages will show by ID.");
    for (const auto& e : kCatalogue) {
        UnicodeString textId = UnicodeString(u"Message_") + e.name;
        UnicodeString text = gTextResourceManager ? gTextResourceManager->getText(textId)
                                                  : UnicodeString(u"MessageId: ") + e.name;
        // Assignment by key means that if an id had two rows, the later one would win.
        messageTable[e.id] = MoMessageConstants_{textId, text, e.type, e.buttons, e.defaultButton};
    }
    messageTableReady = gTextResourceManager != nullptr;
    return messageTableReady;
}

bool isMessageTableReady() { return messageTableReady; }

const UnicodeString& lookupMessageText(MoMessageId id) {
    // Lives for the whole program, so the returned reference is also valid for an unknown id.
    static const UnicodeString empty;
    const MoMessageConstants_* entry = findEntry(id);
    return entry ? entry->text : empty;
}

UnicodeString MoGetMessageDirect_(UnicodeString textId, const TVarRec* args, int high) {
    return resolveText(textId, args, high);
}

// The one path on which a box's text id and arguments are recorded for the presenter; the dialogs
// receive just the finished text.
int MoShowMessageDirect_(const UnicodeString& textId, MoMsgDlgType type, MoMsgDlgBtn buttons,
                         MoMsgDlgBtn defaultButton, const TVarRec* args, int high) {
    UnicodeString text = resolveText(textId, args, high);
    PendingMessage pending{textId, MoArgumentTexts(args, high)};
    // The previous value is kept because a box can open while another is still up on this thread;
    // the outer message becomes current again when the inner one ends.
    const PendingMessage* outer = std::exchange(tPending, &pending);
    int result;
    if (MoOwnMessageDialog* dialog = MoGetOwnMessageDialog(); dialog && !gMoUseOSMessageDialog) {
        result = dialog->Open(type, UnicodeString(), text, buttons, defaultButton);
    } else {
        std::uint32_t bits = static_cast<std::uint32_t>(defaultButton);
        // A single bit has no bits in common with itself minus one, and 2048 (Close) is the
        // highest standard button. No (2) passes since 2 & 1 is 0. None (0), NoFocus (all bits
        // set) and Custom1 (4096) fail, and Yes is passed in their place.
        bool oneStandard = bits != 0 && (bits & (bits - 1)) == 0 && bits <= 2048;
        // The mask drops the custom buttons, which the system dialog does not offer: OK | Custom1
        // is 4100, and 4100 & 0x0FFF leaves 4, which is OK alone.
        result = MoMessageDlg(text, type, buttons & kMoStandardButtons, 0,
                              oneStandard ? defaultButton : MoMsgDlgBtn::Yes);
    }
    // Must happen before returning, because pending ends with this call.
    tPending = outer;
    return result;
}

// An unknown id gives None (0), which differs from Cancel (2), the answer for a box closed without
// a button.
int showMessage(MoMessageId id, const TVarRec* args, int high) {
    const MoMessageConstants_* entry = findEntry(id);
    if (!entry) return MoQueryResult::None;
    return MoShowMessageDirect_(entry->textId, entry->type, entry->buttons, entry->defaultButton, args, high);
}

// Formats the copy stored in the table, unlike showMessage. If the UI texts change after the table
// is ready, this function gives the new ones only after another initMessageTable.
UnicodeString getMessageText(MoMessageId id, const TVarRec* args, int high) {
    UnicodeString text = lookupMessageText(id);
    return args ? _MoString_Format_Safely(text, args, high) : text;
}

// With several buttons given, one of them in the message's set is enough. An unknown id gives
// false.
bool MoMessageHasButton(MoMessageId id, MoMsgDlgBtn button) {
    const MoMessageConstants_* entry = findEntry(id);
    return entry && MoHasAnyButton(entry->buttons, button);
}

MoMessagePresenter* MoSetMessagePresenter(MoMessagePresenter* presenter) {
    return std::exchange(gPresenter, presenter);
}

namespace {

UnicodeString gNextCheckBoxText;
// This pointer alone decides whether a check box is waiting; a text set with a null flag is
// ignored.
bool* gNextCheckBox = nullptr;

} // namespace

// Applies to one box only, and a second call before that box replaces the first. The flag must
// stay alive until the box has closed, because the presenter writes to it. A null flag withdraws a
// waiting check box.
void MoSetNextMessageCheckBox(const UnicodeString& text, bool* flag) {
    gNextCheckBoxText = text;
    gNextCheckBox = flag;
}

int MoPresentMessage(MoMessageRequest request, MoMsgDlgHandler* handler) {
    // Taken and cleared before anything is shown, even when no presenter is installed, so the
    // check box cannot turn up on a later box or on one opened from within this one.
    if (gNextCheckBox) {
        request.checkBoxText = std::exchange(gNextCheckBoxText, UnicodeString());
        request.checkBox = std::exchange(gNextCheckBox, nullptr);
    }
    // A request that brings its own text id keeps its id and arguments.
    if (tPending && request.textId.IsEmpty()) {
        request.textId = tPending->textId;
        request.arguments = tPending->arguments;
    }
    // Answers Cancel whatever the default button is, so an unanswered question does not count as a
    // yes.
    if (!gPresenter) return MoQueryResult::Cancel;
    // The views behind a message box go on drawing, also when it comes from
    // work done under the GL lock (a project's opening).
    MoGLContextLock::Yield drawing;
    // The yield object lives until present has returned, so it covers the whole time the box is
    // open.
    return gPresenter->present(request, handler);
}

// Here high is the last index, not a count: -1 means an empty list, and 2 means three arguments.
std::vector<UnicodeString> MoArgumentTexts(const TVarRec* args, int high) {
    std::vector<UnicodeString> texts;
    // The no-arguments marker is recognised only in first place, as a pointer equal to
    // gMoNoArgsId; any other pointer is printed as a value.
    if (!args || high < 0 || (args[0].VType == TVarRec::vtPointer && args[0].VPointer == gMoNoArgsId))
        return texts;
    for (int i = 0; i <= high; ++i) {
        const TVarRec& a = args[i];
        switch (a.VType) {
        case TVarRec::vtInteger: texts.push_back(IntToStr(a.VInteger)); break;
        case TVarRec::vtInt64: texts.push_back(IntToStr(a.VInt64)); break;
        case TVarRec::vtBoolean: texts.push_back(BoolToStr(a.VBoolean, true)); break;
        case TVarRec::vtChar: texts.push_back(UnicodeString(std::string(1, a.VChar))); break;
        case TVarRec::vtWideChar: texts.push_back(UnicodeString(a.VWideChar)); break;
        case TVarRec::vtExtended: texts.push_back(FloatToStr(a.VExtended)); break;
        case TVarRec::vtPointer: texts.push_back(Format(u"%p", {a.VPointer})); break;
        // A null C string, like a null string object below, adds an empty text, so the arguments
        // after it keep their positions.
        case TVarRec::vtPChar: texts.push_back(UnicodeString(a.VPChar ? a.VPChar : "")); break;
        case TVarRec::vtPWideChar: texts.push_back(UnicodeString(a.VPWideChar)); break;
        case TVarRec::vtUnicodeString: texts.push_back(a.VUnicodeString ? *a.VUnicodeString : UnicodeString()); break;
        case TVarRec::vtAnsiString: texts.push_back(a.VAnsiString ? UnicodeString(*a.VAnsiString) : UnicodeString()); break;
        }
    }
    return texts;
}

namespace {
MoOwnMessageDialog* gOwnMessageDialog = nullptr;
}  // namespace

MoOwnMessageDialog* MoSetOwnMessageDialog(MoOwnMessageDialog* dialog) {
    return std::exchange(gOwnMessageDialog, dialog);
}

MoOwnMessageDialog* MoGetOwnMessageDialog() { return gOwnMessageDialog; }

// The installed dialog gets the first chance; the presenter is asked directly only when there is
// none.
int MoOpenOwnMessageDialog(MoMsgDlgType type, const UnicodeString& title, const UnicodeString& text,
                           MoMsgDlgBtn buttons, MoMsgDlgBtn defaultButton,
                           const std::vector<UnicodeString>* customCaptions, MoMsgDlgHandler* handler) {
    if (gOwnMessageDialog)
        return gOwnMessageDialog->Open(type, title, text, buttons, defaultButton, customCaptions, handler);
    return MoPresentOwnDialogRequest(type, title, text, buttons, defaultButton, customCaptions, handler);
}

// Does not look at the installed dialog. The text id is left empty, so MoPresentMessage fills it
// in when the box comes from MoShowMessageDirect_.
int MoPresentOwnDialogRequest(MoMsgDlgType type, const UnicodeString& title, const UnicodeString& text,
                              MoMsgDlgBtn buttons, MoMsgDlgBtn defaultButton,
                              const std::vector<UnicodeString>* customCaptions, MoMsgDlgHandler* handler) {
    MoMessageRequest request;
    // Has to be set, since a new request defaults to the system dialog.
    request.route = MoMessageRoute::OwnDialog;
    request.type = type;
    request.title = title;
    request.text = text;
    request.buttons = buttons;
    request.defaultButton = defaultButton;
    // Copied into the request; without captions the list stays empty.
    if (customCaptions) request.customCaptions = *customCaptions;
    return MoPresentMessage(std::move(request), handler);
}
