// Context menus: a working copy of a GUI-XML menu, adjusted by the caller,
// shown where the mouse event being handled happened; the chosen item's
// command runs through the registry.
#include "app/foundation/MoGLContextLock.h"
#include "app/foundation/MoShellFlags.h"
#include "app/shell/GxImpl.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Platform.h"

#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

namespace {

constexpr float kItemHeightEstimate = 18;

// Where the event happened in its view (y down), the view's height and the
// screen point of a place in it. The view is a widget or a window of the
// user-interface layer.
struct EventPlace {
    QWidget* widget = nullptr;
    QWindow* window = nullptr;
    QPointF at;
    float height = 0;
    bool valid() const { return widget || window; }
    QPoint toScreen(QPoint p) const { return widget ? widget->mapToGlobal(p) : window->mapToGlobal(p); }
};

EventPlace placeOfCurrentEvent() {
    EventPlace place;
    auto* view = static_cast<QObject*>(MoCurrentMouseView());
    auto* event = static_cast<QEvent*>(MoCurrentMouseEvent());
    if (!view || !event) return place;
    auto* mouse = dynamic_cast<QSinglePointEvent*>(event);
    if (!mouse) return place;
    if ((place.widget = qobject_cast<QWidget*>(view))) {
        place.at = place.widget->mapFromGlobal(mouse->globalPosition());
        place.height = float(place.widget->height());
    } else if ((place.window = qobject_cast<QWindow*>(view))) {
        place.at = place.window->mapFromGlobal(mouse->globalPosition());
        place.height = float(place.window->height());
    }
    return place;
}

}  // namespace

TMenuItem* GxImpl::ShowPopupMenuSub(TFmxObject* parent, const TMenuItem* source) {
    auto* item = new TMenuItem(parent);
    item->SetText(source->Text());
    item->SetTagString(source->TagString());
    item->OnClick = source->OnClick;
    item->SetShortCut(source->ShortCut());
    item->SetEnabled(source->Enabled());
    item->SetIsChecked(source->IsChecked());
    for (int i = 0; i < source->ItemsCount(); ++i) ShowPopupMenuSub(item, source->Items(i));
    parent->AddObject(item);
    return item;
}

float GxImpl::PopupMenuTop(float estimate, float y, float height) {
    // Below the event when the menu fits; otherwise high enough above the
    // view's bottom edge for a menu of the estimated height.
    return estimate + y <= height ? y : height - estimate;
}

void GxGuiShell::ShowPopupMenu(const UnicodeString& id, float x, float y, PreparePopupMenu prepare, long data) {
    auto& menus = GxImpl::instance().menus;
    const auto it = menus.find(id);
    if (it == menus.end() || !it->second.Get()) return;
    ShowPopupMenu(it->second.Get(), x, y, std::move(prepare), data);
}

void GxGuiShell::ShowPopupMenu(const UnicodeString& id, PreparePopupMenu prepare, long data) {
    const TPointF mouse = MoGetMousePos();
    ShowPopupMenu(id, mouse.X, mouse.Y, std::move(prepare), data);
}

void GxGuiShell::ShowPopupMenu(TMenuBar* bar, PreparePopupMenu prepare, long data) {
    const TPointF mouse = MoGetMousePos();
    ShowPopupMenu(bar, mouse.X, mouse.Y, std::move(prepare), data);
}

void GxGuiShell::ShowPopupMenu(TMenuBar* bar, float, float, PreparePopupMenu prepare, long data) {
    if (!bar) return;
    GxImpl& impl = GxImpl::instance();
    const bool outer = gShowsPopupMenu;
    gShowsPopupMenu = true;
    struct Restore {
        bool value;
        ~Restore() { gShowsPopupMenu = value; }
    } restore{outer};
    std::unique_ptr<TPopupMenu, void (*)(TPopupMenu*)> working(new TPopupMenu(impl.mainForm),
                                                               [](TPopupMenu* m) { m->Free(); });
    float estimate = 0;
    for (int i = 0; i < bar->ItemsCount(); ++i) {
        GxImpl::ShowPopupMenuSub(working.get(), bar->Items(i));
        estimate += kItemHeightEstimate;
    }
    if (prepare) prepare(working.get(), data);
    impl.lastTrigger = GxCommandTrigger::contextMenu;
    if (!MoIsApplicationActive()) return;
    const EventPlace place = placeOfCurrentEvent();
    if (!place.valid()) return;
    const float top = GxImpl::PopupMenuTop(estimate, float(place.at.y()), place.height);
    const QPoint screen = place.toScreen(QPoint(int(place.at.x()), int(top)));
    std::vector<TMenuItem*> items;
    for (int i = 0; i < working->ItemsCount(); ++i) items.push_back(working->Items(i));
    TMenuItem* chosen = nullptr;
    {
        // The views behind the menu go on drawing, whoever opened it under
        // the GL lock (the canvas's press does).
        MoGLContextLock::Yield drawing;
        chosen = MoPopupItems(items, TPointF(float(screen.x()), float(screen.y())));
    }
    // The chosen item's command runs while the working copy still exists.
    if (chosen && !chosen->TagString().IsEmpty()) ExecuteCommand(chosen->TagString());
}

TMenuItem* GxGuiShell::CreateCommandMenuItem(TComponent* owner) {
    auto* item = new TMenuItem(owner);
    item->OnClick = TNotifyEvent(&GxImpl::instance(), &GxImpl::OnMenuItemClick);
    return item;
}
