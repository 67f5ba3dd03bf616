/*
 * Carries out the layer's pointer, cursor, window level, tooltip and clipboard calls on top of Qt.
 * Calls about a form go through its impl() to the widget or to data kept beside it, and most
 * accept a null form. The override cursor is the one state shared between calls here: setting,
 * reading and destroying cursors all go through gOverride. Several queries check for an
 * application object first, so they also answer in a tool that has none.
 */
#include "platform/ui/Platform.h"

#include "platform/ui/BitmapImpl.h"
#include "platform/ui/FormImpl.h"
#include "platform/ui/QtText.h"

#include <algorithm>

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QMimeData>
#include <QPixmap>
#include <QScreen>
#include <QVariant>

struct TCustomCursor {
    QCursor cursor;
};

TPointF MoGetMousePos() {
    QPoint p = QCursor::pos();
    return {float(p.x()), float(p.y())};
}

// Fractions are cut toward zero, so 10.9 goes to pixel 10.
void MoSetMousePos(TPointF p) { QCursor::setPos(int(p.X), int(p.Y)); }

float MoGetWindowScale(const TCommonCustomForm* form) {
    if (!form)
        return MoGetScreenScale();
    return float(const_cast<TCommonCustomForm*>(form)->impl().widget->devicePixelRatioF());
}

float MoGetScreenScale() {
    // Without an application or a primary screen the scale falls back to 1.
    QScreen* s = QCoreApplication::instance() ? QGuiApplication::primaryScreen() : nullptr;
    return s ? float(s->devicePixelRatio()) : 1.0f;
}

TCustomCursor* MoCreateCursor(const TBitmap* image, int hotX, int hotY) {
    // Pixmaps need the GUI application; a tool without one has no cursors.
    if (!image || image->IsEmpty() || !qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return nullptr;
    // The caller owns the result and gives it up through MoDestroyCursor.
    return new TCustomCursor{QCursor(QPixmap::fromImage(MoBitmapImage(*image)), hotX, hotY)};
}

namespace {
TCustomCursor* gOverride = nullptr;
// The level rides on the window, so it goes with it.
const char* const kLevelProperty = "moWindowLevel";
}  // namespace

void MoDestroyCursor(TCustomCursor* cursor) {
    // A cursor still in force is lifted first, or gOverride would be left pointing at freed
    // memory.
    if (cursor && cursor == gOverride)
        MoSetOverrideCursor(nullptr);
    delete cursor;
}

void MoSetOverrideCursor(TCustomCursor* cursor) {
    // Qt stacks override cursors, so the previous one is popped before another is pushed. That
    // keeps at most one entry from here, and passing null brings the normal cursors back.
    if (gOverride)
        QApplication::restoreOverrideCursor();
    gOverride = cursor;
    if (cursor)
        QApplication::setOverrideCursor(cursor->cursor);
}

TCustomCursor* MoOverrideCursor() { return gOverride; }

void MoSetApplicationCursor(TCursor cursor) {
    // Reaches just the forms listed at the moment of the call, and does nothing while Screen is
    // null.
    for (int i = 0; Screen && i < Screen->FormCount(); ++i) Screen->Forms(i)->SetCursor(cursor);
}

void MoSetWindowLevel(TCommonCustomForm* form, TMoWindowLevel level) {
    if (!form)
        return;
    QWidget* w = form->impl().widget.get();
    // Qt's hint only tells on top from not on top, so the exact level is stored as a property for
    // MoGetWindowLevel to read back.
    w->setProperty(kLevelProperty, int(level));
    MoSetWindowFlags(w, w->windowFlags().setFlag(Qt::WindowStaysOnTopHint, level != TMoWindowLevel::Normal));
}

TMoWindowLevel MoGetWindowLevel(const TCommonCustomForm* form) {
    if (!form)
        return TMoWindowLevel::Normal;
    const QVariant level = const_cast<TCommonCustomForm*>(form)->impl().widget->property(kLevelProperty);
    return level.isValid() ? TMoWindowLevel(level.toInt()) : TMoWindowLevel::Normal;
}

// Raises the form to the highest level among the other visible forms, leaving out popups and
// minimized ones. It never lowers the form.
void MoTakeTopShownLevel(TCommonCustomForm* form) {
    if (!form || !Screen)
        return;
    TMoWindowLevel top = TMoWindowLevel::Normal;
    for (int i = 0; i < Screen->FormCount(); ++i) {
        TCommonCustomForm* other = Screen->Forms(i);
        if (other == form || !other->Visible() || other->FormStyle() == TFormStyle::Popup || MoIsFormMinimized(other))
            continue;
        TMoWindowLevel level = MoGetWindowLevel(other);
        // A window kept on top without a stored level would read as Normal, so it counts as
        // Floating here.
        if (level == TMoWindowLevel::Normal && (other->impl().widget->windowFlags() & Qt::WindowStaysOnTopHint))
            level = TMoWindowLevel::Floating;
        top = std::max(top, level);
    }
    // With a Floating form shown, a Normal form becomes Floating, while one already at that level
    // or higher is left untouched.
    if (MoGetWindowLevel(form) < top)
        MoSetWindowLevel(form, top);
}

int MoAddToolTipRect(TCommonCustomForm* form, const TRectF& clientRect, const UnicodeString& text) {
    // One counter serves all forms and is raised before use, so tags start at 1 and 0 can mean
    // that nothing was added.
    static int lastTag = 0;
    if (!form)
        return 0;
    form->impl().toolTips[++lastTag] = {clientRect, text};
    return lastTag;
}

void MoRemoveToolTip(TCommonCustomForm* form, int tag) {
    if (form)
        form->impl().toolTips.erase(tag);
}

bool MoToolTipAt(const TCommonCustomForm* form, TPointF p, UnicodeString& text) {
    if (!form)
        return false;
    const auto& tips = const_cast<TCommonCustomForm*>(form)->impl().toolTips;
    // Searched from the highest tag down, so where rectangles overlap the one added last wins.
    for (auto it = tips.rbegin(); it != tips.rend(); ++it) {
        const TRectF& r = it->second.first;
        // Right and bottom edges are outside: a rectangle from 10 to 20 holds 10 but not 20, so
        // adjoining ones never both match.
        if (p.X >= r.Left && p.X < r.Right && p.Y >= r.Top && p.Y < r.Bottom) {
            text = it->second.second;
            return true;
        }
    }
    return false;
}

void MoOrderFormFront(TCommonCustomForm* form) {
    if (form)
        form->impl().widget->raise();
}

void MoSetHidesOnDeactivate(TCommonCustomForm* form, bool hides) {
    if (!form)
        return;
    // Tool windows hide with their application on the X11 window managers.
    QWidget* w = form->impl().widget.get();
    MoSetWindowFlags(w, w->windowFlags().setFlag(Qt::Tool, hides));
}

bool MoIsFormMinimized(const TCommonCustomForm* form) {
    return form && const_cast<TCommonCustomForm*>(form)->impl().minimized.load();
}

bool MoIsModalWindowShown() {
    return QCoreApplication::instance() && QApplication::activeModalWidget() != nullptr;
}

bool MoIsApplicationActive() {
    return QCoreApplication::instance() && QGuiApplication::applicationState() == Qt::ApplicationActive;
}

void MoClipboardSetText(const UnicodeString& text) {
    QGuiApplication::clipboard()->setText(MoQString(text));
}

UnicodeString MoClipboardGetText() {
    return MoUString(QGuiApplication::clipboard()->text());
}

bool MoClipboardHasText() {
    const QMimeData* m = QGuiApplication::clipboard()->mimeData();
    return m && m->hasText();
}

void MoClipboardSetData(const std::string& mimeType, const std::string& bytes) {
    // The clipboard takes ownership of this object, so it is not deleted here. Setting it replaces
    // the whole previous content, text included.
    auto* mime = new QMimeData;
    mime->setData(QString::fromStdString(mimeType), QByteArray(bytes.data(), qsizetype(bytes.size())));
    QGuiApplication::clipboard()->setMimeData(mime);
}

bool MoClipboardGetData(const std::string& mimeType, std::string& bytes) {
    const QMimeData* m = QGuiApplication::clipboard()->mimeData();
    QString type = QString::fromStdString(mimeType);
    if (!m || !m->hasFormat(type))
        return false;
    QByteArray data = m->data(type);
    // Copied by size rather than up to a terminator, so zero bytes survive. When the type is
    // absent, the caller's bytes stay as they were.
    bytes.assign(data.constData(), std::size_t(data.size()));
    return true;
}

void MoClipboardClear() { QGuiApplication::clipboard()->clear(); }

