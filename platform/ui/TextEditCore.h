#pragma once
// Private to the layer: the editing that the one-line edits and the memo
// both drive. It holds the text, the caret and the selection, the clipboard
// commands, the history of the user's own edits (undo and redo) and the one
// table of the keys a text field takes. It draws nothing: its control hears
// of each change the user makes through two callbacks, and repaints and
// raises its events there.
//
// The history holds what the user changed since the program last set the
// text. Text the program sets while the control tells of such a change (a
// field that rewrites what was typed, from its change handler) belongs to
// that change; set at any other time it starts the history again.

#include "platform/ui/Edit.h"

#include <functional>
#include <vector>

class MoTextEditCore {
public:
    // A memo's text holds line feeds; a one-line field's never does.
    explicit MoTextEditCore(bool multiLine) : multiLine_(multiLine) {}
    MoTextEditCore(const MoTextEditCore&) = delete;
    MoTextEditCore& operator=(const MoTextEditCore&) = delete;

    bool readOnly = false;
    bool password = false;  // nothing is copied out
    int maxLength = 0;      // 0: no limit
    UnicodeString filter;   // the characters typing may enter; empty: all

    // The user changed the text (typing, a deletion, cut, paste, undo,
    // redo): the control repaints and raises its events.
    std::function<void()> onEdited;
    // A key of the table moved the caret or the selection.
    std::function<void()> onMoved;

    const UnicodeString& text() const { return text_; }
    // The program's text, cut to maxLength; the caret and the selection
    // stay where they were, within it.
    void setText(const UnicodeString& text);

    // Positions are 0-based, between characters.
    int caret() const { return caret_; }
    int anchor() const { return anchor_; }
    int selStart() const;
    int selLength() const;
    UnicodeString selText() const;
    // Sets both ends (clamped): the anchor stays, the caret moves.
    void select(int anchor, int caret);
    void selectAll() { select(0, text_.Length()); }
    // The start and the end of the line that holds the position (of the
    // text in a one-line field).
    int lineStart(int position) const;
    int lineEnd(int position) const;

    // The user's edits: each tells onEdited when it changed the text.
    // Typed or pasted text goes in only whole: a character the filter
    // refuses, or more than maxLength leaves room for, is refused with the
    // alert sound and changes nothing. Carriage returns are dropped, and
    // line feeds too in a one-line field; a field whose filter takes the
    // point and not the comma reads a comma as the point.
    void insert(const UnicodeString& typed);
    void deleteSelection();
    void copy() const;
    void cut();
    void paste();
    void undo();
    void redo();
    void run(TTextEditCommand command);

    // The key's editing, moving or typing; false for a key the table does
    // not hold (Return in a one-line field, Ctrl with another letter).
    bool key(Word key, char16_t keyChar, TShiftState shift);

private:
    struct State {
        UnicodeString text;
        int caret = 0;
    };
    void replaceSelection(const UnicodeString& text);
    void erase(bool forward, bool word);
    void moveTo(int position, bool extend);
    void restore(std::vector<State>& from, std::vector<State>& to);
    void edited();

    bool multiLine_;
    UnicodeString text_;
    int caret_ = 0;
    int anchor_ = 0;  // the other end of the selection (== caret_ when none)
    std::vector<State> undo_, redo_;
    int telling_ = 0;  // onEdited is running
};
