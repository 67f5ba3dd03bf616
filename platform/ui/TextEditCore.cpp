// The text editing of the one-line edits and the memo, and their one key
// table.
#include "platform/ui/TextEditCore.h"

#include "platform/os/MoDisplayServices.h"
#include "platform/ui/Keys.h"
#include "platform/ui/Platform.h"

#include <algorithm>
#include <cstdlib>

namespace {

// The user's edits a field keeps to undo.
constexpr std::size_t kHistoryDepth = 100;

// Only the six from selectAll to redo have a TTextEditCommand of their own; the others are handled
// in key() alone.
enum class EditAction {
    none, selectAll, copy, cut, paste, undo, redo, left, right, up, down, home, end, back, forwardDelete, newLine,
};

// The key table of every text field. Ctrl (the command key) with A, C, X
// and V whatever else is held; Z undoes, and with Shift redoes: a Redo key
// never undoes. Up, Down and Return edit only where there are lines.
EditAction editActionOf(Word key, TShiftState shift, bool multiLine) {
    // A command key not listed here goes on to the second table, so the command key with an arrow
    // still moves the caret; key() then reads the modifier to go to the line's start or end.
    if (shift.Contains(ssCommand)) {
        switch (key) {
        case vkA: return EditAction::selectAll;
        case vkC: return EditAction::copy;
        case vkX: return EditAction::cut;
        case vkV: return EditAction::paste;
        case vkZ: return shift.Contains(ssShift) ? EditAction::redo : EditAction::undo;
        default: break;
        }
    }
    switch (key) {
    case vkLeft: return EditAction::left;
    case vkRight: return EditAction::right;
    case vkUp: return multiLine ? EditAction::up : EditAction::none;
    case vkDown: return multiLine ? EditAction::down : EditAction::none;
    case vkHome: return EditAction::home;
    case vkEnd: return EditAction::end;
    case vkBack: return EditAction::back;
    case vkDelete: return EditAction::forwardDelete;
    case vkReturn: return multiLine ? EditAction::newLine : EditAction::none;
    default: return EditAction::none;
    }
}

bool isWordChar(char16_t c) {
    // Setting bit 0x20 folds A to Z onto a to z, so one range test serves both cases. Code units
    // above 127 all count as word characters, which also keeps a surrogate pair from being split
    // at a word boundary.
    return c == u'_' || (c >= u'0' && c <= u'9') || ((c | 0x20) >= u'a' && (c | 0x20) <= u'z') || c > 127;
}

// Word boundaries for Alt with the arrows and Backspace.
int wordLeft(const std::u16string& s, int p) {
    while (p > 0 && !isWordChar(s[std::size_t(p - 1)])) --p;
    while (p > 0 && isWordChar(s[std::size_t(p - 1)])) --p;
    // Lands on the start of a word: in "ab, cd", 6 gives 4, and 4 skips the space and comma and
    // gives 0.
    return p;
}

// Lands on the end of a word, the mirror of wordLeft: in "ab, cd", 0 gives 2, and 2 gives 6.
int wordRight(const std::u16string& s, int p) {
    const int n = int(s.size());
    while (p < n && !isWordChar(s[std::size_t(p)])) ++p;
    while (p < n && isWordChar(s[std::size_t(p)])) ++p;
    return p;
}

}  // namespace

TTextEditCommand MoTextEditCommandOf(Word key, TShiftState shift) {
    switch (editActionOf(key, shift, false)) {
    case EditAction::selectAll: return TTextEditCommand::SelectAll;
    case EditAction::copy: return TTextEditCommand::Copy;
    case EditAction::cut: return TTextEditCommand::Cut;
    case EditAction::paste: return TTextEditCommand::Paste;
    case EditAction::undo: return TTextEditCommand::Undo;
    case EditAction::redo: return TTextEditCommand::Redo;
    default: return TTextEditCommand::None;
    }
}

void MoTextEditCore::setText(const UnicodeString& text) {
    UnicodeString t = text;
    // Text set by the program is cut to the limit, whereas insert() refuses what does not fit.
    if (maxLength > 0 && t.Length() > maxLength)
        t = t.SubString(1, maxLength);
    // The program setting a new text starts a new history. Inside onEdited the history stays, so a
    // handler that corrects the text does not cost the user the undo.
    if (telling_ == 0) {
        undo_.clear();
        redo_.clear();
    }
    text_ = t;
    // Selecting the same places again clamps both ends to the new length.
    select(anchor_, caret_);
}

// The anchor is the end of the selection that stays put and the caret the end that moves, so
// either may come first.
int MoTextEditCore::selStart() const { return std::min(caret_, anchor_); }
int MoTextEditCore::selLength() const { return std::abs(caret_ - anchor_); }

// SubString counts from 1, the caret from 0.
UnicodeString MoTextEditCore::selText() const { return text_.SubString(selStart() + 1, selLength()); }

void MoTextEditCore::select(int anchor, int caret) {
    anchor_ = std::clamp(anchor, 0, text_.Length());
    caret_ = std::clamp(caret, 0, text_.Length());
}

int MoTextEditCore::lineStart(int position) const {
    if (!multiLine_)
        return 0;
    // The search begins before the position, so a caret standing just before a line feed still
    // belongs to the line that feed ends. In "ab\ncd", 2 gives 0 and 3 gives 3. Position 0 is not
    // searched, since position - 1 would wrap to a huge index.
    const std::size_t feed = position > 0 ? text_.str().rfind(u'\n', std::size_t(position - 1)) : std::u16string::npos;
    return feed == std::u16string::npos ? 0 : int(feed) + 1;
}

int MoTextEditCore::lineEnd(int position) const {
    if (!multiLine_)
        return text_.Length();
    // A position already on a line feed is its own line end: in "ab\ncd", 2 gives 2 and 3 gives 5.
    const std::size_t feed = text_.str().find(u'\n', std::size_t(std::max(0, position)));
    return feed == std::u16string::npos ? text_.Length() : int(feed);
}

void MoTextEditCore::insert(const UnicodeString& typed) {
    if (readOnly)
        return;
    // A number field (its filter takes the point, not the comma) reads a
    // comma as the decimal point: a user whose locale writes a decimal
    // comma types one, and the field shows the point it stands for.
    const bool decimalField = !filter.IsEmpty() && filter.Pos(u".") > 0 && filter.Pos(u",") == 0;
    std::u16string accepted;
    for (char16_t c : typed.str()) {
        // Dropping the carriage return makes pasted CR LF pairs single line feeds. A one-line
        // field drops both and so joins the lines.
        if (c == u'\r' || (c == u'\n' && !multiLine_))
            continue;
        if (c == u',' && decimalField)
            c = u'.';
        accepted += c;
    }
    // The filter lists the characters allowed, and one outside it refuses the whole text. It is
    // checked after commas have become points. In a field with lines it must hold the line feed
    // too, or Return is refused.
    const bool filtered = !filter.IsEmpty() && std::any_of(accepted.begin(), accepted.end(), [&](char16_t c) {
        return filter.str().find(c) == std::u16string::npos;
    });
    // The selection is about to be replaced, so its length counts as room. With a limit of 5 and
    // two of four characters selected, 5 - (4 - 2) leaves room for 3.
    const bool tooLong = maxLength > 0 && int(accepted.size()) > maxLength - (text_.Length() - selLength());
    // A field never keeps a part of what was typed or pasted.
    if (filtered || tooLong) {
        moDisplayServices().beep();
        return;
    }
    // Nothing would change, so no undo step is stored.
    if (accepted.empty() && selLength() == 0)
        return;
    replaceSelection(UnicodeString(accepted));
}

// Typing, pasting, cutting and erasing all end here, which gives each one undo step. It does not
// look at readOnly; its callers must do so first.
void MoTextEditCore::replaceSelection(const UnicodeString& text) {
    undo_.push_back({text_, caret_});
    if (undo_.size() > kHistoryDepth)
        undo_.erase(undo_.begin());
    // A new edit leaves the line of states that redo would follow, so those are dropped.
    redo_.clear();
    // The selection's start and length come from the caret and anchor, so both are read before
    // these move.
    const int start = selStart();
    std::u16string s = text_.str();
    s.replace(std::size_t(start), std::size_t(selLength()), text.str());
    text_ = UnicodeString(std::move(s));
    caret_ = anchor_ = start + text.Length();
    edited();
}

void MoTextEditCore::deleteSelection() {
    if (!readOnly && selLength() > 0)
        replaceSelection({});
}

void MoTextEditCore::copy() const {
    if (selLength() > 0 && !password)
        MoClipboardSetText(selText());
}

void MoTextEditCore::cut() {
    if (readOnly || selLength() == 0)
        return;
    // For a password copy() does nothing, so the text is removed and the clipboard keeps what it
    // had.
    copy();
    replaceSelection({});
}

void MoTextEditCore::paste() {
    if (!readOnly)
        insert(MoClipboardGetText());
}

void MoTextEditCore::undo() {
    if (!readOnly)
        restore(undo_, redo_);
}

void MoTextEditCore::redo() {
    if (!readOnly)
        restore(redo_, undo_);
}

// The last state of one history back, the current one onto the other.
void MoTextEditCore::restore(std::vector<State>& from, std::vector<State>& to) {
    if (from.empty())
        return;
    // The current state is saved before it is overwritten, so undo and redo can each reverse the
    // other. Only the caret is stored, so a restored text comes back without a selection.
    to.push_back({text_, caret_});
    State state = std::move(from.back());
    from.pop_back();
    text_ = std::move(state.text);
    caret_ = anchor_ = std::min(state.caret, text_.Length());
    edited();
}

void MoTextEditCore::edited() {
    if (!onEdited)
        return;
    // Marks for setText that the change is being told. A count rather than a flag lets edits made
    // inside the handler nest, and the destructor takes the mark back even when the handler
    // throws.
    ++telling_;
    struct Done {
        int& telling;
        ~Done() { --telling; }
    } done{telling_};
    onEdited();
}

void MoTextEditCore::run(TTextEditCommand command) {
    switch (command) {
    case TTextEditCommand::SelectAll:
        // Selecting leaves the text alone, so onEdited never fires for it and onMoved has to be
        // called here.
        selectAll();
        if (onMoved)
            onMoved();
        break;
    case TTextEditCommand::Copy: copy(); break;
    case TTextEditCommand::Cut: cut(); break;
    case TTextEditCommand::Paste: paste(); break;
    case TTextEditCommand::Undo: undo(); break;
    case TTextEditCommand::Redo: redo(); break;
    case TTextEditCommand::None: break;
    }
}

void MoTextEditCore::moveTo(int position, bool extend) {
    // Clamping lets callers pass caret_ - 1 or caret_ + 1 at the ends of the text without
    // checking.
    caret_ = std::clamp(position, 0, text_.Length());
    // Extending keeps the anchor: with anchor 2 and caret 5, moving to 3 leaves one character
    // selected.
    if (!extend)
        anchor_ = caret_;
    if (onMoved)
        onMoved();
}

// Backspace and Delete: the selection, else the character (with `word`,
// the word) before or after the caret.
void MoTextEditCore::erase(bool forward, bool word) {
    // Checked before the anchor moves, or a read-only field would be left with a selection.
    if (readOnly)
        return;
    // With nothing selected, the part to remove is selected first: at caret 3, Backspace puts the
    // anchor at 2. At the very start or end nothing gets selected and deleteSelection does
    // nothing.
    if (selLength() == 0) {
        if (forward && caret_ < text_.Length())
            anchor_ = caret_ + 1;
        else if (!forward && caret_ > 0)
            anchor_ = word ? wordLeft(text_.str(), caret_) : caret_ - 1;
    }
    deleteSelection();
}

// True means the key was an editing key, even if nothing changed, as with an arrow at the end of
// the text or any edit in a read-only field.
bool MoTextEditCore::key(Word key, char16_t keyChar, TShiftState shift) {
    const bool extend = shift.Contains(ssShift);
    const bool command = shift.Contains(ssCommand);
    const bool alt = shift.Contains(ssAlt);
    const std::u16string& s = text_.str();
    switch (editActionOf(key, shift, multiLine_)) {
    case EditAction::selectAll: run(TTextEditCommand::SelectAll); return true;
    case EditAction::copy: copy(); return true;
    case EditAction::cut: cut(); return true;
    case EditAction::paste: paste(); return true;
    case EditAction::undo: undo(); return true;
    case EditAction::redo: redo(); return true;
    case EditAction::left:
        // Without Shift an arrow first drops the selection and stops at its near end: with 2 to 5
        // selected, Left goes to 2 and Right to 5, whatever other modifier is held.
        if (!extend && selLength() > 0)
            moveTo(selStart(), false);
        else
            moveTo(command ? lineStart(caret_) : alt ? wordLeft(s, caret_) : caret_ - 1, extend);
        return true;
    case EditAction::right:
        if (!extend && selLength() > 0)
            moveTo(selStart() + selLength(), false);
        else
            moveTo(command ? lineEnd(caret_) : alt ? wordRight(s, caret_) : caret_ + 1, extend);
        return true;
    case EditAction::up:
    case EditAction::down: {
        // To the same column of the line above or below, or its end.
        const int start = lineStart(caret_);
        const int column = caret_ - start;
        const bool up = key == vkUp;
        if (up ? start > 0 : lineEnd(caret_) < text_.Length()) {
            const int line = up ? lineStart(start - 1) : lineEnd(caret_) + 1;
            moveTo(std::min(line + column, lineEnd(line)), extend);
        }
        return true;
    }
    case EditAction::home: moveTo(lineStart(caret_), extend); return true;
    case EditAction::end: moveTo(lineEnd(caret_), extend); return true;
    case EditAction::back: erase(false, alt); return true;
    case EditAction::forwardDelete: erase(true, false); return true;
    // As an ordinary insertion, a new line replaces the selection and counts towards the length
    // limit.
    case EditAction::newLine: insert(u"\n"); return true;
    case EditAction::none: break;
    }
    // Control characters below 32 are not typed, and neither are Ctrl or command combinations. Alt
    // is let through, since some keyboard layouts need it to type characters.
    if (keyChar >= 32 && !command && !shift.Contains(ssCtrl)) {
        insert(UnicodeString(keyChar));
        return true;
    }
    return false;
}
