#pragma once
// Forms (top-level windows holding a control tree), the application object
// and the screen. A form's controls, properties and handler bindings come
// from its form resource; see README.md for the resource format.

#include "platform/ui/Control.h"

#include <any>
#include <map>
#include <memory>
#include <optional>
#include <typeindex>
#include <vector>

class TMainMenu;
class TStyleBook;

enum class TFmxFormBorderStyle { None, Single, Sizeable, ToolWindow, SizeToolWin };
enum TBorderIcon { biSystemMenu = 1, biMinimize = 2, biMaximize = 4, biHelp = 8 };
using TBorderIcons = int;
enum class TFormPosition {
    Designed, Default, DefaultPosOnly, DefaultSizeOnly, ScreenCenter, DesktopCenter, MainFormCenter, OwnerFormCenter
};
enum class TWindowState { wsNormal, wsMinimized, wsMaximized };
enum class TFormStyle { Normal, Popup, StayOnTop };
enum TFmxFormStateItem { fsRecreating = 1, fsModal = 2, fsReleased = 4, fsInDesigner = 8, fsWasNotShown = 16,
                         fsShowing = 32, fsActivated = 64 };
using TFmxFormState = int;

class TCommonCustomForm : public TFmxObject {
    MO_DECLARE_CLASS(TCommonCustomForm)
public:
    explicit TCommonCustomForm(TComponent* owner);
    ~TCommonCustomForm() override;
    TCommonCustomForm* AsForm() override { return this; }

    const UnicodeString& Caption() const { return caption_; }
    void SetCaption(const UnicodeString& caption);

    // Window geometry in screen coordinates, with the window manager's
    // frame; the client area excludes the menu bar and the frame. A size
    // set before the window manager has framed the window is the size it
    // has with its frame once framed.
    int Left() const;
    int Top() const;
    void SetLeft(int left);
    void SetTop(int top);
    int Width() const;
    int Height() const;
    void SetWidth(int width);
    void SetHeight(int height);
    void SetBounds(int left, int top, int width, int height);
    TRect Bounds() const { return {Left(), Top(), Left() + Width(), Top() + Height()}; }
    int ClientWidth() const { return clientWidth_; }
    int ClientHeight() const { return clientHeight_; }
    void SetClientWidth(int width);
    void SetClientHeight(int height);
    TRectF ClientRect() const { return {0, 0, float(clientWidth_), float(clientHeight_)}; }
    TPointF ClientToScreen(TPointF p) const;
    TPointF ScreenToClient(TPointF p) const;

    TFmxFormBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TFmxFormBorderStyle style);
    TBorderIcons BorderIcons() const { return borderIcons_; }
    void SetBorderIcons(TBorderIcons icons);
    TFormPosition Position() const { return position_; }
    void SetPosition(TFormPosition position) { position_ = position; }
    TFormStyle FormStyle() const { return formStyle_; }
    void SetFormStyle(TFormStyle style);
    TWindowState WindowState() const;
    // Keeps the full-screen flag: a full-screen window set to normal or
    // maximised stays full screen (leaving it is SetFullScreen(false)).
    void SetWindowState(TWindowState state);
    bool FullScreen() const;
    void SetFullScreen(bool fullScreen);
    bool Transparency() const { return transparency_; }
    void SetTransparency(bool transparent);
    TBrush* Fill() { return &fill_; }
    TBounds* Padding() { return &padding_; }
    TFmxFormState FormState() const { return formState_; }
    bool Visible() const;
    void SetVisible(bool visible);
    bool Active() const;
    void Activate();
    TCursor Cursor() const { return cursor_; }
    void SetCursor(TCursor cursor);
    TStyleBook* StyleBook() const { return styleBook_; }
    void SetStyleBook(TStyleBook* book);
    // The form's menu bar (shown above the client area), or null.
    TMainMenu* MainMenu() const { return mainMenu_; }

    void Show();
    // Runs the events until the shown window has been drawn on the screen
    // (a window manager maps it a while after Show), for at most timeoutMs;
    // false when it was not.
    bool WaitUntilDrawn(int timeoutMs);
    void Hide();
    // Asks OnCloseQuery, then runs OnClose; a modal form ends with mrCancel.
    void Close();
    bool CloseQuery();
    // Runs the form modally until ModalResult is set; returns it. Modal runs nest.
    TModalResult ShowModal();
    TModalResult ModalResult() const { return modalResult_; }
    void SetModalResult(TModalResult result);

    // Focus inside the form.
    TControl* Focused() const { return focused_; }
    void SetFocused(TControl* control);
    // The controls Tab goes through, in its order: the shown, enabled and
    // focusable tab stops in reading order (rows from the top, each from the
    // left, container by container); siblings given a TabOrder keep that
    // order among themselves. A control the user cannot see (wholly
    // transparent, or outside the client area or a control that clips it,
    // once its scroll boxes are scrolled) is none.
    std::vector<TControl*> TabStops();
    // Moves the focus to the next (or previous) tab stop, scrolled into
    // view; false when none.
    bool SelectNext(bool forward = true);
    TControl* Captured() const { return captured_; }
    // The control captures the mouse (null: none). A control it is taken
    // from hears DoCaptureLost, unless it or the form is going away: a press
    // it held ends as its release would, where the pointer was last seen.
    // Taken while the handler of that press runs, the press ends once the
    // handler returns (what the press began is whole only then); taken by
    // another control from the holder's own handlers, the press goes on
    // with that control and the holder hears nothing (it handed it on).
    void SetCaptured(TControl* control);
    // The control holds the pointer that a native window laid over it (a GL
    // view) took with a press, as a captured control does, but nothing is
    // grabbed: the window system gives that window the moves and the
    // release. A press, or a move with no button held, that reaches the form
    // meanwhile tells that the release went unseen: the control hears it.
    void SetCapturedForNativeWindow(TControl* control);
    // Pointer input of a native window laid over the control, at the
    // control's coordinates, to its handlers (no focus, no click): a press
    // holds the pointer for the control (SetCapturedForNativeWindow) until
    // the release, the press and the moves are where a press cut off ends,
    // and a move with no button held meanwhile tells that the release went
    // unseen. A drag in progress takes what is its own.
    void NativeWindowPointer(TControl* control, MoPointerEvent event, TMouseButton button, TShiftState shift,
                             TPointF local);
    // The capture ends as a release ends it: the control that held it
    // hears nothing.
    void EndCapture();
    // A press, move or release for the mouse handler alone of the control
    // that holds the mouse, else of the control under the point, at whole
    // coordinates of that control: no focus, no click, no other control
    // (the shell's middle button). A press holds the control it reaches, as
    // the form's own presses do, until a release that leaves no button held.
    // What the handler throws is reported (Application's Guard).
    void MouseToHandler(MoPointerEvent event, TMouseButton button, TShiftState shift, TPointF clientPoint,
                        bool buttonStillHeld);
    TControl* Hovered() const { return hovered_; }

    // Controls of the client area, topmost first.
    TControl* ObjectAtPoint(TPointF clientPoint);

    // The form's own input handling: keys go to the focused control, then to
    // OnKeyDown, then to Tab, Escape and Return handling.
    virtual void KeyDown(Word& key, char16_t& keyChar, TShiftState shift);
    // A dialog whose OnKeyDown ends it by Return and Escape hears them before
    // a focused button or drop-down, which would press itself with them; any
    // other focused control (a text field committing what was typed) still
    // has them first, and Space still presses the focused button.
    bool DialogKeysFirst() const { return dialogKeysFirst_; }
    void SetDialogKeysFirst(bool first) { dialogKeysFirst_ = first; }
    virtual void KeyUp(Word& key, char16_t& keyChar, TShiftState shift);
    virtual void MouseDown(TMouseButton button, TShiftState shift, float x, float y);
    virtual void MouseMove(TShiftState shift, float x, float y);
    virtual void MouseUp(TMouseButton button, TShiftState shift, float x, float y);
    virtual void MouseWheel(TShiftState shift, int wheelDelta, bool& handled);
    virtual void MouseLeave();
    virtual void DragEnter(const TDragObject& data, TPointF point);
    virtual void DragOver(const TDragObject& data, TPointF point, TDragOperation& operation);
    virtual void DragDrop(const TDragObject& data, TPointF point);
    virtual void DragLeave();
    virtual void Resize();
    virtual void Activated();
    virtual void Deactivated();
    // Paints the whole client area (the form's fill and every control).
    void PaintTo(TCanvas* canvas);
    void Invalidate();
    void InvalidateRect(const TRectF& clientRect);
    void Realign();
    // Grabs the client area into a new bitmap (the caller owns it).
    TBitmap* MakeScreenshot();

    TNotifyEvent OnCreate;
    TNotifyEvent OnDestroy;
    TNotifyEvent OnShow;
    TNotifyEvent OnHide;
    TCloseEvent OnClose;
    TCloseQueryEvent OnCloseQuery;
    TNotifyEvent OnActivate;
    TNotifyEvent OnDeactivate;
    TNotifyEvent OnResize;
    TKeyEvent OnKeyDown;
    TKeyEvent OnKeyUp;
    TMouseEvent OnMouseDown;
    TMouseMoveEvent OnMouseMove;
    TMouseEvent OnMouseUp;
    TMouseWheelEvent OnMouseWheel;
    TDragEnterEvent OnDragEnter;
    TDragOverEvent OnDragOver;
    TDragDropEvent OnDragDrop;
    TNotifyEvent OnDragLeave;

    // --- Form resources ---
    // Binds a field to the control of that name in the resource.
    template <class T>
    void BindField(const UnicodeString& name, T*& field) {
        fieldBinders_[name] = [&field](TFmxObject* object) {
            field = dynamic_cast<T*>(object);
            return field != nullptr;
        };
    }
    // Registers a method of the form as a handler the resource can name.
    template <class Form, class R, class... Args>
    void BindHandler(const UnicodeString& name, R (Form::*method)(Args...)) {
        Form* self = dynamic_cast<Form*>(this);
        handlers_.insert_or_assign(name, Handler{std::type_index(typeid(R(Args...))), TEvent<R(Args...)>(self, method)});
    }
    // Creates the controls of the named resource (Main/Res/forms/<name>.form)
    // under this form, sets the bound fields and handlers, then runs OnCreate.
    // Raises EResNotFound / EParserError with the resource's name and line.
    void LoadResource(const UnicodeString& resourceName);
    // The same from resource text (tests and generated forms).
    void LoadResourceText(const UnicodeString& text, const UnicodeString& sourceName);

    struct Handler {
        std::type_index type;
        std::any event;  // a TEvent of the handler's signature
    };
    const Handler* FindHandler(const UnicodeString& name) const;
    bool BindFieldObject(const UnicodeString& name, TFmxObject* object);

    // Layer internals.
    struct Impl;
    Impl& impl() { return *impl_; }
    // While held, a parent that the form resource gave no size moves no
    // anchored control as it changes size: the first alignment of a loaded
    // resource gives such a parent its designed size, in which the resource
    // placed its controls.
    bool AnchorsHeld() const { return anchorsHeld_; }
    void SetAnchorsHeld(bool held) { anchorsHeld_ = held; }
    void ControlDestroying(TControl* control);
    void ControlHidden(TControl* control);
    void ChildLayoutChanged(TControl* child);
    void SetMainMenu(TMainMenu* menu);
    void SetFormStateFlag(TFmxFormStateItem flag, bool on);
    void ClientResized(int width, int height);
    void DoShowEvent();
    void DoHideEvent();

    // Raises OnDestroy (once) while the form is still whole.
    void BeforeDestruction() override;

protected:
    void DoAddObject(TFmxObject* child) override;
    void DoRemoveObject(TFmxObject* child) override;
    virtual void DoClose(TCloseAction& action);
    virtual void DoCreate();

private:
    friend class MoModalRun;
    void applyPosition();
    static void releasePointerOfEveryForm();
    void endUnseenDragPress(MoPointerEvent event, TPointF clientPoint, bool dragButtonHeld);
    void moveCapture(TControl* control, bool grab);
    void captureMouse(TControl* control, bool grab);
    // The press that holds the captured control: its button, and the shift
    // state and the client point of the pointer last seen.
    struct HeldPress {
        TMouseButton button = mbLeft;
        TShiftState shift;
        TPointF client;
    };
    // A press reaches the captured control (the first press of a capture
    // holds it); a move of the pointer it holds.
    void notePress(TMouseButton button, TShiftState shift, TPointF client);
    void noteMove(TShiftState shift, TPointF client);
    // Tells the control it was taken from, at once or once the handler of
    // its press returns.
    void tellCaptureLost(TControl* lost, const std::optional<HeldPress>& press);
    // Runs a press handler of the control; a capture taken from it meanwhile
    // is told once the handler returns.
    void runPressHandler(TControl* control, bool firstPress, const std::function<void()>& handler);
    // Runs a move handler of the control that holds the pointer (a capture it
    // gives another control meanwhile is handed on).
    void runMoveHandler(TControl* control, const std::function<void()>& handler);
    // A native window took the press of the control that holds the pointer.
    bool capturedForNativeWindow() const { return captured_ && heldByNativeWindow_; }
    std::unique_ptr<Impl> impl_;
    bool anchorsHeld_ = false;
    UnicodeString caption_;
    int clientWidth_ = 640, clientHeight_ = 480;
    TFmxFormBorderStyle borderStyle_ = TFmxFormBorderStyle::Sizeable;
    TBorderIcons borderIcons_ = biSystemMenu | biMinimize | biMaximize;
    TFormPosition position_ = TFormPosition::DefaultPosOnly;
    TFormStyle formStyle_ = TFormStyle::Normal;
    bool transparency_ = false;
    TBrush fill_;
    TBounds padding_;
    TFmxFormState formState_ = fsWasNotShown;
    TCursor cursor_ = crDefault;
    TStyleBook* styleBook_ = nullptr;
    TMainMenu* mainMenu_ = nullptr;
    TModalResult modalResult_ = mrNone;
    TControl* focused_ = nullptr;
    TControl* captured_ = nullptr;
    bool heldByNativeWindow_ = false;
    TControl* hovered_ = nullptr;
    TControl* dragTarget_ = nullptr;
    TControl* mouseDownTarget_ = nullptr;
    bool pressTookFocus_ = false;  // the press on mouseDownTarget_ gave it the focus
    std::optional<HeldPress> heldPress_;
    // The control whose handler of the press that took the capture runs, and
    // the loss told once it returns; the control whose pointer handler runs.
    TControl* pressHandled_ = nullptr;
    TControl* handling_ = nullptr;
    struct HeldBackLoss {
        TControl* control = nullptr;
        std::optional<HeldPress> press;
    };
    std::optional<HeldBackLoss> heldBackLoss_;
    bool dialogKeysFirst_ = false;
    bool realigning_ = false;
    bool destroyRaised_ = false;
    std::map<UnicodeString, std::function<bool(TFmxObject*)>> fieldBinders_;
    std::map<UnicodeString, Handler> handlers_;
};

class TForm : public TCommonCustomForm {
    MO_DECLARE_CLASS(TForm)
public:
    explicit TForm(TComponent* owner);
};

// The application object: the event loop, the main form and the handler
// of exceptions that escape event handlers.
class TApplication : public TComponent {
    MO_DECLARE_CLASS(TApplication)
public:
    TApplication();
    ~TApplication() override;

    // Creates the window system connection; safe to call more than once.
    // Without arguments it hands the window system the command line given
    // to SetCommandLine, if any.
    void Initialize(int argc = 0, char** argv = nullptr);
    // The process's command line, kept (not copied: main's argv lives as
    // long as the process) for the window system's start.
    void SetCommandLine(int argc, char** argv);
    bool Initialized() const;
    // Handles every pending event and returns.
    void ProcessMessages();
    // Runs the event loop until Terminate (or the main form closes).
    void Run();
    void Terminate();
    bool Terminated() const { return terminated_; }
    // Tests that ended the application let the next ones run in the same
    // process, modal loops included.
    void ResumeAfterTerminateForTest();
    TCommonCustomForm* MainForm() const { return mainForm_; }
    void SetMainForm(TCommonCustomForm* form) { mainForm_ = form; }
    const UnicodeString& Title() const { return title_; }
    void SetTitle(const UnicodeString& title) { title_ = title; }
    // Reports an exception that escaped a handler: OnException when set,
    // otherwise a message box with its text.
    void HandleException(TObject* sender, const std::exception& e);
    // The standard display of an exception: a message box with its text.
    void ShowException(const std::exception& e);
    // Runs a handler, routing what it throws to HandleException.
    void Guard(TObject* sender, const std::function<void()>& fn);

    TExceptionEvent OnException;

private:
    bool terminated_ = false;
    int commandLineCount_ = 0;
    char** commandLine_ = nullptr;
    TCommonCustomForm* mainForm_ = nullptr;
    UnicodeString title_;
};

extern TApplication* Application;

// A display of the window system.
struct TDisplay {
    int Index = 0;
    bool Primary = false;
    TRect Bounds;     // whole screen
    TRect WorkArea;   // without panels and docks
    float Scale = 1;  // device pixels per point
};

class TScreen : public TComponent {
    MO_DECLARE_CLASS(TScreen)
public:
    TScreen();
    int FormCount() const;
    TCommonCustomForm* Forms(int index) const;
    TCommonCustomForm* ActiveForm() const;
    void SetActiveForm(TCommonCustomForm* form);
    TCommonCustomForm* FocusedForm() const { return ActiveForm(); }
    // Size of the primary display.
    TSizeF Size() const;
    int Width() const { return int(Size().cx); }
    int Height() const { return int(Size().cy); }
    int DisplayCount() const;
    TDisplay Displays(int index) const;
    TDisplay DisplayFromPoint(TPointF screenPoint) const;
    TDisplay DisplayFromForm(const TCommonCustomForm* form) const;
    TPointF MousePos() const;

    // Layer internals.
    void AddForm(TCommonCustomForm* form);
    void RemoveForm(TCommonCustomForm* form);

private:
    std::vector<TCommonCustomForm*> forms_;
    TCommonCustomForm* active_ = nullptr;
};

extern TScreen* Screen;

// The start and end of every modal run (a modal form, a message box, a file
// panel): the run takes the pointer from whatever held it (a pressed
// control's capture, a drag, a grab) and closes the pop-ups left open (a
// tool strip, a drop-down, a menu), which would take the run's input; when
// the run ends, the form that had the keyboard gets it back.
class MoModalRun {
public:
    MoModalRun();
    ~MoModalRun();
    MoModalRun(const MoModalRun&) = delete;
    MoModalRun& operator=(const MoModalRun&) = delete;

private:
    TCommonCustomForm* opener_;
};
