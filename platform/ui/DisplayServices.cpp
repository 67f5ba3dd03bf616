// The display services of the operating-system layer, answered from the
// window system once the application object has started it.
#include "platform/os/MoDisplayServices.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Keys.h"
#include "platform/ui/Platform.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace {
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
    void beep() override { QApplication::beep(); }
    void raiseWindow(void* nativeWindow) override {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (reinterpret_cast<void*>(w->winId()) == nativeWindow || static_cast<void*>(w) == nativeWindow) {
                w->raise();
                w->activateWindow();
            }
    }
};
}  // namespace

void MoInstallUiDisplayServices() {
    static UiDisplayServices services;
    setMoDisplayServices(&services);
}
