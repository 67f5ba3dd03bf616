#include "platform/ui/FormImpl.h"
#include "platform/ui/XServer.h"

#include "platform/ui/BitmapImpl.h"
#include "platform/ui/CanvasImpl.h"
#include "platform/ui/DragDrop.h"
#include "platform/ui/Keys.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/MoUiDriver.h"
#include "platform/ui/MoTestLayout.h"
#include "platform/ui/Platform.h"
#include "platform/ui/QtText.h"
#include "platform/ui/ScrollBox.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/StyleBook.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QMenuBar>
#include <QMimeData>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QToolTip>
#include <QUrl>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <set>
#include <utility>

MO_DEFINE_CLASS(TCommonCustomForm, TFmxObject)
MO_DEFINE_CLASS(TForm, TCommonCustomForm)

namespace {
// Keys held down, tracked from the key events of the program's windows.
std::set<Word>& heldKeys() {
    static std::set<Word> keys;
    return keys;
}


bool isDescendantOf(const TFmxObject* o, const TFmxObject* ancestor) {
    for (; o; o = o->Parent())
        if (o == ancestor)
            return true;
    return false;
}

bool offscreen() { return QGuiApplication::platformName() == QLatin1String("offscreen"); }

void guarded(TObject* sender, const std::function<void()>& fn) {
    if (Application)
        Application->Guard(sender, fn);
    else
        fn();
}
}  // namespace

bool MoIsKeyDown(Word vk) {
    Qt::KeyboardModifiers mods = QGuiApplication::queryKeyboardModifiers();
    switch (vk) {
    case vkShift: return mods & Qt::ShiftModifier;
    case vkControl: return mods & Qt::ControlModifier;
    case vkMenu: return mods & Qt::AltModifier;
    case vkLWin:
    case vkRWin: return mods & Qt::MetaModifier;
    default: return heldKeys().count(vk) > 0;
    }
}

void MoResetKeyState() { heldKeys().clear(); }

int MoQtCursorShape(TCursor c) {
    switch (c) {
    case crNone: return Qt::BlankCursor;
    case crCross: return Qt::CrossCursor;
    case crIBeam: return Qt::IBeamCursor;
    case crSizeNESW: return Qt::SizeBDiagCursor;
    case crSizeNS: return Qt::SizeVerCursor;
    case crSizeNWSE: return Qt::SizeFDiagCursor;
    case crSizeWE: return Qt::SizeHorCursor;
    case crUpArrow: return Qt::UpArrowCursor;
    case crHourGlass:
    case crSQLWait: return Qt::WaitCursor;
    case crDrag:
    case crMultiDrag: return Qt::DragCopyCursor;
    case crNoDrop:
    case crNo: return Qt::ForbiddenCursor;
    case crHSplit: return Qt::SplitHCursor;
    case crVSplit: return Qt::SplitVCursor;
    case crAppStart: return Qt::BusyCursor;
    case crHelp: return Qt::WhatsThisCursor;
    case crHandPoint: return Qt::PointingHandCursor;
    case crSizeAll: return Qt::SizeAllCursor;
    default: return Qt::ArrowCursor;
    }
}

// --- The window ---

MoFormWidget::MoFormWidget(TCommonCustomForm* form) : form_(form) {
    setAttribute(Qt::WA_DeleteOnClose, false);
    setAttribute(Qt::WA_OpaquePaintEvent, true);
    setAttribute(Qt::WA_InputMethodEnabled, true);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAcceptDrops(true);
}

// Whether the bar is shown by itself, not whether the window is on screen yet:
// a form sized before it first shows must already count its menu bar.
int MoFormWidget::menuHeight() const { return menuBar_ && !menuBar_->isHidden() ? menuBar_->height() : 0; }

void MoFormWidget::setMenuBar(QMenuBar* bar) {
    if (menuBar_ == bar)
        return;
    delete menuBar_;
    menuBar_ = bar;
    if (bar) {
        bar->setParent(this);
        bar->setNativeMenuBar(false);
        bar->adjustSize();
        bar->setGeometry(0, 0, width(), bar->sizeHint().height());
        bar->show();
    }
    form_->impl().settleTo.reset();
    resize(width(), form_->ClientHeight() + menuHeight());
}

void MoFormWidget::placeNativeChildren() {
    auto& natives = form_->impl().natives;
    natives.erase(std::remove_if(natives.begin(), natives.end(), [](const MoNativeChild& n) { return !n.widget; }),
                  natives.end());
    for (auto& n : natives) {
        TRectF r = n.control->AbsoluteRect();
        n.widget->setGeometry(int(std::lround(r.Left)), int(std::lround(r.Top)) + menuHeight(),
                              int(std::lround(r.Width())), int(std::lround(r.Height())));
        n.widget->setVisible(n.control->IsVisibleOnScreen() && form_->Visible());
    }
}

static TPointF clientPoint(const MoFormWidget* w, QPointF p);

// Input for a window that an application-modal window blocks goes nowhere,
// also when it reaches the widget directly (sent events, tests): the window
// system would not have delivered it.
static bool blockedByModal(QWidget* w) {
    // A pop-up shown during a modal run is the run's (a drop-down of the
    // modal form); one shown before is closed when the run starts.
    if (w->windowType() == Qt::Popup)
        return false;
    QWindow* modal = QGuiApplication::modalWindow();
    if (!modal)
        return false;
    for (const QWindow* own = w->windowHandle(); own; own = own->transientParent())
        if (own == modal)
            return false;
    return true;
}

// A press on a window the modal run blocks (a floating pane the window
// manager raised over the modal window) brings the modal window forward:
// hidden under another, the run would seem to take no input at all.
static void bringModalForward() {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal)
        return;
    if (TCommonCustomForm* form = MoFormOfWidget(modal)) {
        form->Activate();
        return;
    }
    modal->raise();
    modal->activateWindow();
}

// The form that takes the keyboard of a form closed a moment ago: the
// window system may still give that form the focus (a focus change lost
// while it closed) and no click comes to move it.
static TCommonCustomForm* keyboardHeir(const TCommonCustomForm* closed) {
    for (TCommonCustomForm* form : {Screen ? Screen->ActiveForm() : nullptr,
                                    Application ? Application->MainForm() : nullptr})
        if (form && form != closed && form->Visible() && !form->IsDestroying())
            return form;
    return nullptr;
}

bool MoFormWidget::event(QEvent* e) {
    if (!isVisible() && windowHandle() && QGuiApplication::focusWindow() == windowHandle()) {
        switch (e->type()) {
        case QEvent::ShortcutOverride:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::InputMethod:
            if (TCommonCustomForm* heir = keyboardHeir(form_))
                QCoreApplication::sendEvent(heir->impl().widget.get(), e);
            return true;
        case QEvent::WindowActivate:
            return true;
        default:
            break;
        }
    }
    switch (e->type()) {
    case QEvent::MouseButtonPress:
        if (blockedByModal(this)) {
            bringModalForward();
            return true;
        }
        break;
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyRelease:
        if (blockedByModal(this))
            return true;
        break;
    default:
        break;
    }
    switch (e->type()) {
    case QEvent::KeyPress:
        if (blockedByModal(this))
            return true;
        // Tab belongs to the form (focus moves between our own controls).
        keyPressEvent(static_cast<QKeyEvent*>(e));
        return true;
    case QEvent::ToolTip: {
        // The hint of the control under the pointer (or of its parents).
        auto* help = static_cast<QHelpEvent*>(e);
        if (UnicodeString tip; MoToolTipAt(form_, clientPoint(this, help->pos()), tip)) {
            QToolTip::showText(help->globalPos(), MoQString(tip), this);
            return true;
        }
        TControl* c = form_->ObjectAtPoint(clientPoint(this, help->pos()));
        for (; c; c = c->ParentControl())
            if (c->ShowHint() && !c->Hint().IsEmpty()) {
                QToolTip::showText(help->globalPos(), MoQString(c->Hint()), this);
                return true;
            }
        QToolTip::hideText();
        return true;
    }
    case QEvent::WindowActivate:
        guarded(form_, [this] { form_->Activated(); });
        break;
    case QEvent::WindowDeactivate:
        MoResetKeyState();
        guarded(form_, [this] { form_->Deactivated(); });
        break;
    default:
        break;
    }
    return QWidget::event(e);
}

void MoFormWidget::paintEvent(QPaintEvent* e) {
    QPainter p(this);
    p.translate(0, menuHeight());
    const QRect r = e->rect().translated(0, -menuHeight());
    const TRectF redrawn(float(r.left()), float(r.top()), float(r.left() + r.width()), float(r.top() + r.height()));
    auto canvas = MoCreatePainterCanvas(&p, form_->ClientWidth(), form_->ClientHeight(), float(devicePixelRatioF()),
                                        redrawn);
    guarded(form_, [&] { form_->PaintTo(canvas.get()); });
    // What a control's own repaint of its look or the window system's
    // exposure redraws moves nothing and shows no other text or state.
    const bool asked = std::exchange(form_->impl().repaintAsked, false);
    form_->impl().drawn = true;
    MoTestLayoutPainted(form_, redrawn, asked);
}

void MoFormWidget::moveEvent(QMoveEvent*) {
    guarded(form_, [this] { MoFollowWindowFrame(form_); });
    MoTestLayoutChanged();
}

void MoFormWidget::resizeEvent(QResizeEvent*) {
    if (menuBar_)
        menuBar_->setGeometry(0, 0, width(), menuBar_->sizeHint().height());
    guarded(form_, [this] {
        form_->ClientResized(width(), height() - menuHeight());
        MoFollowWindowFrame(form_);
    });
    placeNativeChildren();
}

static TPointF clientPoint(const MoFormWidget* w, QPointF p) { return {float(p.x()), float(p.y() - w->menuHeight())}; }

static TMouseButton buttonOf(Qt::MouseButton b) {
    return b == Qt::RightButton ? mbRight : b == Qt::MiddleButton ? mbMiddle : mbLeft;
}

void MoFormWidget::mousePressEvent(QMouseEvent* e) {
    // A pop-up sees every press while it shows: one outside closes it, as a
    // press outside the window system's pop-ups does.
    if (windowType() == Qt::Popup && !rect().contains(e->position().toPoint())) {
        QWidget::mousePressEvent(e);
        return;
    }
    TPointF p = clientPoint(this, e->position());
    TShiftState shift = MoShiftFromQt(e->modifiers(), e->buttons());
    guarded(form_, [&] { form_->MouseDown(buttonOf(e->button()), shift, p.X, p.Y); });
}

void MoFormWidget::mouseDoubleClickEvent(QMouseEvent* e) {
    TPointF p = clientPoint(this, e->position());
    TShiftState shift = MoShiftFromQt(e->modifiers(), e->buttons());
    shift << ssDouble;
    guarded(form_, [&] { form_->MouseDown(buttonOf(e->button()), shift, p.X, p.Y); });
}

void MoFormWidget::mouseMoveEvent(QMouseEvent* e) {
    TPointF p = clientPoint(this, e->position());
    TShiftState shift = MoShiftFromQt(e->modifiers(), e->buttons());
    guarded(form_, [&] { form_->MouseMove(shift, p.X, p.Y); });
}

void MoFormWidget::mouseReleaseEvent(QMouseEvent* e) {
    TPointF p = clientPoint(this, e->position());
    TShiftState shift = MoShiftFromQt(e->modifiers(), e->buttons());
    guarded(form_, [&] { form_->MouseUp(buttonOf(e->button()), shift, p.X, p.Y); });
}

void MoFormWidget::wheelEvent(QWheelEvent* e) {
    QPoint d = e->angleDelta();
    TShiftState shift = MoShiftFromQt(e->modifiers(), e->buttons());
    int delta = d.y();
    if (delta == 0 && d.x() != 0) {
        delta = d.x();
        shift << ssHorizontal;
    }
    if (delta == 0)
        return;
    TPointF p = clientPoint(this, e->position());
    guarded(form_, [&] {
        form_->MouseMove(shift, p.X, p.Y);
        bool handled = false;
        form_->MouseWheel(shift, delta, handled);
    });
}

void MoFormWidget::leaveEvent(QEvent*) {
    guarded(form_, [this] { form_->MouseLeave(); });
}

void MoFormWidget::keyPressEvent(QKeyEvent* e) {
    Word key;
    char16_t ch;
    MoKeyFromQt(e->key(), e->modifiers(), e->text(), key, ch);
    if (key == 0 && ch == 0)
        return;
    if (key && !e->isAutoRepeat())
        heldKeys().insert(key);
    TShiftState shift = MoShiftFromQt(e->modifiers());
    if (e->key() == Qt::Key_Backtab)
        shift << ssShift;
    guarded(form_, [&] { form_->KeyDown(key, ch, shift); });
}

void MoFormWidget::keyReleaseEvent(QKeyEvent* e) {
    Word key;
    char16_t ch;
    MoKeyFromQt(e->key(), e->modifiers(), e->text(), key, ch);
    if (e->isAutoRepeat())
        return;
    heldKeys().erase(key);
    TShiftState shift = MoShiftFromQt(e->modifiers());
    guarded(form_, [&] { form_->KeyUp(key, ch, shift); });
}

void MoFormWidget::inputMethodEvent(QInputMethodEvent* e) {
    // Committed text of an input method arrives as typed characters.
    for (QChar c : e->commitString()) {
        Word key = 0;
        char16_t ch = char16_t(c.unicode());
        guarded(form_, [&] { form_->KeyDown(key, ch, TShiftState()); });
    }
    e->accept();
}

void MoFormWidget::closeEvent(QCloseEvent* e) {
    // The window system's close button asks the form; the form hides itself.
    e->ignore();
    if (!form_->impl().closing)
        guarded(form_, [this] { form_->Close(); });
}

void MoFormWidget::showEvent(QShowEvent*) {
    if (QWindow* window = windowHandle())
        window->installEventFilter(this);
    MoTestLayoutFormShown(form_->Name());
    guarded(form_, [this] { MoFollowWindowFrame(form_); });
    placeNativeChildren();
    MoTestLayoutChanged();
}

void MoFormWidget::changeEvent(QEvent* e) {
    if (e->type() == QEvent::WindowStateChange) {
        form_->impl().minimized = isMinimized();
        // Qt's old state may be one it never told of: compared with the one
        // the size handlers last ran with.
        if (form_->FullScreen() != form_->impl().sizedFullScreen)
            guarded(form_, [this] { form_->Resize(); });
    }
    MoTestLayoutChanged();
    QWidget::changeEvent(e);
}

// Qt reads the window manager's state of a window when it hears that the
// state changed, as it is by then: a window brought back before a busy
// program read its minimising stays minimised to Qt although it shows, and
// leaving full screen then minimised it. A minimised window that left the
// screen and is exposed again has been brought back.
bool MoFormWidget::eventFilter(QObject* watched, QEvent* e) {
    if (watched != windowHandle()) {
        for (const MoNativeChild& n : form_->impl().natives) {
            if (n.widget != watched)
                continue;
            if (e->type() == QEvent::FocusIn && !n.control->IsFocused())
                guarded(form_, [&] { n.control->SetFocus(); });
            if (e->type() == QEvent::KeyPress && MoIsTabKey(static_cast<QKeyEvent*>(e))) {
                keyPressEvent(static_cast<QKeyEvent*>(e));
                return true;
            }
            break;
        }
        return QWidget::eventFilter(watched, e);
    }
    if (e->type() == QEvent::Expose && watched == windowHandle()) {
        if (!(windowState() & Qt::WindowMinimized))
            goneWhileMinimized_ = false;
        else if (!windowHandle()->isExposed())
            goneWhileMinimized_ = true;
        else if (goneWhileMinimized_) {
            goneWhileMinimized_ = false;
            setWindowState(windowState() & ~Qt::WindowMinimized);
        }
    }
    return QWidget::eventFilter(watched, e);
}

void MoFormWidget::hideEvent(QHideEvent*) {
    // Popups are hidden by the window system (a click elsewhere): tell the form.
    if (!form_->impl().hiding)
        guarded(form_, [this] { form_->DoHideEvent(); });
    MoTestLayoutChanged();
}

static TDragObject dragObjectOf(const QMimeData* mime) {
    TDragObject d;
    if (const TDragObject* internal = MoCurrentDrag())
        return *internal;
    if (mime && mime->hasUrls())
        for (const QUrl& u : mime->urls())
            if (u.isLocalFile())
                d.Files.push_back(MoUString(u.toLocalFile()));
    if (mime && mime->hasText())
        d.Data = MoUString(mime->text());
    return d;
}

void MoFormWidget::dragEnterEvent(QDragEnterEvent* e) {
    TDragObject d = dragObjectOf(e->mimeData());
    TPointF p = clientPoint(this, e->position());
    guarded(form_, [&] { form_->DragEnter(d, p); });
    e->acceptProposedAction();
}

void MoFormWidget::dragMoveEvent(QDragMoveEvent* e) {
    TDragObject d = dragObjectOf(e->mimeData());
    TPointF p = clientPoint(this, e->position());
    TDragOperation op = TDragOperation::None;
    guarded(form_, [&] { form_->DragOver(d, p, op); });
    if (op == TDragOperation::None)
        e->ignore();
    else
        e->acceptProposedAction();
}

void MoFormWidget::dragLeaveEvent(QDragLeaveEvent*) {
    guarded(form_, [this] { form_->DragLeave(); });
}

void MoFormWidget::dropEvent(QDropEvent* e) {
    TDragObject d = dragObjectOf(e->mimeData());
    TPointF p = clientPoint(this, e->position());
    guarded(form_, [&] { form_->DragDrop(d, p); });
    e->acceptProposedAction();
}

void MoFormWidget::focusOutEvent(QFocusEvent*) { MoResetKeyState(); }

void MoFormWidget::keyboardToFocus() {
    TControl* focused = form_->Focused();
    QWidget* keys = focusWidget();
    for (const MoNativeChild& n : form_->impl().natives)
        if (n.widget && focused && n.control == focused && n.widget->focusPolicy() != Qt::NoFocus) {
            // Its own editor inside it keeps the keyboard.
            if (keys != n.widget && !n.widget->isAncestorOf(keys))
                n.widget->setFocus(Qt::TabFocusReason);
            return;
        }
    if (keys && keys != this && isAncestorOf(keys))
        setFocus(Qt::OtherFocusReason);
}

void MoHostNativeWidget(TControl* control, QWidget* widget) {
    TCommonCustomForm* form = control ? control->Root() : nullptr;
    if (!form || !widget)
        return;
    widget->setParent(form->impl().widget.get());
    widget->installEventFilter(form->impl().widget.get());
    form->impl().natives.push_back({control, widget});
    form->impl().widget->placeNativeChildren();
    form->impl().widget->keyboardToFocus();
}

void MoSetPopupOwner(TCommonCustomForm* popup, const TCommonCustomForm* owner) {
    if (!popup || !owner)
        return;
    QWidget* w = popup->impl().widget.get();
    QWidget* o = const_cast<TCommonCustomForm*>(owner)->impl().widget.get();
    w->winId();
    o->winId();
    if (w->windowHandle() && o->windowHandle() && w->windowHandle()->transientParent() != o->windowHandle())
        w->windowHandle()->setTransientParent(o->windowHandle());
}

// --- The form ---

TCommonCustomForm::TCommonCustomForm(TComponent* owner)
    : TFmxObject(owner), impl_(std::make_unique<Impl>()), fill_(TBrushKind::None, 0xFF353535) {
    if (Application)
        Application->Initialize();
    impl_->widget = std::make_unique<MoFormWidget>(this);
    impl_->widget->resize(clientWidth_, clientHeight_);
    fill_.OnChanged = [this] { Invalidate(); };
    padding_.OnChange = [this] { Realign(); };
    if (Screen)
        Screen->AddForm(this);
}

TCommonCustomForm::~TCommonCustomForm() {
    BeginDestroy();
    if (impl_->modalLoop)
        impl_->modalLoop->quit();
    DeleteChildren();
    if (Screen)
        Screen->RemoveForm(this);
    if (Application && Application->MainForm() == this)
        Application->SetMainForm(nullptr);
    impl_->widget.reset();
}

void TCommonCustomForm::BeforeDestruction() {
    if (destroyRaised_)
        return;
    destroyRaised_ = true;
    if (OnDestroy)
        guarded(this, [this] { OnDestroy(this); });
}

void TCommonCustomForm::DoCreate() {
    if (OnCreate)
        OnCreate(this);
}

void TCommonCustomForm::SetCaption(const UnicodeString& caption) {
    caption_ = caption;
    impl_->widget->setWindowTitle(MoQString(caption));
}

void TCommonCustomForm::ClientResized(int width, int height) {
    if (width == clientWidth_ && height == clientHeight_)
        return;
    int oldW = clientWidth_, oldH = clientHeight_;
    clientWidth_ = width;
    clientHeight_ = height;
    for (TFmxObject* o : ChildList())
        if (auto* c = o->AsControl())
            c->AnchorParentResized(float(oldW), float(oldH), float(width), float(height));
    Realign();
    Resize();
    Invalidate();
}

TPointF TCommonCustomForm::ClientToScreen(TPointF p) const {
    QPointF g = impl_->widget->mapToGlobal(QPointF(p.X, p.Y + impl_->widget->menuHeight()));
    return {float(g.x()), float(g.y())};
}

TPointF TCommonCustomForm::ScreenToClient(TPointF p) const {
    QPointF l = impl_->widget->mapFromGlobal(QPointF(p.X, p.Y));
    return {float(l.x()), float(l.y() - impl_->widget->menuHeight())};
}

void TCommonCustomForm::SetBorderStyle(TFmxFormBorderStyle style) {
    borderStyle_ = style;
    QWidget* w = impl_->widget.get();
    Qt::WindowFlags flags = Qt::Window;
    switch (style) {
    case TFmxFormBorderStyle::None: flags |= Qt::FramelessWindowHint; break;
    case TFmxFormBorderStyle::ToolWindow:
    case TFmxFormBorderStyle::SizeToolWin: flags = Qt::Tool; break;
    default: break;
    }
    if (formStyle_ == TFormStyle::StayOnTop)
        flags |= Qt::WindowStaysOnTopHint;
    if (formStyle_ == TFormStyle::Popup)
        flags = Qt::Popup | Qt::FramelessWindowHint;
    MoSetWindowFlags(w, flags);
}

void MoSetWindowFlags(QWidget* window, Qt::WindowFlags flags) {
    if (window->windowFlags() == flags)
        return;
    const bool shown = window->isVisible() && !window->isHidden();
    window->setWindowFlags(flags);
    if (shown)
        window->show();
}

void TCommonCustomForm::SetBorderIcons(TBorderIcons icons) { borderIcons_ = icons; }

void TCommonCustomForm::SetFormStyle(TFormStyle style) {
    formStyle_ = style;
    SetBorderStyle(borderStyle_);
}

TWindowState TCommonCustomForm::WindowState() const {
    Qt::WindowStates s = impl_->widget->windowState();
    if (s & Qt::WindowMinimized)
        return TWindowState::wsMinimized;
    if (s & Qt::WindowMaximized)
        return TWindowState::wsMaximized;
    return TWindowState::wsNormal;
}

void TCommonCustomForm::SetWindowState(TWindowState state) {
    QWidget* w = impl_->widget.get();
    // The widget's state of a minimised window says only that; its window's
    // keeps what it comes back as.
    const QWindow* window = w->windowHandle();
    const Qt::WindowStates now = window ? window->windowStates() : w->windowState();
    const Qt::WindowStates fullScreen = now & Qt::WindowFullScreen;
    // A window minimised keeps what it comes back as, and the normal state
    // asked of it brings it back so.
    const Qt::WindowStates shown = now & (Qt::WindowFullScreen | Qt::WindowMaximized);
    switch (state) {
    case TWindowState::wsNormal: impl_->shownStates = now & Qt::WindowMinimized ? shown : fullScreen; break;
    case TWindowState::wsMinimized: impl_->shownStates = shown; break;
    case TWindowState::wsMaximized: impl_->shownStates = fullScreen | Qt::WindowMaximized; break;
    }
    w->setWindowState(impl_->shownStates | (state == TWindowState::wsMinimized ? Qt::WindowMinimized : Qt::WindowNoState));
}

bool TCommonCustomForm::FullScreen() const { return impl_->widget->windowState() & Qt::WindowFullScreen; }

void TCommonCustomForm::SetFullScreen(bool fullScreen) {
    QWidget* w = impl_->widget.get();
    const Qt::WindowStates s = w->windowState();
    w->setWindowState(fullScreen ? (s | Qt::WindowFullScreen) : (s & ~Qt::WindowFullScreen));
    impl_->shownStates.setFlag(Qt::WindowFullScreen, fullScreen);
}

void TCommonCustomForm::SetTransparency(bool transparent) {
    transparency_ = transparent;
    impl_->widget->setAttribute(Qt::WA_TranslucentBackground, transparent);
    impl_->widget->setAttribute(Qt::WA_OpaquePaintEvent, !transparent);
}

bool TCommonCustomForm::Visible() const { return impl_->widget->isVisible(); }

void TCommonCustomForm::SetVisible(bool visible) {
    if (visible)
        Show();
    else
        Hide();
}

// The window system names a window it has just hidden the active one until
// the activation has moved on: a hidden window is not taken for it.
bool TCommonCustomForm::Active() const {
    const QWidget* w = impl_->widget.get();
    return (w->isVisible() && w->isActiveWindow()) || (Screen && Screen->ActiveForm() == this);
}

void TCommonCustomForm::Activate() {
    // The offscreen platform has no stacking to change.
    if (!offscreen()) {
        impl_->widget->raise();
        impl_->widget->activateWindow();
    }
    if (Screen)
        Screen->SetActiveForm(this);
}

void TCommonCustomForm::SetCursor(TCursor cursor) {
    cursor_ = cursor;
    impl_->widget->setCursor(Qt::CursorShape(MoQtCursorShape(cursor)));
}

void TCommonCustomForm::SetStyleBook(TStyleBook* book) {
    styleBook_ = book;
    // Every styled control looks its style up again.
    std::function<void(TFmxObject*)> reset = [&](TFmxObject* o) {
        if (auto* s = dynamic_cast<TStyledControl*>(o))
            s->NeedStyleLookup();
        for (TFmxObject* c : o->ChildList()) reset(c);
    };
    reset(this);
    Invalidate();
}

void TCommonCustomForm::SetMainMenu(TMainMenu* menu) { mainMenu_ = menu; }

void TCommonCustomForm::SetFormStateFlag(TFmxFormStateItem flag, bool on) {
    if (on)
        formState_ |= flag;
    else
        formState_ &= ~flag;
}

void TCommonCustomForm::applyPosition() {
    QWidget* w = impl_->widget.get();
    QScreen* screen = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1920, 1080);
    auto centreOn = [&](QRect r) {
        MoMoveFrame(*impl_, QPoint(r.x() + (r.width() - Width()) / 2, r.y() + (r.height() - Height()) / 2));
        MoKeepFormOnScreen(this);
    };
    switch (position_) {
    case TFormPosition::ScreenCenter:
    case TFormPosition::DesktopCenter: centreOn(screen ? screen->geometry() : area); break;
    case TFormPosition::MainFormCenter:
    case TFormPosition::OwnerFormCenter: {
        TCommonCustomForm* ref = position_ == TFormPosition::OwnerFormCenter ? dynamic_cast<TCommonCustomForm*>(Owner())
                                                                             : nullptr;
        if (!ref && Application)
            ref = Application->MainForm();
        if (ref && ref != this && ref->Visible())
            centreOn(QRect(ref->Left(), ref->Top(), ref->Width(), ref->Height()));
        else
            centreOn(area);
        break;
    }
    case TFormPosition::Default:
    case TFormPosition::DefaultPosOnly:
    case TFormPosition::DefaultSizeOnly:
    case TFormPosition::Designed: break;
    }
}

void MoWatchWindowFrame(TCommonCustomForm* form) {
    TCommonCustomForm::Impl& impl = form->impl();
    if (!impl.frameWatch) {
        impl.frameWatch = std::make_unique<QTimer>();
        impl.frameWatch->setInterval(20);
    }
    QTimer* watch = impl.frameWatch.get();
    watch->disconnect();
    // The window manager may give the frame by a property of the window
    // alone, which brings the form no event: the frame is looked for until
    // it has come and the window stands where it was asked, and no longer
    // than a busy machine could take.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    QObject::connect(watch, &QTimer::timeout, watch, [form, watch, until] {
        if (!form->impl().widget->isVisible() || std::chrono::steady_clock::now() > until) {
            form->impl().settleTo.reset();
            watch->stop();
            return;
        }
        // The widget takes the frame in at a move of its window, and a window
        // framed where it stood has had none: it is told of one once the
        // window manager has said what its frame is.
        QWidget* w = form->impl().widget.get();
        if (QWindow* window = w->windowHandle(); window && MoFrameExtentsGiven(w)) {
            QMoveEvent refresh(window->position(), window->position());
            QCoreApplication::sendEvent(window, &refresh);
        }
        guarded(form, [form] {
            MoFollowWindowFrame(form);
            MoCheckWindowFrameOnServer(form);
        });
        if (MoWindowFrameSettled(form))
            watch->stop();
    });
    watch->start();
}

void TCommonCustomForm::Show() {
    QWidget* w = impl_->widget.get();
    if (!impl_->shownOnce) {
        impl_->shownOnce = true;
        SetFormStateFlag(fsWasNotShown, false);
        applyPosition();
    }
    if (w->isVisible())
        return;
    SetFormStateFlag(fsShowing, true);
    DoShowEvent();
    MoNoteWindowManager();
    impl_->awaitingFrame = true;
    impl_->settleTo.reset();
    impl_->drawn = false;
    // A pop-up takes the window system's pointer while it shows: whatever
    // held it hears that it is gone.
    if (formStyle_ == TFormStyle::Popup)
        releasePointerOfEveryForm();
    w->show();
    MoWatchWindowFrame(this);
    SetFormStateFlag(fsShowing, false);
    if (Screen && (!Screen->ActiveForm() || (formState_ & fsModal)))
        Screen->SetActiveForm(this);
}

bool TCommonCustomForm::WaitUntilDrawn(int timeoutMs) {
    QTimer bound;
    bound.setSingleShot(true);
    bound.start(std::max(timeoutMs, 0));
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    // The bound's timer wakes a wait that no event of the window ends.
    while (!impl_->drawn && impl_->widget->isVisible() && bound.isActive())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    return impl_->drawn;
}

void TCommonCustomForm::DoShowEvent() {
    if (OnShow)
        OnShow(this);
}

void TCommonCustomForm::Hide() {
    QWidget* w = impl_->widget.get();
    if (!w->isVisible())
        return;
    if (captured_)
        SetCaptured(nullptr);
    impl_->hiding = true;
    w->hide();
    impl_->hiding = false;
    // No longer the active form, already for its hide handlers.
    if (Screen && Screen->ActiveForm() == this)
        Screen->SetActiveForm(nullptr);
    DoHideEvent();
    MoCheckFocusOnServer();
}

void TCommonCustomForm::DoHideEvent() {
    if (OnHide)
        OnHide(this);
}

bool TCommonCustomForm::CloseQuery() {
    bool can = true;
    if (OnCloseQuery)
        OnCloseQuery(this, can);
    return can;
}

void TCommonCustomForm::DoClose(TCloseAction& action) {
    if (OnClose)
        OnClose(this, action);
}

void TCommonCustomForm::Close() {
    if (formState_ & fsModal) {
        SetModalResult(mrCancel);
        return;
    }
    if (!CloseQuery())
        return;
    TCloseAction action = TCloseAction::caHide;
    DoClose(action);
    switch (action) {
    case TCloseAction::caNone: return;
    case TCloseAction::caHide: Hide(); break;
    case TCloseAction::caMinimize: SetWindowState(TWindowState::wsMinimized); break;
    case TCloseAction::caFree:
        Hide();
        Release();
        break;
    }
    if (Application && Application->MainForm() == this && action != TCloseAction::caMinimize)
        Application->Terminate();
}

void TCommonCustomForm::SetModalResult(TModalResult result) {
    modalResult_ = result;
    if (result != mrNone && impl_->modalLoop)
        impl_->modalLoop->quit();
}

// A modal run, or a pop-up shown, takes the pointer from whatever held it:
// the window opened from a press gets that press's release and every later
// click, and no control of the other windows keeps a capture to take the
// next press.
void TCommonCustomForm::releasePointerOfEveryForm() {
    if (MoUiDriver* driver = MoGetUiDriver())
        driver->pointerTaken();
    MoDragCutOff();
    for (int i = 0; Screen && i < Screen->FormCount(); ++i) {
        TCommonCustomForm* form = Screen->Forms(i);
        if (TControl* pressed = form->mouseDownTarget_)
            pressed->SetPressed(false);
        form->mouseDownTarget_ = nullptr;
        if (form->captured_)
            form->SetCaptured(nullptr);
    }
    if (!offscreen())
        if (QWidget* grabber = QWidget::mouseGrabber())
            grabber->releaseMouse();
}

static bool isPopup(const TCommonCustomForm* form) { return form->FormStyle() == TFormStyle::Popup; }

// A pop-up holds the window system's pointer and keyboard while it shows:
// one left open would take every click and key meant for the modal window.
static void closePopups() {
    std::vector<TCommonCustomForm*> open;
    for (int i = 0; Screen && i < Screen->FormCount(); ++i)
        if (TCommonCustomForm* form = Screen->Forms(i); isPopup(form) && form->Visible())
            open.push_back(form);
    for (TCommonCustomForm* form : open)
        form->Hide();
    // Menus: a few at most, each closing on its own.
    for (int i = 0; i < 16; ++i) {
        QWidget* popup = QApplication::activePopupWidget();
        if (!popup)
            break;
        if (!popup->close())
            popup->hide();
    }
}

// The form the keyboard goes back to: the active one, or for a pop-up the
// window it belongs to (the innermost modal form, else the main form).
static TCommonCustomForm* keyboardOwner() {
    TCommonCustomForm* active = Screen ? Screen->ActiveForm() : nullptr;
    if (!active || !isPopup(active))
        return active;
    for (int i = Screen->FormCount() - 1; i >= 0; --i)
        if (TCommonCustomForm* form = Screen->Forms(i); (form->FormState() & fsModal) && form->Visible())
            return form;
    return Application ? Application->MainForm() : nullptr;
}

MoModalRun::MoModalRun() : opener_(keyboardOwner()) {
    TCommonCustomForm::releasePointerOfEveryForm();
    closePopups();
}

MoModalRun::~MoModalRun() {
    MoCheckFocusOnServer();
    // The opener may have gone during the run.
    for (int i = 0; opener_ && Screen && i < Screen->FormCount(); ++i)
        if (Screen->Forms(i) == opener_) {
            if (opener_->Visible() && !opener_->IsDestroying() && Screen->ActiveForm() != opener_)
                opener_->Activate();
            return;
        }
}

TModalResult TCommonCustomForm::ShowModal() {
    if (formState_ & fsModal)
        return mrNone;
    MoModalRun run;
    SetFormStateFlag(fsModal, true);
    modalResult_ = mrNone;
    QWidget* w = impl_->widget.get();
    // A form the screen never shows holds the program's modal run but no
    // window: input it cannot take is not held back from the others.
    const bool onScreen = !w->testAttribute(Qt::WA_DontShowOnScreen);
    if (onScreen)
        w->setWindowModality(Qt::ApplicationModal);
    // Floating panels stay on top: a modal form below that level would lie
    // under them, partly hidden while it holds the whole program.
    const bool lifted = onScreen && !(w->windowFlags() & Qt::WindowStaysOnTopHint);
    if (lifted)
        w->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    Show();
    Activate();
    QEventLoop loop;
    QEventLoop* outer = impl_->modalLoop;
    impl_->modalLoop = &loop;
    for (;;) {
        if (modalResult_ == mrNone)
            loop.exec();
        if (IsDestroying() || (Application && Application->Terminated() && modalResult_ == mrNone))
            break;
        if (modalResult_ == mrNone)
            continue;
        // The close query and OnClose may keep the form open.
        if (!CloseQuery()) {
            modalResult_ = mrNone;
            continue;
        }
        TCloseAction action = TCloseAction::caHide;
        DoClose(action);
        if (action == TCloseAction::caNone) {
            modalResult_ = mrNone;
            continue;
        }
        break;
    }
    impl_->modalLoop = outer;
    TModalResult result = modalResult_;
    if (!IsDestroying()) {
        SetFormStateFlag(fsModal, false);
        Hide();
        if (onScreen)
            w->setWindowModality(Qt::NonModal);
        if (lifted)
            w->setWindowFlag(Qt::WindowStaysOnTopHint, false);
    }
    return result;
}

void TCommonCustomForm::SetFocused(TControl* control) {
    if (control == focused_)
        return;
    if (control && (control->Root() != this || !control->CanFocusNow()))
        return;
    TControl* old = focused_;
    focused_ = control;
    if (old)
        old->DoExit();
    // The exit handler may have moved the focus on already.
    if (focused_ == control && control)
        control->DoEnter();
    if (focused_ == control)
        impl_->widget->keyboardToFocus();
}

// Siblings in reading order: rows from the top (a control whose middle lies
// beside the row's first control joins its row), each row from the left.
// Those given a TabOrder keep that order among themselves, in the places the
// reading order gives them.
static void sortForTab(std::vector<TControl*>& kids) {
    std::stable_sort(kids.begin(), kids.end(),
                     [](TControl* a, TControl* b) { return a->Position()->Y() < b->Position()->Y(); });
    for (std::size_t first = 0; first < kids.size();) {
        const TRectF row = kids[first]->BoundsRect();
        std::size_t end = first + 1;
        while (end < kids.size()) {
            const TRectF r = kids[end]->BoundsRect();
            if ((r.Top + r.Bottom) / 2 >= std::max(row.Bottom, row.Top + 1))
                break;
            ++end;
        }
        std::stable_sort(kids.begin() + std::ptrdiff_t(first), kids.begin() + std::ptrdiff_t(end),
                         [](TControl* a, TControl* b) { return a->Position()->X() < b->Position()->X(); });
        first = end;
    }
    std::vector<std::size_t> places;
    std::vector<TControl*> given;
    for (std::size_t i = 0; i < kids.size(); ++i)
        if (kids[i]->TabOrder() >= 0) {
            places.push_back(i);
            given.push_back(kids[i]);
        }
    std::stable_sort(given.begin(), given.end(),
                     [](TControl* a, TControl* b) { return a->TabOrder() < b->TabOrder(); });
    for (std::size_t k = 0; k < places.size(); ++k)
        kids[places[k]] = given[k];
}

// Whether the user can see some of the control once the boxes it lies in
// are scrolled: not wholly transparent, and a part of it inside the form's
// client area and inside every control above it that clips (a scroll box
// shows any part of its content in its viewport).
static bool canBeSeen(const TCommonCustomForm* form, const TControl* control) {
    for (const TControl* c = control; c; c = c->ParentControl())
        if (c->Opacity() <= 0)
            return false;
    TRectF part = control->AbsoluteRect();
    for (const TControl *inside = control, *up = control->ParentControl(); up && !part.IsEmpty();
         inside = up, up = up->ParentControl()) {
        auto* box = dynamic_cast<const TCustomScrollBox*>(up);
        if (box && inside == box->Content()) {
            if (TRectF::Intersect(part, inside->AbsoluteRect()).IsEmpty())
                return false;
            part = box->AbsoluteViewportRect();
        } else if (up->ClipChildren()) {
            part = TRectF::Intersect(part, up->AbsoluteRect());
        }
    }
    return !TRectF::Intersect(part, form->ClientRect()).IsEmpty();
}

static void collectTabStops(const TCommonCustomForm* form, TFmxObject* o, std::vector<TControl*>& out) {
    std::vector<TControl*> kids;
    for (TFmxObject* c : o->ChildList())
        if (auto* ctl = c->AsControl(); ctl && ctl->Visible() && ctl->Enabled())
            kids.push_back(ctl);
    sortForTab(kids);
    for (TControl* c : kids) {
        if (c->CanFocusNow() && c->TabStop() && canBeSeen(form, c))
            out.push_back(c);
        collectTabStops(form, c, out);
    }
}

std::vector<TControl*> TCommonCustomForm::TabStops() {
    std::vector<TControl*> stops;
    collectTabStops(this, this, stops);
    return stops;
}

bool TCommonCustomForm::SelectNext(bool forward) {
    const std::vector<TControl*> stops = TabStops();
    if (stops.empty())
        return false;
    auto it = std::find(stops.begin(), stops.end(), focused_);
    int n = int(stops.size());
    int index = it == stops.end() ? (forward ? -1 : n) : int(it - stops.begin());
    int next = ((forward ? index + 1 : index - 1) % n + n) % n;
    if (stops[next] == focused_)
        return false;
    SetFocused(stops[next]);
    // The user goes on with what the focus shows.
    if (focused_ == stops[next])
        MoScrollIntoView(focused_);
    return true;
}

void TCommonCustomForm::SetCaptured(TControl* control) { moveCapture(control, true); }

void TCommonCustomForm::SetCapturedForNativeWindow(TControl* control) { moveCapture(control, false); }

void TCommonCustomForm::moveCapture(TControl* control, bool grab) {
    TControl* lost = captured_ != control ? captured_ : nullptr;
    const std::optional<HeldPress> press = lost ? heldPress_ : std::nullopt;
    captureMouse(control, grab);
    // The press of the control it is taken from is over: nothing drags on
    // over it, no click ends it.
    if (lost && lost == mouseDownTarget_) {
        lost->SetPressed(false);
        mouseDownTarget_ = nullptr;
    }
    // A control that gives the pointer to another from its own handlers
    // hands its press on.
    if (lost && control && lost == handling_) {
        heldPress_ = press;
        handling_ = control;
        if (pressHandled_ == lost)
            pressHandled_ = control;
        return;
    }
    // Told after the capture has moved: what it does may capture again.
    if (lost && !lost->IsDestroying() && !IsDestroying())
        tellCaptureLost(lost, press);
}

void TCommonCustomForm::tellCaptureLost(TControl* lost, const std::optional<HeldPress>& press) {
    if (lost == pressHandled_) {
        heldBackLoss_ = HeldBackLoss{lost, press};
        return;
    }
    std::optional<MoCutOffPress> cutOff;
    if (press) {
        TShiftState shift = press->shift;
        shift >> (press->button == mbRight ? ssRight : press->button == mbMiddle ? ssMiddle : ssLeft);
        cutOff = MoCutOffPress{press->button, shift, lost->AbsoluteToLocal(press->client)};
    }
    guarded(this, [&] { lost->DoCaptureLost(cutOff ? &*cutOff : nullptr); });
}

void TCommonCustomForm::notePress(TMouseButton button, TShiftState shift, TPointF client) {
    if (heldPress_)
        noteMove(shift, client);
    else
        heldPress_ = HeldPress{button, shift, client};
}

void TCommonCustomForm::noteMove(TShiftState shift, TPointF client) {
    if (!heldPress_)
        return;
    heldPress_->shift = shift;
    heldPress_->client = client;
}

void TCommonCustomForm::runPressHandler(TControl* control, bool firstPress, const std::function<void()>& handler) {
    TControl* const outerPress = pressHandled_;
    TControl* const outerHandling = handling_;
    if (firstPress)
        pressHandled_ = control;
    handling_ = control;
    // The press is whole once its handler has returned: a capture taken
    // meanwhile is told now.
    auto finish = [&] {
        pressHandled_ = outerPress;
        handling_ = outerHandling;
        if (!heldBackLoss_ || heldBackLoss_->control == pressHandled_)
            return;
        const HeldBackLoss loss = *std::exchange(heldBackLoss_, std::nullopt);
        if (!loss.control->IsDestroying() && !IsDestroying())
            tellCaptureLost(loss.control, loss.press);
    };
    try {
        handler();
    } catch (...) {
        finish();
        throw;
    }
    finish();
}

void TCommonCustomForm::runMoveHandler(TControl* control, const std::function<void()>& handler) {
    TControl* const outer = std::exchange(handling_, control);
    try {
        handler();
    } catch (...) {
        handling_ = outer;
        throw;
    }
    handling_ = outer;
}

void TCommonCustomForm::NativeWindowPointer(TControl* control, MoPointerEvent event, TMouseButton button,
                                            TShiftState shift, TPointF local) {
    const TPointF client = control->LocalToAbsolute(local);
    const TPointF screen = ClientToScreen(client);
    const bool buttonHeld = shift.Contains(ssLeft) || shift.Contains(ssRight) || shift.Contains(ssMiddle);
    switch (event) {
    case MoPointerEvent::Press: {
        MoDragTakesPointer(MoPointerEvent::Press, screen, button != mbLeft && shift.Contains(ssLeft));
        const bool first = captured_ != control || !heldPress_;
        SetCapturedForNativeWindow(control);
        notePress(button, shift, client);
        runPressHandler(control, first, [&] {
            if (control->OnMouseDown)
                control->OnMouseDown(control, button, shift, local.X, local.Y);
        });
        break;
    }
    case MoPointerEvent::Move:
        if (MoDragTakesPointer(MoPointerEvent::Move, screen, buttonHeld))
            return;
        if (captured_ == control && heldByNativeWindow_) {
            // No button held: the release went unseen.
            if (buttonHeld)
                noteMove(shift, client);
            else
                SetCaptured(nullptr);
        }
        runMoveHandler(control, [&] {
            if (control->OnMouseMove)
                control->OnMouseMove(control, shift, local.X, local.Y);
        });
        break;
    case MoPointerEvent::Release:
        if (captured_ == control)
            EndCapture();
        if (MoDragTakesPointer(MoPointerEvent::Release, screen, false))
            return;
        if (control->OnMouseUp)
            control->OnMouseUp(control, button, shift, local.X, local.Y);
        break;
    }
}

void TCommonCustomForm::EndCapture() { captureMouse(nullptr, true); }

void TCommonCustomForm::captureMouse(TControl* control, bool grab) {
    if (control != captured_)
        heldPress_.reset();
    captured_ = control;
    heldByNativeWindow_ = control && !grab;
    // Qt already sends a pressed button's moves to the window; a grab keeps
    // them coming while a control captures without a button held. The
    // offscreen platform has no pointer to grab; a drag keeps its own grab.
    // A grab of the form would take the pointer from a native window over
    // it.
    if (offscreen() || !impl_->widget->isVisible())
        return;
    if (control && grab)
        impl_->widget->grabMouse();
    else if (!MoDragGrabs(impl_->widget.get()))
        impl_->widget->releaseMouse();
}

void TCommonCustomForm::MouseToHandler(MoPointerEvent event, TMouseButton button, TShiftState shift,
                                       TPointF clientPoint, bool buttonStillHeld) {
    // The control that holds the mouse takes the moves and the release
    // wherever the pointer is: a pan released over another control, or
    // outside the window, still ends where it began.
    TControl* control = captured_ ? captured_ : ObjectAtPoint(clientPoint);
    if (!control)
        return;
    const bool first = captured_ != control || !heldPress_;
    if (event == MoPointerEvent::Press && !captured_)
        SetCaptured(control);
    const TPointF local = control->AbsoluteToLocal(clientPoint);
    const float x = std::floor(local.X), y = std::floor(local.Y);
    // What the handler throws is reported here, so that a release still
    // lets the mouse go.
    switch (event) {
    case MoPointerEvent::Press:
        notePress(button, shift, clientPoint);
        runPressHandler(control, first, [&] {
            guarded(this, [&] {
                if (control->OnMouseDown)
                    control->OnMouseDown(control, button, shift, x, y);
            });
        });
        break;
    case MoPointerEvent::Move:
        if (control == captured_)
            noteMove(shift, clientPoint);
        runMoveHandler(control, [&] {
            guarded(this, [&] {
                if (control->OnMouseMove)
                    control->OnMouseMove(control, shift, x, y);
            });
        });
        break;
    case MoPointerEvent::Release:
        guarded(this, [&] {
            if (control->OnMouseUp)
                control->OnMouseUp(control, button, shift, x, y);
        });
        break;
    }
    // The release of the last button held lets the mouse go, whoever took
    // it for the press, and the window's pointer grab with it.
    if (event == MoPointerEvent::Release && !buttonStillHeld && captured_)
        EndCapture();
}

TControl* TCommonCustomForm::ObjectAtPoint(TPointF p) {
    const auto& children = ChildList();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (auto* c = (*it)->AsControl())
            if (TControl* hit = c->ObjectAtPoint(p))
                return hit;
    return nullptr;
}

void TCommonCustomForm::ControlDestroying(TControl* control) {
    // No exit event, and no lost capture, for a control that is going away.
    if (focused_ && isDescendantOf(focused_, control))
        focused_ = nullptr;
    if (captured_ && isDescendantOf(captured_, control))
        EndCapture();
    if (heldBackLoss_ && isDescendantOf(heldBackLoss_->control, control))
        heldBackLoss_.reset();
    if (pressHandled_ && isDescendantOf(pressHandled_, control))
        pressHandled_ = nullptr;
    if (handling_ && isDescendantOf(handling_, control))
        handling_ = nullptr;
    ControlHidden(control);
    // A native widget over the control (or inside it) stays with the window, hidden.
    auto& natives = impl_->natives;
    for (auto it = natives.begin(); it != natives.end();) {
        if (isDescendantOf(it->control, control)) {
            if (it->widget)
                it->widget->hide();
            it = natives.erase(it);
        } else {
            ++it;
        }
    }
}

void TCommonCustomForm::ControlHidden(TControl* control) {
    if (focused_ && isDescendantOf(focused_, control)) {
        TControl* old = focused_;
        focused_ = nullptr;
        if (!old->IsDestroying())
            old->DoExit();
        impl_->widget->keyboardToFocus();
    }
    if (captured_ && isDescendantOf(captured_, control))
        SetCaptured(nullptr);
    if (hovered_ && isDescendantOf(hovered_, control))
        hovered_ = nullptr;
    if (mouseDownTarget_ && isDescendantOf(mouseDownTarget_, control))
        mouseDownTarget_ = nullptr;
    if (dragTarget_ && isDescendantOf(dragTarget_, control))
        dragTarget_ = nullptr;
    MoDragControlGone(control);
}

void TCommonCustomForm::ChildLayoutChanged(TControl* child) {
    if (realigning_)
        return;
    if (!child || child->Align() != TAlignLayout::None)
        Realign();
}

void TCommonCustomForm::Realign() {
    if (realigning_ || IsLoading())
        return;
    realigning_ = true;
    MoAlignChildren(ChildList(), padding_.PaddingRect(ClientRect()));
    realigning_ = false;
    impl_->widget->placeNativeChildren();
}

void TCommonCustomForm::Resize() {
    impl_->sizedFullScreen = FullScreen();
    if (OnResize)
        OnResize(this);
}

void TCommonCustomForm::DoAddObject(TFmxObject* child) {
    if (auto* c = (child ? child->AsControl() : nullptr); c && c->Align() != TAlignLayout::None)
        Realign();
    if (auto* book = dynamic_cast<TStyleBook*>(child); book && !styleBook_)
        SetStyleBook(book);
    Invalidate();
}

void TCommonCustomForm::DoRemoveObject(TFmxObject* child) {
    if (auto* c = (child ? child->AsControl() : nullptr)) {
        ControlHidden(c);
        if (c->Align() != TAlignLayout::None)
            Realign();
    }
    if (child == styleBook_)
        SetStyleBook(nullptr);
    Invalidate();
}

void TCommonCustomForm::PaintTo(TCanvas* canvas) {
    TCanvasStateScope scope(canvas);
    if (!transparency_) {
        TBrush background(TBrushKind::Solid, 0xFF353535);
        if (fill_.Kind() != TBrushKind::None)
            background.Assign(&fill_);
        else if (const TStyleEntry* style = MoFindStyle(this, u"backgroundstyle"))
            background.SetColor(style->Color(u"Fill", 0xFF353535));
        canvas->FillRect(ClientRect(), 0, 0, 0, 1, &background);
    } else {
        canvas->Clear(TAlphaColors::Null);
    }
    for (TFmxObject* o : ChildList())
        if (auto* c = o->AsControl())
            c->PaintInternal(canvas);
}

void TCommonCustomForm::Invalidate() {
    if (impl_ && impl_->widget) {
        impl_->repaintAsked = true;
        impl_->widget->update();
    }
}

void TCommonCustomForm::InvalidateRect(const TRectF& r) {
    if (!impl_ || !impl_->widget)
        return;
    int top = impl_->widget->menuHeight();
    impl_->widget->update(QRectF(r.Left - 1, r.Top - 1 + top, r.Width() + 2, r.Height() + 2).toAlignedRect());
}

TBitmap* TCommonCustomForm::MakeScreenshot() {
    auto* bitmap = new TBitmap(std::max(1, clientWidth_), std::max(1, clientHeight_));
    TCanvas* c = MoBitmapCanvas(*bitmap);
    if (c->BeginScene()) {
        PaintTo(c);
        c->EndScene();
    }
    // Native children (GL views, video) draw themselves; take their pixels.
    for (auto& n : impl_->natives) {
        if (!n.widget || !n.widget->isVisible())
            continue;
        QImage shot = n.widget->grab().toImage();
        TRectF r = n.control->AbsoluteRect();
        QImage target = MoBitmapImage(*bitmap);
        QPainter p(&target);
        p.drawImage(QPointF(r.Left, r.Top), shot);
    }
    return bitmap;
}

// --- Input ---

// Controls that take Return as a press of themselves.
static bool pressedByReturn(const TControl* control) {
    return dynamic_cast<const TCustomButton*>(control) || dynamic_cast<const TComboBox*>(control);
}

void TCommonCustomForm::KeyDown(Word& key, char16_t& keyChar, TShiftState shift) {
    const bool formFirst = dialogKeysFirst_ && (key == vkReturn || key == vkEscape) && pressedByReturn(focused_);
    if (formFirst && OnKeyDown)
        OnKeyDown(this, key, keyChar, shift);
    if ((key || keyChar) && focused_ && focused_->AbsoluteEnabled())
        focused_->KeyDown(key, keyChar, shift);
    if (!formFirst && (key || keyChar) && OnKeyDown)
        OnKeyDown(this, key, keyChar, shift);
    if (key == vkReturn || key == vkEscape) {
        // Return presses the default button, Escape the cancel button.
        bool wantDefault = key == vkReturn;
        std::function<TCustomButton*(TFmxObject*)> find = [&](TFmxObject* o) -> TCustomButton* {
            for (TFmxObject* c : o->ChildList()) {
                if (auto* b = dynamic_cast<TCustomButton*>(c);
                    b && (wantDefault ? b->Default() : b->Cancel()) && b->IsVisibleOnScreen() && b->AbsoluteEnabled())
                    return b;
                if (TCustomButton* found = find(c))
                    return found;
            }
            return nullptr;
        };
        if (TCustomButton* b = find(this)) {
            key = 0;
            b->Click();
            return;
        }
    }
    if (key == vkTab) {
        if (SelectNext(!shift.Contains(ssShift)))
            key = 0;
    } else if (key == vkEscape && (formState_ & fsModal)) {
        SetModalResult(mrCancel);
        key = 0;
    } else if (key == vkEscape && formStyle_ == TFormStyle::Popup) {
        Hide();
        key = 0;
    }
}

void TCommonCustomForm::KeyUp(Word& key, char16_t& keyChar, TShiftState shift) {
    if (focused_ && focused_->AbsoluteEnabled())
        focused_->KeyUp(key, keyChar, shift);
    if ((key || keyChar) && OnKeyUp)
        OnKeyUp(this, key, keyChar, shift);
}

static void updateCursor(TCommonCustomForm* form, MoFormWidget* w, TControl* over) {
    TCursor cursor = crDefault;
    for (TControl* c = over; c && cursor == crDefault; c = c->ParentControl()) cursor = c->Cursor();
    if (cursor == crDefault)
        cursor = form->Cursor();
    w->setCursor(Qt::CursorShape(MoQtCursorShape(cursor)));
}

// A press or a move with no button held reaches the form while a drag holds
// the pointer: the drag is over (dropped where the pointer is when its
// button is still held, so that another button's press cuts it off), and so
// is the press it began from.
void TCommonCustomForm::endUnseenDragPress(MoPointerEvent event, TPointF clientPoint, bool dragButtonHeld) {
    MoDragTakesPointer(event, ClientToScreen(clientPoint), dragButtonHeld);
    if (mouseDownTarget_)
        mouseDownTarget_->SetPressed(false);
    mouseDownTarget_ = nullptr;
    SetCaptured(nullptr);
}

void TCommonCustomForm::MouseDown(TMouseButton button, TShiftState shift, float x, float y) {
    if (MoDragHoldsPointer())
        endUnseenDragPress(MoPointerEvent::Press, {x, y}, button != mbLeft && shift.Contains(ssLeft));
    // The native window's release went elsewhere.
    if (capturedForNativeWindow())
        SetCaptured(nullptr);
    TControl* target = captured_ ? captured_ : ObjectAtPoint({x, y});
    if (!target) {
        mouseDownTarget_ = nullptr;
        if (OnMouseDown)
            OnMouseDown(this, button, shift, x, y);
        return;
    }
    if (!target->AbsoluteEnabled())
        return;
    const bool takesFocus = target->CanFocusNow() && !target->IsFocused();
    if (takesFocus)
        SetFocused(target);
    mouseDownTarget_ = target;
    pressTookFocus_ = takesFocus && focused_ == target;
    const bool first = captured_ != target || !heldPress_;
    SetCaptured(target);
    notePress(button, shift, {x, y});
    TPointF l = target->AbsoluteToLocal({x, y});
    runPressHandler(target, first, [&] {
        target->MouseDown(button, shift, l.X, l.Y);
        if (target->DragMode() == TDragMode::dmAutomatic && button == mbLeft && mouseDownTarget_ == target)
            target->BeginAutoDrag();
    });
}

void TCommonCustomForm::MouseMove(TShiftState shift, float x, float y) {
    const bool held = shift.Contains(ssLeft) || shift.Contains(ssRight) || shift.Contains(ssMiddle);
    if (MoDragHoldsPointer()) {
        if (held) {
            MoDragTakesPointer(MoPointerEvent::Move, ClientToScreen({x, y}), true);
            return;
        }
        endUnseenDragPress(MoPointerEvent::Move, {x, y}, false);
    }
    if (capturedForNativeWindow() && !held)
        SetCaptured(nullptr);
    TControl* over = ObjectAtPoint({x, y});
    if (!captured_ && over != hovered_) {
        TControl* old = hovered_;
        hovered_ = over;
        // Leave the old chain up to the common ancestor, enter the new one.
        for (TControl* c = old; c; c = c->ParentControl())
            if (!isDescendantOf(over, c))
                c->SetMouseOver(false);
        std::vector<TControl*> entering;
        for (TControl* c = over; c; c = c->ParentControl())
            if (!c->IsMouseOver())
                entering.push_back(c);
        for (auto it = entering.rbegin(); it != entering.rend(); ++it) (*it)->SetMouseOver(true);
    }
    updateCursor(this, impl_->widget.get(), captured_ ? captured_ : over);
    TControl* target = captured_ ? captured_ : over;
    if (target) {
        if (target == captured_)
            noteMove(shift, {x, y});
        if (!target->AbsoluteEnabled())
            return;
        TPointF l = target->AbsoluteToLocal({x, y});
        runMoveHandler(target, [&] { target->MouseMove(shift, l.X, l.Y); });
    } else if (OnMouseMove) {
        OnMouseMove(this, shift, x, y);
    }
}

void TCommonCustomForm::MouseUp(TMouseButton button, TShiftState shift, float x, float y) {
    TControl* target = captured_ ? captured_ : ObjectAtPoint({x, y});
    TControl* pressedOn = mouseDownTarget_;
    mouseDownTarget_ = nullptr;
    EndCapture();
    // The release of a drag's button belongs to the drag (its drop).
    if (MoDragTakesPointer(MoPointerEvent::Release, ClientToScreen({x, y}), false)) {
        if (pressedOn)
            pressedOn->SetPressed(false);
        return;
    }
    if (!target) {
        if (OnMouseUp)
            OnMouseUp(this, button, shift, x, y);
        return;
    }
    if (!target->AbsoluteEnabled())
        return;
    TPointF l = target->AbsoluteToLocal({x, y});
    bool wasPressed = target->Pressed();
    target->MouseUp(button, shift, l.X, l.Y);
    // A click is a press and a release on the same control.
    if (target == pressedOn && !target->IsDestroying() && target->Root() == this) {
        bool inside = l.X >= 0 && l.Y >= 0 && l.X < target->Width() && l.Y < target->Height();
        target->SetPressed(false);
        // A control the press gave the focus comes into view now, not under
        // the held button, and before its click opens anything beside it.
        if (pressTookFocus_ && focused_ == target)
            MoScrollIntoView(target);
        if (inside && (wasPressed || button != mbLeft))
            target->MouseClick(button, shift, l.X, l.Y);
    }
    // The control under the mouse may have changed while it was captured.
    MouseMove(shift, x, y);
}

void TCommonCustomForm::MouseWheel(TShiftState shift, int wheelDelta, bool& handled) {
    if (OnMouseWheel)
        OnMouseWheel(this, shift, wheelDelta, handled);
    if (handled)
        return;
    for (TControl* c = captured_ ? captured_ : hovered_; c && !handled; c = c->ParentControl())
        if (c->AbsoluteEnabled())
            c->MouseWheel(shift, wheelDelta, handled);
}

void TCommonCustomForm::MouseLeave() {
    if (captured_)
        return;
    for (TControl* c = hovered_; c; c = c->ParentControl()) c->SetMouseOver(false);
    hovered_ = nullptr;
}

void TCommonCustomForm::DragEnter(const TDragObject& data, TPointF point) {
    dragTarget_ = nullptr;
    if (OnDragEnter)
        OnDragEnter(this, data, point);
}

void TCommonCustomForm::DragOver(const TDragObject& data, TPointF point, TDragOperation& operation) {
    TControl* target = ObjectAtPoint(point);
    if (target != dragTarget_) {
        if (dragTarget_)
            dragTarget_->DragLeave();
        dragTarget_ = target;
        if (target)
            target->DragEnter(data, target->AbsoluteToLocal(point));
    }
    if (target) {
        target->DragOver(data, target->AbsoluteToLocal(point), operation);
    } else if (OnDragOver) {
        OnDragOver(this, data, point, operation);
    }
}

void TCommonCustomForm::DragDrop(const TDragObject& data, TPointF point) {
    TControl* target = ObjectAtPoint(point);
    dragTarget_ = nullptr;
    if (target)
        target->DragDrop(data, target->AbsoluteToLocal(point));
    else if (OnDragDrop)
        OnDragDrop(this, data, point);
}

void TCommonCustomForm::DragLeave() {
    if (dragTarget_)
        dragTarget_->DragLeave();
    dragTarget_ = nullptr;
    if (OnDragLeave)
        OnDragLeave(this);
}

void TCommonCustomForm::Activated() {
    SetFormStateFlag(fsActivated, true);
    if (Screen)
        Screen->SetActiveForm(this);
    if (OnActivate)
        OnActivate(this);
}

void TCommonCustomForm::Deactivated() {
    SetFormStateFlag(fsActivated, false);
    if (OnDeactivate)
        OnDeactivate(this);
}

const TCommonCustomForm::Handler* TCommonCustomForm::FindHandler(const UnicodeString& name) const {
    auto it = handlers_.find(name);
    return it == handlers_.end() ? nullptr : &it->second;
}

bool TCommonCustomForm::BindFieldObject(const UnicodeString& name, TFmxObject* object) {
    auto it = fieldBinders_.find(name);
    return it == fieldBinders_.end() || it->second(object);
}

TForm::TForm(TComponent* owner) : TCommonCustomForm(owner) {}
