// The shell's look at window-system events before the forms see them: keys
// go to the key bindings first, text fields keep their editing keys (Undo
// and Redo by one rule for every field), the middle button and the wheel
// reach controls the way the program expects, and the main window's
// minimise, move and screen changes reach the main window's callbacks. One
// application-wide event filter does it all.
#include "app/foundation/MoScopedValue.h"
#include "app/foundation/MoShellFlags.h"
#include "app/shell/GxImpl.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Keys.h"
#include "platform/ui/Platform.h"
#include "platform/ui/QtInput.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWindowStateChangeEvent>

#include <filesystem>

class GxEventFilter : public QObject {
public:
    bool keys = false;   // keys, window and application events
    bool mouse = false;  // mouse buttons and the wheel
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    bool mouseEvent(QWidget* window, TCommonCustomForm* form, QMouseEvent* e);
    bool wheelEvent(TCommonCustomForm* form, QWheelEvent* e);
    void windowEvent(TCommonCustomForm* form, QWidget* window, QEvent* e);
};

namespace {

// The form whose own window the object is, or null (children of a window,
// menus and other top-level widgets are left alone).
TCommonCustomForm* formWindow(QObject* watched, QWidget*& window) {
    window = watched->isWidgetType() ? static_cast<QWidget*>(watched) : nullptr;
    if (!window || !window->isWindow()) return nullptr;
    TCommonCustomForm* form = MoFormOfWidget(window);
    return form && MoWidgetOfForm(form) == window ? form : nullptr;
}

bool isTextField(TControl* control) {
    return dynamic_cast<TCustomEdit*>(control) || dynamic_cast<TMemo*>(control);
}

std::uint16_t shortCutCode(Word key, TShiftState shift) {
    std::uint16_t code = key;
    if (shift.Contains(ssCtrl)) code += 0x4000;
    if (shift.Contains(ssShift)) code += 0x2000;
    if (shift.Contains(ssAlt)) code += 0x8000;
    if (shift.Contains(ssCommand)) code += 0x1000;
    return code;
}

// The first enabled, visible item of the menu tree that runs a command (it
// opens no submenu) and that the test takes.
template <class Test>
TMenuItem* enabledItem(TFmxObject* parent, const Test& test) {
    for (TFmxObject* child : parent->ChildList()) {
        auto* item = dynamic_cast<TMenuItem*>(child);
        if (!item || !item->Visible() || !item->Enabled()) continue;
        if (!item->ItemsCount() && test(item)) return item;
        if (TMenuItem* found = enabledItem(item, test)) return found;
    }
    return nullptr;
}

TMenuItem* itemWithShortCut(TFmxObject* parent, std::uint16_t code) {
    return enabledItem(parent, [code](TMenuItem* item) { return item->ShortCut() == code; });
}

TMenuItem* itemOfCommand(TFmxObject* parent, const UnicodeString& command) {
    return enabledItem(parent, [&](TMenuItem* item) { return item->TagString() == command; });
}

TPointF clientPoint(TCommonCustomForm* form, QPointF windowPoint) {
    return {float(windowPoint.x()), float(windowPoint.y() - MoMenuHeightOfForm(form))};
}

}  // namespace

bool GxEventFilter::eventFilter(QObject* watched, QEvent* e) {
    const QEvent::Type type = e->type();
    const bool mouseType = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease ||
                           type == QEvent::MouseButtonDblClick || type == QEvent::MouseMove;
    const bool windowType =
        type == QEvent::WindowStateChange || type == QEvent::Move || type == QEvent::ScreenChangeInternal;
    if (!(type == QEvent::KeyPress && keys) && !(mouseType && mouse) && !(type == QEvent::Wheel && mouse) &&
        !(windowType && keys))
        return false;
    QWidget* window = nullptr;
    TCommonCustomForm* form = formWindow(watched, window);
    if (!form) return false;
    GxImpl& impl = GxImpl::instance();
    if (type == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(e);
        Word vk = 0;
        char16_t keyChar = 0;
        MoKeyFromQt(key->key(), key->modifiers(), key->text(), vk, keyChar);
        if (vk == 0 && keyChar == 0) return false;
        const TShiftState shift = MoShiftFromQt(key->modifiers());
        bool used = false;
        if (Application) Application->Guard(form, [&] { used = impl.HandleKeyPress(form, vk, keyChar, shift); });
        return used;
    }
    if (mouseType) return mouseEvent(window, form, static_cast<QMouseEvent*>(e));
    if (type == QEvent::Wheel) return wheelEvent(form, static_cast<QWheelEvent*>(e));
    windowEvent(form, window, e);
    return false;
}

bool GxEventFilter::mouseEvent(QWidget* window, TCommonCustomForm* form, QMouseEvent* e) {
    GxImpl& impl = GxImpl::instance();
    const QEvent::Type type = e->type();
    const bool middle = type == QEvent::MouseMove ? bool(e->buttons() & Qt::MiddleButton)
                                                  : e->button() == Qt::MiddleButton;
    if (type == QEvent::MouseMove) {
        if (impl.cursorHookInstalled) impl.CursorMouseMoved(form->ObjectAtPoint(clientPoint(form, e->position())));
        if (!middle) return false;
    }
    if (middle) {
        TCommonCustomForm* registered = impl.formOfView(window);
        if (!registered) return false;
        TCommonCustomForm* modal = GxImpl::topModalForm();
        if ((gDoesAnyDialogShowModal || modal) && registered != modal) return true;
        TShiftState shift = MoShiftFromQt(e->modifiers());
        shift << ssMiddle;
        if (type == QEvent::MouseButtonDblClick) shift << ssDouble;
        const MoPointerEvent event = type == QEvent::MouseMove            ? MoPointerEvent::Move
                                     : type == QEvent::MouseButtonRelease ? MoPointerEvent::Release
                                                                          : MoPointerEvent::Press;
        const bool buttonStillHeld = e->buttons() & (Qt::LeftButton | Qt::RightButton | Qt::MiddleButton);
        registered->MouseToHandler(event, mbMiddle, shift, clientPoint(registered, e->position()), buttonStillHeld);
        // The form would deliver the button a second time.
        return true;
    }
    if (type == QEvent::MouseMove || e->button() == Qt::MiddleButton) return false;
    // Left and right buttons: handled with their event recorded, so a
    // context menu opens where it happened. A press keeps an outer event.
    void* outerView = MoCurrentMouseView();
    void* outerEvent = MoCurrentMouseEvent();
    MoSetCurrentMouseEvent(window, e);
    static_cast<QObject*>(window)->event(e);
    if (type == QEvent::MouseButtonRelease) MoSetCurrentMouseEvent(nullptr, nullptr);
    else MoSetCurrentMouseEvent(outerView, outerEvent);
    return true;
}

bool GxEventFilter::wheelEvent(TCommonCustomForm* form, QWheelEvent* e) {
    GxImpl& impl = GxImpl::instance();
    TCommonCustomForm* registered = impl.formOfView(MoWidgetOfForm(form));
    if (!registered) return false;
    TCommonCustomForm* modal = GxImpl::topModalForm();
    if ((gDoesAnyDialogShowModal || modal) && registered != modal) return true;
    const TShiftState shift = MoShiftFromQt(e->modifiers(), e->buttons());
    const int delta = shift.Contains(ssShift) ? e->angleDelta().x() : e->angleDelta().y();
    if (delta == 0) return true;
    const TPointF client = clientPoint(registered, e->position());
    if (Application)
        Application->Guard(registered, [&] {
            registered->MouseMove(shift, client.X, client.Y);
            bool handled = false;
            // One step in its direction, whatever the size of the turn.
            registered->MouseWheel(shift, delta > 0 ? 120 : -120, handled);
        });
    return true;
}

void GxEventFilter::windowEvent(TCommonCustomForm* form, QWidget* window, QEvent* e) {
    GxImpl& impl = GxImpl::instance();
    if (form != impl.mainForm) return;
    switch (e->type()) {
    case QEvent::WindowStateChange: {
        const bool was = static_cast<QWindowStateChangeEvent*>(e)->oldState() & Qt::WindowMinimized;
        const bool is = window->isMinimized();
        // The window system hides a minimised window, and the form raises its
        // OnHide for that itself; coming back raises no OnShow of its own.
        if (is && !was) {
            if (impl.onWindowMiniaturize) impl.onWindowMiniaturize(form);
        } else if (was && !is && form->OnShow) {
            form->OnShow(form);
        }
        break;
    }
    case QEvent::Move:
        if (impl.onWindowMove) impl.onWindowMove(form);
        break;
    default:
        if (impl.onWindowScreenChange) impl.onWindowScreenChange(form);
        break;
    }
}

bool GxImpl::HandleKeyPress(TCommonCustomForm* form, Word key, char16_t keyChar, TShiftState shift) {
    TControl* focused = form ? form->Focused() : nullptr;
    const bool textField = isTextField(focused);
    // Backspace edits the field, never the "Del" binding.
    if (key == vkBack && textField) {
        Word back = vkBack;
        char16_t none = 0;
        focused->KeyDown(back, none, TShiftState());
        return true;
    }
    // The field's own editing keys; the menu's commands of those keys do not
    // run as well.
    if (textField) {
        const TTextEditCommand command = TextFieldCommandOf(key, shift);
        if (command == TTextEditCommand::Undo || command == TTextEditCommand::Redo)
            return TextFieldUndoKey(form, focused, command, key, shift);
        if (command != TTextEditCommand::None) return MoRunTextEditCommand(focused, command);
    }
    if (HandleGlobalKeyDownMac(key, shift)) return true;
    // The menu items' shortcuts, from any window of the program. A key that
    // types into a text field stays with the field; while a modal window
    // runs, the main window's menu is blocked with it, and the modal
    // window's controls keep their keys (Space presses the focused button).
    const bool typing = textField && keyChar != 0 && !shift.Contains(ssCommand) && !shift.Contains(ssCtrl);
    if (mainMenu && !typing && !MoIsModalWindowShown())
        if (TMenuItem* item = itemWithShortCut(mainMenu, shortCutCode(key, shift))) {
            item->Click();
            return true;
        }
    return false;
}

TTextEditCommand GxImpl::TextFieldCommandOf(Word key, TShiftState shift) const {
    const TTextEditCommand command = MoTextEditCommandOf(key, shift);
    // The keys the bindings give Undo and Redo are a field's too, unless
    // they type.
    if (command != TTextEditCommand::None || !(shift.Contains(ssCommand) || shift.Contains(ssCtrl))) return command;
    const UnicodeString target = activeTarget ? activeTarget() : UnicodeString();
    for (auto [it, end] = keyBindings.equal_range(shortCutCode(key, shift)); it != end; ++it) {
        const TKeyBindingItem& binding = it->second;
        if (!binding.target.IsEmpty() && binding.target != target) continue;
        if (binding.command == u"Undo") return TTextEditCommand::Undo;
        if (binding.command == u"Redo") return TTextEditCommand::Redo;
    }
    return TTextEditCommand::None;
}

// Undo and Redo in a text field, one rule for every one-line field: where
// the program's Undo may run (a window that takes the program's commands,
// with no modal window over it) they are the program's Undo and Redo, of
// the active pane or editor, and do nothing when it has nothing to undo;
// where it may not (a modal dialog, the rename pop-up) they undo and redo
// the field's own typing. A memo keeps its own everywhere.
bool GxImpl::TextFieldUndoKey(TCommonCustomForm* form, TControl* field, TTextEditCommand command, Word key,
                              TShiftState shift) {
    const TCommonCustomForm* modal = topModalForm();
    const bool programsUndo = !dynamic_cast<TMemo*>(field) && registeredForms.count(form) &&
                              (!MoIsModalWindowShown() || modal == form);
    if (!programsUndo) return MoRunTextEditCommand(field, command);
    // An editor with an undo history of its own takes the keys of its
    // bindings; the rest run as the menu runs them.
    if (HandleGlobalKeyDownMac(key, shift)) return true;
    if (mainMenu)
        if (TMenuItem* item = itemOfCommand(mainMenu, command == TTextEditCommand::Undo ? u"Undo" : u"Redo"))
            item->Click();
    return true;
}

void GxImpl::InstallMethodHooks() {
    if (!QCoreApplication::instance()) return;
    if (!eventFilter) {
        eventFilter = std::make_shared<GxEventFilter>();
        QCoreApplication::instance()->installEventFilter(eventFilter.get());
    }
    eventFilter->keys = true;
}

void GxImpl::InitOSXWorkaroundForMouseEvent() {
    InstallMethodHooks();
    if (eventFilter) eventFilter->mouse = true;
}

void GxImpl::RemoveMethodHooks() {
    if (!eventFilter) return;
    if (QCoreApplication::instance()) QCoreApplication::instance()->removeEventFilter(eventFilter.get());
    eventFilter.reset();
}

TCommonCustomForm* GxImpl::formOfView(void* view) {
    const auto it = viewMap.find(view);
    return it == viewMap.end() ? nullptr : it->second.Get();
}

TCommonCustomForm* GxImpl::topModalForm() {
    QWidget* modal = QApplication::activeModalWidget();
    return modal ? MoFormOfWidget(modal) : nullptr;
}

void GxImpl::OpenLaunchFiles(const std::vector<UnicodeString>& arguments) {
    for (const UnicodeString& argument : arguments) {
        if (argument.IsEmpty() || argument.StartsWith(u"-")) continue;
        std::error_code ec;
        const std::filesystem::path path = std::filesystem::absolute(argument.ToUtf8(), ec);
        if (onOpenFile) onOpenFile(UnicodeString(ec ? argument.ToUtf8() : path.string()));
    }
}

void GxGuiShell::RegisterFormView(TCommonCustomForm* form) {
    if (QWidget* window = MoWidgetOfForm(form))
        GxImpl::instance().viewMap[window] = TComponentRef<TCommonCustomForm>(form);
}

void GxGuiShell::UnregisterFormView(TCommonCustomForm* form) {
    auto& views = GxImpl::instance().viewMap;
    for (auto it = views.begin(); it != views.end(); ++it)
        if (it->second.Address() == form) {
            views.erase(it);
            return;
        }
}

bool GxGuiShell::ExecuteCommonDialog(TOpenDialog* dialog) {
    if (!dialog) return false;
    const MoScopedValue<bool> running(&GxImpl::instance().dialogRunning, true);
    return dialog->Execute();
}
