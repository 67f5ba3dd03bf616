// The display services of the operating-system layer, answered from the
// window system once the application object has started it.
#include "platform/os/MoDisplayServices.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Keys.h"
#include "platform/ui/MoTestLayout.h"
#include "platform/ui/Platform.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QMouseEvent>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace {
// Holds no state of its own: each call asks Qt or the form layer afresh, so a single instance can
// serve the whole program.
class UiDisplayServices : public MoDisplayServices {
public:
    std::vector<MoScreenFrame> screens() override {
        std::vector<MoScreenFrame> out;
        for (QScreen* s : QGuiApplication::screens()) {
            QRect g = s->geometry();
            out.push_back({double(g.x()), double(g.y()), double(g.width()), double(g.height())});
        }
        return out;
    }
    void pointerPosition(double& x, double& y) override {
        QPoint p = QCursor::pos();
        x = p.x();
        y = p.y();
    }
    void warpPointer(int x, int y) override { QCursor::setPos(x, y); }
    bool isSpaceKeyDown() override { return MoIsKeyDown(vkSpace); }
    TShiftState modifierKeys() override {
        // Asks for the keys held now, not those of the last event handled. Control is told as
        // ssCommand and Meta as ssCtrl, so Ctrl+Shift gives ssShift and ssCommand.
        Qt::KeyboardModifiers m = QGuiApplication::queryKeyboardModifiers();
        TShiftState s;
        if (m & Qt::ShiftModifier) s << ssShift;
        if (m & Qt::AltModifier) s << ssAlt;
        if (m & Qt::ControlModifier) s << ssCommand;
        if (m & Qt::MetaModifier) s << ssCtrl;
        return s;
    }
    bool setClipboardText(const UnicodeString& text) override {
        if (!QGuiApplication::clipboard())
            return false;
        MoClipboardSetText(text);
        return true;
    }
    void beep() override {
        MoTestLayoutBeeped();
        QApplication::beep();
    }
    void raiseWindow(void* nativeWindow) override {
        // The handle may be either a native window id or a QWidget pointer, so both are compared.
        // A handle that matches no top-level widget changes nothing.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (reinterpret_cast<void*>(w->winId()) == nativeWindow || static_cast<void*>(w) == nativeWindow) {
                w->raise();
                w->activateWindow();
            }
    }
    void activateMainWindowWhenNoneIsActive() override {
        if (Screen && !Screen->ActiveForm() && Application && Application->MainForm())
            Application->MainForm()->Activate();
    }
    bool isModalWindowShown() override { return MoIsModalWindowShown(); }
    bool browseFolder(const std::string& title, const std::string& startFolder, std::string& chosen) override {
        // Goes in as the start folder and comes back as the chosen one; on cancel `chosen` keeps
        // what the caller had in it.
        UnicodeString folder(startFolder);
        if (!SelectDirectory(UnicodeString(title), UnicodeString(), folder))
            return false;
        chosen = folder.ToUtf8();
        return true;
    }
    // The event is a mouse event the window system delivers, the view the
    // widget it is delivered to.
    bool eventLocationInView(void* event, void* view, float& x, float& y) override {
        // The pointer must really be a QEvent, since the first cast is unchecked; an event without
        // a single point gives false and leaves x and y alone.
        auto* mouse = dynamic_cast<QSinglePointEvent*>(static_cast<QEvent*>(event));
        if (!mouse)
            return false;
        // Goes through the global position, so the result does not depend on which widget the
        // event's own local position refers to.
        QPointF p = static_cast<QWidget*>(view)->mapFromGlobal(mouse->globalPosition());
        x = float(p.x());
        y = float(p.y());
        return true;
    }
};
}  // namespace

void MoInstallUiDisplayServices() {
    // Static, because the layer is handed a bare pointer: the object has to outlive this call.
    // Calling again registers the same object.
    static UiDisplayServices services;
    setMoDisplayServices(&services);
}
