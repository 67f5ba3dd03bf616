#pragma once
// Process-wide state of the user interface that many parts of the program
// read: whether a modal dialog or a context menu is shown and whether a
// mouse drag is under way.

#include "platform/rtl/UnicodeString.h"

#include <thread>

// A value with a name tag (the variable's own name). Its address can be
// handed to a scoped value that sets and restores it.
template <typename T>
class MoValueBase {
public:
    MoValueBase(const char16_t* name, T value) : name_(name), value_(value) {}
    MoValueBase& operator=(T value) {
        value_ = value;
        return *this;
    }
    operator T() const { return value_; }
    T* operator&() { return &value_; }
    const UnicodeString& name() const { return name_; }

private:
    UnicodeString name_;
    T value_;
};

// A modal dialog of the program is shown.
extern MoValueBase<bool> gDoesAnyDialogShowModal;
// The user drags with the mouse in a view.
extern MoValueBase<bool> gIsMouseDragging;
// A context menu is being built and shown.
extern bool gShowsPopupMenu;

// The window-system view and mouse event being handled (the user-interface
// layer's handles), set around their handling by the GUI shell and by the
// GL views; both null while no mouse event is handled. Context menus open
// where that event happened.
void MoSetCurrentMouseEvent(void* view, void* event);
void* MoCurrentMouseView();
void* MoCurrentMouseEvent();

// The user-interface thread: the one that runs the program's static
// initialisers and then the event loop.
extern const std::thread::id gMoMainThread;
