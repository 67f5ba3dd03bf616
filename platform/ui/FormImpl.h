#pragma once
// Inside of a form for the rest of the layer: the top-level QWidget that
// shows the form, paints its control tree and feeds it the input events.

#include "platform/ui/Forms.h"
#include "platform/ui/QtInput.h"

#include <QEventLoop>
#include <QTimer>

#include <atomic>
#include <QPointer>
#include <QWidget>

#include <map>
#include <optional>

class QMenuBar;

class MoFormWidget : public QWidget {
public:
    explicit MoFormWidget(TCommonCustomForm* form);
    TCommonCustomForm* form() const { return form_; }
    // Height of the menu bar above the client area (0 without one).
    int menuHeight() const;
    QMenuBar* menuBar() const { return menuBar_; }
    void setMenuBar(QMenuBar* bar);
    // Moves the form's hosted native widgets to their controls' places.
    void placeNativeChildren();
    // Gives the keyboard to where the form's focus is: the hosted native
    // widget of the focused control when it takes keys (a grid's table),
    // else the window.
    void keyboardToFocus();

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dragLeaveEvent(QDragLeaveEvent* e) override;
    void dropEvent(QDropEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void changeEvent(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    TCommonCustomForm* form_;
    QMenuBar* menuBar_ = nullptr;
    bool goneWhileMinimized_ = false;  // its window left the screen, minimised
};

// A native widget shown over a control (GL views, video).
struct MoNativeChild {
    TControl* control;
    QPointer<QWidget> widget;
};

struct TCommonCustomForm::Impl {
    std::unique_ptr<MoFormWidget> widget;
    QEventLoop* modalLoop = nullptr;
    bool shownOnce = false;
    bool closing = false;
    bool hiding = false;  // Hide is running (the form raises OnHide itself)
    bool repaintAsked = false;  // asked to repaint whole since its last paint
    bool drawn = false;         // painted since it was last shown
    // Kept by the user-interface thread for readers on other threads.
    std::atomic<bool> minimized{false};
    std::vector<MoNativeChild> natives;
    // Tooltip rectangles by tag (MoAddToolTipRect).
    std::map<int, std::pair<TRectF, UnicodeString>> toolTips;
    // The window manager's frame (left + right, top + bottom) as last seen:
    // Qt forgets it while the window is hidden. Until the window has had
    // one, it is taken to get the frame of its type of window.
    QSize frame{0, 0};
    bool frameSeen = false;
    // Placed by the program to lie wholly on its screen (at the pointer,
    // centred): it is kept there when its frame comes, also at a size set
    // after the placing; a move elsewhere ends it.
    bool keepOnScreen = false;
    // Maximised and full screen as the window last showed or the program
    // last asked: Qt may drop them when the window manager withdraws the
    // hidden window, and the window shows again with them.
    Qt::WindowStates shownStates;
    // Whether the window was full screen when the size handlers last ran:
    // they read the state, and a window manager may tell of a state after
    // the size it gave for it, or give no new size.
    bool sizedFullScreen = false;
    // Outer sizes and the place set before the window was framed (-1 and
    // none: nothing asked), and whether the window has shown and not yet
    // had its frame.
    int askedWidth = -1, askedHeight = -1;
    std::optional<QPoint> askedPlace;
    bool awaitingFrame = false;
    // Where the framed window was asked to stand once its frame came, until
    // the X server shows it there: a busy window manager may still place it
    // by what it had been asked before, and is then asked again.
    std::optional<QRect> settleTo;
    int settleAsks = 0, settleLooks = 0;
    // Looks for the frame while it is awaited: the window manager may give
    // it by a property of the window alone, which brings the form no event.
    std::unique_ptr<QTimer> frameWatch;
};

// Moves the window's frame to the point (the frame's top left corner).
void MoMoveFrame(TCommonCustomForm::Impl& impl, QPoint at);
// Notes before a showing whether a window manager will frame the window.
void MoNoteWindowManager();
// Honours what was asked of the form's size and place once the window
// manager has framed its window: called at every move, resize and showing.
void MoFollowWindowFrame(TCommonCustomForm* form);
// Whether the shown window has had its frame and what was asked is honoured.
bool MoWindowFrameSettled(TCommonCustomForm* form);
// Compares the framed window on the X server with where it was asked to
// stand, and asks again where the window manager put it elsewhere.
void MoCheckWindowFrameOnServer(TCommonCustomForm* form);
// Whether the window manager has said what the window's frame is (its
// frame extents): the word it gives once the frame is made.
bool MoFrameExtentsGiven(const QWidget* w);
// Follows the frame of a window shown a moment ago until it has settled.
void MoWatchWindowFrame(TCommonCustomForm* form);

int MoQtCursorShape(TCursor cursor);
// Hosts a native widget over a control of a form; it follows the control's
// place and visibility at every layout pass. The form's window owns the
// widget; when the control goes, the widget is hidden and left alone. A
// widget that takes the keyboard (by a click) focuses its control, and
// hands Tab and Shift+Tab to the form, which moves the focus on.
void MoHostNativeWidget(TControl* control, QWidget* widget);
// The popup's window belongs to the owner's (its transient child, not owned):
// a window that holds the program modally then lets the pointer and keys
// reach a popup opened from it.
void MoSetPopupOwner(TCommonCustomForm* popup, const TCommonCustomForm* owner);
// Lets a menu or a pop-up list (Qt's, or a form of pop-up style) choose only
// by a press and a release made while it is open (installed once the
// application object exists).
void MoWatchPopupChoices();
// Gives a form's window new flags; a window that shows is shown again (Qt
// hides a window whose flags change), one being hidden is not: Qt takes the
// activation from a window inside its hiding, while it still counts as
// visible, and a show from a deactivation handler there would leave it
// neither hidden nor shown, never to show again.
void MoSetWindowFlags(QWidget* window, Qt::WindowFlags flags);
// Whether the drag in progress holds its pointer grab on that window.
bool MoDragGrabs(const QWidget* window);
