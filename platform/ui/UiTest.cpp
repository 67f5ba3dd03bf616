/*
 * Turns calls such as a click or a key press into Qt events and sends them straight to a form's
 * window, so each has been handled when the call returns. A control's point goes to the form's
 * client area first and then down past the menu bar to the window. The mouse buttons held between
 * calls live in one Driver shared by all forms, which the layer also calls when the pointer is
 * taken or a pop-up menu needs an answer. Posted events and timers run only when the event loop is
 * turned, which ProcessEvents does for a test. The grabbing functions render a form or its window
 * to a picture.
 */
#include "platform/ui/UiTest.h"

#include "platform/rtl/Exceptions.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/BitmapImpl.h"
#include "platform/ui/FormImpl.h"
#include "platform/ui/Keys.h"
#include "platform/ui/Menus.h"
#include "platform/ui/MoUiDriver.h"
#include "platform/ui/QtText.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QThread>
#include <QTimer>
#include <QWheelEvent>

#include <filesystem>

namespace {

// ssCommand becomes ControlModifier and ssCtrl becomes MetaModifier, the way Qt names these keys
// on macOS. Mouse buttons in the shift state, such as ssLeft, are not carried over: an event's
// buttons come from the Driver's held set.
Qt::KeyboardModifiers qtModifiers(TShiftState s) {
    Qt::KeyboardModifiers m;
    if (s.Contains(ssShift)) m |= Qt::ShiftModifier;
    if (s.Contains(ssAlt)) m |= Qt::AltModifier;
    if (s.Contains(ssCommand)) m |= Qt::ControlModifier;
    if (s.Contains(ssCtrl)) m |= Qt::MetaModifier;
    return m;
}

Qt::MouseButton qtButton(TMouseButton b) {
    return b == mbRight ? Qt::RightButton : b == mbMiddle ? Qt::MiddleButton : Qt::LeftButton;
}

MoFormWidget* widgetOf(TCommonCustomForm* form) { return form->impl().widget.get(); }

// The client area starts below the menu bar: with a bar 24 high, client point (10, 5) is window
// point (10, 29).
QPointF windowPoint(TCommonCustomForm* form, TPointF client) {
    return QPointF(client.X, client.Y + widgetOf(form)->menuHeight());
}

// The harness's state, kept as the layer tells it: the buttons pressed and
// not released, which count as released when the window system's pointer
// is taken (their release went to what took it); the answer to pop-up
// menus and where the last one showed. One for the run, the layer's driver
// from the start.
class Driver final : public MoUiDriver {
public:
    // Built at the first call and kept until the program ends; the constructor installs it as the
    // layer's driver.
    static Driver& instance() {
        static Driver driver;
        return driver;
    }

    // Without this a move sent after the take would still report the button as down, and the form
    // would see a drag that had ended.
    void pointerTaken() override { held = Qt::NoButton; }
    void popupMenuShownAt(TPointF screenPoint) override { lastPopupPoint = screenPoint; }
    // False leaves `chosen` untouched and the menu to the layer. True with a null `chosen` is an
    // answer as well: the menu was dismissed.
    bool choosePopupItem(const std::vector<TMenuItem*>& items, TMenuItem*& chosen) override {
        if (!chooser)
            return false;
        chosen = chooser(items);
        return true;
    }

    Qt::MouseButtons held;
    std::function<TMenuItem*(const std::vector<TMenuItem*>&)> chooser;
    TPointF lastPopupPoint;

private:
    // MoSetUiDriver hands back the driver it replaces, which the destructor puts back so that the
    // layer is not left pointing at a destroyed object.
    Driver() : previous_(MoSetUiDriver(this)) {}
    ~Driver() { MoSetUiDriver(previous_); }

    MoUiDriver* previous_;
};
// Forces the driver into place during static initialisation, not at the first event sent, so it
// hears of what happens before then too.
[[maybe_unused]] const bool driverInstalled = (Driver::instance(), true);

// The held set is updated before the event is built, because Qt counts the button in a press's
// buttons and leaves it out of its release's. Left down, right down, left up therefore report
// left, then left and right, then right alone.
void sendMouse(TCommonCustomForm* form, QEvent::Type type, TPointF client, Qt::MouseButton button,
               TShiftState shift) {
    MoFormWidget* w = widgetOf(form);
    QPointF local = windowPoint(form, client);
    QPointF global = w->mapToGlobal(local);
    Qt::MouseButtons& held = Driver::instance().held;
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick)
        held |= button;
    else if (type == QEvent::MouseButtonRelease)
        held &= ~button;
    // A move names no button of its own; what makes it a drag is the held set.
    QMouseEvent e(type, local, local, global, type == QEvent::MouseMove ? Qt::NoButton : button, held,
                  qtModifiers(shift));
    QCoreApplication::sendEvent(w, &e);
}

TPointF centre(const TControl* c) { return {c->Width() / 2, c->Height() / 2}; }

struct QtKey {
    int key;
    QString text;
    bool keypad = false;
};

// Gives the Qt key and the text that a press would carry. Letters and digits are reckoned from the
// start of their range: vkA + 2 with Shift is Key_C with "C". A letter with ssCommand has no text,
// so it acts as a shortcut and types nothing. Digits keep their text under Shift; Type can send
// the symbols.
QtKey qtKeyOf(Word vk, TShiftState shift) {
    bool upper = shift.Contains(ssShift);
    if (vk >= vkA && vk <= vkZ) {
        QChar c = QChar(char16_t((upper ? u'A' : u'a') + (vk - vkA)));
        return {Qt::Key_A + (vk - vkA), shift.Contains(ssCommand) ? QString() : QString(c)};
    }
    if (vk >= vk0 && vk <= vk9)
        return {Qt::Key_0 + (vk - vk0), QString(QChar(char16_t(u'0' + (vk - vk0))))};
    if (vk >= vkNumpad0 && vk <= vkNumpad9)
        return {Qt::Key_0 + (vk - vkNumpad0), QString(QChar(char16_t(u'0' + (vk - vkNumpad0)))), true};
    if (vk >= vkF1 && vk <= vkF12)
        return {Qt::Key_F1 + (vk - vkF1), {}};
    switch (vk) {
    case vkReturn: return {Qt::Key_Return, "\r"};
    case vkEscape: return {Qt::Key_Escape, QString(QChar(27))};
    // Qt reports Shift+Tab as a key of its own, Key_Backtab, and moves the focus backwards on
    // that.
    case vkTab: return {upper ? Qt::Key_Backtab : Qt::Key_Tab, "\t"};
    case vkBack: return {Qt::Key_Backspace, QString(QChar(8))};
    case vkDelete: return {Qt::Key_Delete, QString(QChar(127))};
    case vkInsert: return {Qt::Key_Insert, {}};
    case vkHome: return {Qt::Key_Home, {}};
    case vkEnd: return {Qt::Key_End, {}};
    case vkPrior: return {Qt::Key_PageUp, {}};
    case vkNext: return {Qt::Key_PageDown, {}};
    case vkLeft: return {Qt::Key_Left, {}};
    case vkUp: return {Qt::Key_Up, {}};
    case vkRight: return {Qt::Key_Right, {}};
    case vkDown: return {Qt::Key_Down, {}};
    case vkSpace: return {Qt::Key_Space, " "};
    case vkAdd: return {Qt::Key_Plus, "+", true};
    case vkSubtract: return {Qt::Key_Minus, "-", true};
    case vkMultiply: return {Qt::Key_Asterisk, "*", true};
    case vkDivide: return {Qt::Key_Slash, "/", true};
    case vkDecimal: return {Qt::Key_Period, ".", true};
    case vkMinus: return {upper ? Qt::Key_Underscore : Qt::Key_Minus, upper ? "_" : "-"};
    case vkEqual: return {upper ? Qt::Key_Plus : Qt::Key_Equal, upper ? "+" : "="};
    case vkSemicolon: return {upper ? Qt::Key_Colon : Qt::Key_Semicolon, upper ? ":" : ";"};
    case vkComma: return {upper ? Qt::Key_Less : Qt::Key_Comma, upper ? "<" : ","};
    case vkPeriod: return {upper ? Qt::Key_Greater : Qt::Key_Period, upper ? ">" : "."};
    case vkSlash: return {upper ? Qt::Key_Question : Qt::Key_Slash, upper ? "?" : "/"};
    case vkShift: return {Qt::Key_Shift, {}};
    case vkControl: return {Qt::Key_Control, {}};
    case vkMenu: return {Qt::Key_Alt, {}};
    default: return {Qt::Key_unknown, {}};
    }
}

// Where the window system sends a key pressed in the form's window: to the
// pop-up that Qt shows itself (a menu, a drop-down's rows), which holds the
// keyboard while it is open; else to the native child of the window that
// has the focus; else to the window.
QWidget* keyboardOf(TCommonCustomForm* form) {
    // A form shown as a pop-up is a MoFormWidget and is passed over here: its keys are sent by
    // naming that form.
    QWidget* popup = QApplication::activePopupWidget();
    if (popup && !dynamic_cast<MoFormWidget*>(popup))
        return popup;
    MoFormWidget* w = widgetOf(form);
    // focusWidget gives the child last focused in this window even while the window is not active,
    // so keys reach it without ActivateWindow. The window is not its own ancestor, so focus on the
    // window itself also ends in `w`.
    QWidget* focus = w->focusWidget();
    return focus && w->isAncestorOf(focus) ? focus : w;
}

void sendKey(TCommonCustomForm* form, const QtKey& k, TShiftState shift) {
    Qt::KeyboardModifiers m = qtModifiers(shift);
    if (k.keypad)
        m |= Qt::KeypadModifier;
    // The press may move the keyboard (close a menu, open one): the release
    // goes where it is then.
    QKeyEvent press(QEvent::KeyPress, k.key, m, k.text);
    QCoreApplication::sendEvent(keyboardOf(form), &press);
    QKeyEvent release(QEvent::KeyRelease, k.key, m, k.text);
    QCoreApplication::sendEvent(keyboardOf(form), &release);
}

}  // namespace

namespace MoUiTest {

// A null form, an unknown name and a component that is not a TControl all raise, so the result is
// never null. The typed Find in the header casts once more and gives null when the control is of
// another class.
TControl* Find(TCommonCustomForm* form, const UnicodeString& name) {
    auto* c = form ? dynamic_cast<TControl*>(form->FindChild(name)) : nullptr;
    if (!c)
        throw EArgumentException(u"No control named " + name);
    return c;
}

// The button stays in the held set until a MouseUp or a taken pointer, so moves sent in between
// are drags. No move comes first, unlike in Click.
void MouseDown(TControl* c, TPointF local, TMouseButton button, TShiftState shift) {
    TCommonCustomForm* form = c->Root();
    sendMouse(form, QEvent::MouseButtonPress, c->LocalToAbsolute(local), qtButton(button), shift);
}

void MouseMove(TControl* c, TPointF local, TShiftState shift) {
    TCommonCustomForm* form = c->Root();
    sendMouse(form, QEvent::MouseMove, c->LocalToAbsolute(local), Qt::NoButton, shift);
}

void MouseUp(TControl* c, TPointF local, TMouseButton button, TShiftState shift) {
    TCommonCustomForm* form = c->Root();
    sendMouse(form, QEvent::MouseButtonRelease, c->LocalToAbsolute(local), qtButton(button), shift);
}

void MouseMoveTo(TCommonCustomForm* form, TPointF client, TShiftState shift) {
    sendMouse(form, QEvent::MouseMove, client, Qt::NoButton, shift);
}

const char* Name(PointerTaker taker) { return taker == PointerTaker::ModalRun ? "a modal run" : "a pop-up"; }

void TakePointer(PointerTaker taker) {
    if (taker == PointerTaker::ModalRun) {
        // The object's lifetime is the modal run: it starts here and ends at the return.
        MoModalRun run;
        return;
    }
    TForm popup(nullptr);
    popup.SetFormStyle(TFormStyle::Popup);
    popup.Show();
    popup.Hide();
}

void Click(TControl* c, TMouseButton button, TShiftState shift) { Click(c, centre(c), button, shift); }

// The move comes first, so the form sees the pointer arrive before the press. The point is worked
// out once, so the release lands where the press did even if a handler moves the control; the form
// itself must outlive the release.
void Click(TControl* c, TPointF local, TMouseButton button, TShiftState shift) {
    TCommonCustomForm* form = c->Root();
    TPointF p = c->LocalToAbsolute(local);
    sendMouse(form, QEvent::MouseMove, p, Qt::NoButton, shift);
    sendMouse(form, QEvent::MouseButtonPress, p, qtButton(button), shift);
    sendMouse(form, QEvent::MouseButtonRelease, p, qtButton(button), shift);
}

void DoubleClick(TControl* c, TMouseButton button) { DoubleClick(c, centre(c), button); }

// Follows Qt's order for a double click: the second press arrives as MouseButtonDblClick in place
// of a MouseButtonPress, and each of the two has its release.
void DoubleClick(TControl* c, TPointF local, TMouseButton button) {
    TCommonCustomForm* form = c->Root();
    TPointF p = c->LocalToAbsolute(local);
    const Qt::MouseButton b = qtButton(button);
    sendMouse(form, QEvent::MouseButtonPress, p, b, {});
    sendMouse(form, QEvent::MouseButtonRelease, p, b, {});
    sendMouse(form, QEvent::MouseButtonDblClick, p, b, {});
    sendMouse(form, QEvent::MouseButtonRelease, p, b, {});
}

// The moves are evenly spaced and the last one lands on `to`: from X 0 to 100 in 4 steps they come
// at 25, 50, 75 and 100. A step count below 1 is taken as 1, which also keeps the division from
// zero. If a handler lets the pointer be taken midway, the remaining moves carry no button.
void Drag(TCommonCustomForm* form, TPointF from, TPointF to, int steps) {
    sendMouse(form, QEvent::MouseMove, from, Qt::NoButton, {});
    sendMouse(form, QEvent::MouseButtonPress, from, Qt::LeftButton, {});
    steps = std::max(steps, 1);
    for (int i = 1; i <= steps; ++i) {
        float t = float(i) / float(steps);
        TPointF p{from.X + (to.X - from.X) * t, from.Y + (to.Y - from.Y) * t};
        sendMouse(form, QEvent::MouseMove, p, Qt::NoButton, TShiftState{ssLeft});
    }
    sendMouse(form, QEvent::MouseButtonRelease, to, Qt::LeftButton, {});
}

// `delta` is Qt's vertical angle in eighths of a degree, so 120 is one notch of a common wheel.
// The pixel delta stays empty, as from a plain mouse.
void Wheel(TControl* c, int delta, TShiftState shift) {
    TCommonCustomForm* form = c->Root();
    MoFormWidget* w = widgetOf(form);
    QPointF local = windowPoint(form, c->LocalToAbsolute(centre(c)));
    QWheelEvent e(local, w->mapToGlobal(local), QPoint(), QPoint(0, delta), Driver::instance().held,
                  qtModifiers(shift), Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(w, &e);
}

void KeyPress(TCommonCustomForm* form, Word vk, TShiftState shift) { sendKey(form, qtKeyOf(vk, shift), shift); }

// Sends a press and a release for each UTF-16 unit, so a character outside the basic plane arrives
// as two keys. Both "b" and "B" are Key_B, the capital with Shift. Other characters go without
// Shift, and those outside printable ASCII as Key_unknown, known by their text alone.
void Type(TCommonCustomForm* form, const UnicodeString& text) {
    for (char16_t ch : text.str()) {
        QtKey k{Qt::Key_unknown, QString(QChar(ch))};
        if (ch >= u'a' && ch <= u'z')
            k.key = Qt::Key_A + (ch - u'a');
        else if (ch >= u'A' && ch <= u'Z')
            k.key = Qt::Key_A + (ch - u'A');
        else if (ch >= u'0' && ch <= u'9')
            k.key = Qt::Key_0 + (ch - u'0');
        else if (ch < 128 && ch >= 32)
            k.key = int(ch);  // Qt's codes of printable ASCII keys are their characters
        sendKey(form, k, (ch >= u'A' && ch <= u'Z') ? TShiftState{ssShift} : TShiftState{});
    }
}

bool ActivateWindow(TCommonCustomForm* form) {
    QWidget* window = form->impl().widget.get();
    QApplication::setActiveWindow(window);
    // Lets the window handle the activation before the check below, which would otherwise run
    // ahead of events still queued.
    ProcessEvents();
    return QApplication::activeWindow() == window;
}

// The loop body runs at least once, so 0 still handles what is pending; a larger `ms` is the least
// time spent here, not a limit.
void ProcessEvents(int ms) {
    QElapsedTimer t;
    t.start();
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        // processEvents may leave objects given to deleteLater waiting for an outer loop, so their
        // deletion is carried out here by name.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (ms > 0)
            QThread::msleep(1);
    } while (t.elapsed() < ms);
    // A starved test process may sleep past the deadline in one go: run what
    // fell due meanwhile, so timers shorter than the wait always fire.
    if (ms > 0) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// `done` is asked before the clock and before any event is handled: a condition that already holds
// returns true at once, and one met in the last turn still counts after the time is up.
bool ProcessEventsUntil(const std::function<bool()>& done, int ms) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > ms) return false;
        ProcessEvents(1);
    }
    return true;
}

void Later(std::function<void()> fn, int ms) { QTimer::singleShot(ms, std::move(fn)); }

bool GrabToPng(TCommonCustomForm* form, const UnicodeString& path) {
    // Grab reads an empty path as "write no file" and would succeed, so it is turned away here.
    if (path.IsEmpty()) return false;
    try {
        Grab(form, path);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

std::unique_ptr<TBitmap> Grab(TCommonCustomForm* form, const UnicodeString& path) {
    // Owned from the start, so the picture is freed if making the folder or saving raises.
    std::unique_ptr<TBitmap> picture(form->MakeScreenshot());
    if (!path.IsEmpty()) {
        const std::filesystem::path file(path.ToUtf8());
        // A bare file name has no parent, and create_directories fails on an empty path. A folder
        // that already exists is no error.
        if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path());
        MoBitmapFiles::SaveToFile(*picture, path);
    }
    return picture;
}

// The picture must be a grab of the control's own form, since client points serve as its pixel
// positions. Fractions are cut: a control 7 wide at X 10 has its centre at 13.5 and is read at
// pixel 13.
TAlphaColor ShownAt(const TBitmap& picture, const TControl* control, std::optional<TPointF> local) {
    const TPointF at = control->LocalToAbsolute(local.value_or(centre(control)));
    return picture.Pixel(static_cast<int>(at.X), static_cast<int>(at.Y));
}

namespace {
// Each action's data holds the address of its TMenuItem, which is only compared here. The search
// goes depth first, testing an action before the submenu it opens.
QAction* findAction(const QList<QAction*>& actions, TMenuItem* item) {
    for (QAction* a : actions) {
        if (a->data().value<quintptr>() == quintptr(item))
            return a;
        if (a->menu())
            if (QAction* found = findAction(a->menu()->actions(), item))
                return found;
    }
    return nullptr;
}
}  // namespace

// The folder must exist already: unlike Grab, this makes none, and save then returns false.
bool GrabWindowToPng(TCommonCustomForm* form, const UnicodeString& path) {
    return widgetOf(form)->grab().save(MoQString(path), "PNG");
}

// Opens no menu: the action is looked up and triggered directly. A null form or a form without a
// menu bar gives false like an item not found.
bool ChooseMenuBarItem(TCommonCustomForm* form, TMenuItem* item) {
    QMenuBar* bar = form ? widgetOf(form)->menuBar() : nullptr;
    QAction* action = bar ? findAction(bar->actions(), item) : nullptr;
    if (!action || !action->isEnabled())
        return false;
    action->trigger();
    return true;
}

// An opened menu is a window of its own and missing from the form's grab, so the two are grabbed
// apart and painted into one image.
bool GrabMenuToPng(TCommonCustomForm* form, int index, const UnicodeString& path) {
    MoFormWidget* w = widgetOf(form);
    QMenuBar* bar = w->menuBar();
    if (!bar || index < 0 || index >= bar->actions().size() || !bar->actions()[index]->menu())
        return false;
    QAction* title = bar->actions()[index];
    QMenu* menu = title->menu();
    // This rectangle is in the bar's coordinates but is used as the window's, which holds while
    // the bar sits at the window's top left corner.
    const QRect titleRect = bar->actionGeometry(title);
    menu->popup(w->mapToGlobal(titleRect.bottomLeft()));
    // One turn of the loop lets the menu be shown and laid out before it is grabbed.
    QCoreApplication::processEvents();
    const QPixmap window = w->grab();
    const QPixmap opened = menu->grab();
    menu->hide();
    QImage image(std::max(window.width(), titleRect.left() + opened.width()),
                 std::max(window.height(), titleRect.bottom() + opened.height()), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.drawPixmap(0, 0, window);
    // Marks the open title in the theme's accent, 3A78C2, which is 58, 120, 194. Alpha 160 of 255
    // lets the title's text show through.
    painter.fillRect(titleRect, QColor(58, 120, 194, 160));
    // QRect's bottom is the last row inside it: a title on rows 0 to 23 has its menu drawn from
    // row 24.
    painter.drawPixmap(titleRect.left(), titleRect.bottom() + 1, opened);
    // The painter must let go of the image before it is saved.
    painter.end();
    return image.save(MoQString(path), "PNG");
}

TPointF LastPopupPoint() { return Driver::instance().lastPopupPoint; }

// The chooser stays for later menus until another call replaces it, so whatever it captures must
// live that long; pass an empty function when the test is done.
void SetPopupMenuChooser(std::function<TMenuItem*(const std::vector<TMenuItem*>&)> choose) {
    Driver::instance().chooser = std::move(choose);
}

}  // namespace MoUiTest
