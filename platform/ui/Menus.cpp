/*
 * Turns trees of menu items into Qt menus, as a form's menu bar or as a pop-up, and converts
 * shortcuts to and from text. The item objects hold the state and the Qt menus are throwaway
 * copies: a change to an item walks up to its main menu, which rebuilds the whole bar, while a
 * pop-up is built afresh as it opens. While filling a Qt menu, a map from action to item is kept,
 * and a choice is led back through it to the item's Click. An application-wide event filter keeps
 * a button release that belongs to an earlier press from counting as a choice.
 */
#include "platform/ui/Menus.h"

#include "platform/ui/FormImpl.h"
#include "platform/ui/Keys.h"
#include "platform/ui/MoUiDriver.h"
#include "platform/ui/QtText.h"
#include "platform/ui/StyleBook.h"
#include "platform/ui/ThemeImpl.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QTimer>
#include <QVariant>

#include <map>

MO_DEFINE_CLASS(TMenuItem, TFmxObject)
MO_DEFINE_CLASS(TMainMenu, TFmxObject)
MO_DEFINE_CLASS(TPopupMenu, TFmxObject)
MO_DEFINE_CLASS(TMenuBar, TStyledControl)

namespace {

// The children that are menu items, in child order; other children are skipped. The pointers are
// borrowed, and the list is a snapshot that later changes to the children do not touch.
template <class T>
std::vector<TMenuItem*> itemsOf(const T* parent) {
    std::vector<TMenuItem*> items;
    for (TFmxObject* o : parent->ChildList())
        if (auto* i = dynamic_cast<TMenuItem*>(o))
            items.push_back(i);
    return items;
}

// The one table of key names, read forwards by ShortCutToText and searched backwards by
// TextToShortCut, so a name added here works in both directions. An empty result means the key has
// no name.
UnicodeString keyName(Word vk) {
    // The code of a letter or digit key is taken as its character, so 0x53 gives "S".
    if ((vk >= vkA && vk <= vkZ) || (vk >= vk0 && vk <= vk9))
        return UnicodeString(char16_t(vk));
    if (vk >= vkF1 && vk <= vkF12)
        return u"F" + UnicodeString(std::to_string(vk - vkF1 + 1));
    switch (vk) {
    case vkReturn: return u"Return";
    case vkEscape: return u"Esc";
    case vkTab: return u"Tab";
    case vkBack: return u"Backspace";
    case vkDelete: return u"Del";
    case vkSpace: return u"Space";
    case vkLeft: return u"Left";
    case vkRight: return u"Right";
    case vkUp: return u"Up";
    case vkDown: return u"Down";
    case vkHome: return u"Home";
    case vkEnd: return u"End";
    case vkPrior: return u"PgUp";
    case vkNext: return u"PgDn";
    case vkInsert: return u"Ins";
    case vkAdd: return u"Num +";
    case vkSubtract: return u"Num -";
    case vkMinus: return u"-";
    case vkEqual: return u"=";
    case vkSemicolon: return u";";
    case vkComma: return u",";
    case vkPeriod: return u".";
    case vkSlash: return u"/";
    case vkLeftBracket: return u"[";
    case vkRightBracket: return u"]";
    default: return {};
    }
}

// Fills a Qt menu from items; each action remembers its item.
void fillMenu(QMenu* menu, const std::vector<TMenuItem*>& items, std::map<QAction*, TMenuItem*>& map) {
    // Calls itself for sub-items with the same map, so one lookup finds an action at any depth.
    for (TMenuItem* item : items) {
        if (!item->Visible())
            continue;
        if (item->IsSeparator() || item->Text() == u"--") {
            menu->addSeparator();
            continue;
        }
        QString text = MoQString(item->Text());
        // Qt sets the part after a tab apart as the shortcut column. This is text only: no key is
        // bound to the action here.
        if (item->ShortCut())
            text += "\t" + MoQString(ShortCutToText(item->ShortCut()));
        std::vector<TMenuItem*> children = itemsOf(item);
        // An item with children becomes a submenu and stays out of the map, so it is never itself
        // the chosen item, and its check mark is not shown.
        if (!children.empty()) {
            QMenu* sub = menu->addMenu(text);
            sub->setEnabled(item->Enabled());
            fillMenu(sub, children, map);
            continue;
        }
        QAction* a = menu->addAction(text);
        // The item rides on its action, for the headless test driver.
        a->setData(QVariant::fromValue(quintptr(item)));
        a->setEnabled(item->Enabled());
        // Qt ignores a check on an action that is not checkable, so this comes before setChecked.
        // A plain item that happens to be checked is made checkable too, or its mark would be
        // lost.
        a->setCheckable(item->IsChecked() || item->AutoCheck() || item->RadioItem());
        a->setChecked(item->IsChecked());
        map[a] = item;
    }
}
}  // namespace

TShortCut TextToShortCut(const UnicodeString& text) {
    static const std::map<UnicodeString, Word> synonyms = {
        {u"ESCAPE", vkEscape}, {u"ENTER", vkReturn}, {u"BKSP", vkBack}, {u"DELETE", vkDelete},
        {u"INSERT", vkInsert}, {u"PAGEUP", vkPrior}, {u"PAGEDOWN", vkNext},
    };
    UnicodeString rest = text;
    TShortCut modifiers = 0;
    for (;;) {
        // Positions count from 1, and 0 means there is no "+". For "Ctrl+Num +" the first pass
        // finds 5 and leaves "Num +"; there the "+" is the last character, so the loop ends with
        // the key name whole.
        int plus = rest.Pos(u"+");
        // A "+" that is the whole key (as in "Ctrl++") ends the modifiers.
        if (plus <= 1 || plus == rest.Length())
            break;
        UnicodeString part = rest.SubString(1, plus - 1).UpperCase();
        // "Ctrl" sets scCommand and "Meta" sets scCtrl, crosswise to the names; ShortCutToText
        // does the same, and the two must change together. An unknown word stays in the rest, so
        // "Foo+S" is looked up as a key name, matches none and gives 0.
        if (part == u"CTRL") modifiers |= scCommand;
        else if (part == u"META") modifiers |= scCtrl;
        else if (part == u"ALT") modifiers |= scAlt;
        else if (part == u"SHIFT") modifiers |= scShift;
        else break;
        rest = rest.SubString(plus + 1, rest.Length() - plus);
    }
    UnicodeString key = rest.UpperCase();
    if (key.IsEmpty())
        return 0;
    // Searches the table by trying the codes in turn; the synonyms are asked only when no proper
    // name fits.
    for (Word vk = 1; vk < 256; ++vk)
        if (UnicodeString name = keyName(vk); !name.IsEmpty() && name.UpperCase() == key)
            return modifiers | vk;
    if (auto it = synonyms.find(key); it != synonyms.end())
        return modifiers | it->second;
    return 0;
}

UnicodeString ShortCutToText(TShortCut s) {
    // The low 12 bits hold the key and the modifiers start at 0x1000. 0x3053 splits into key 0x53,
    // "S", and the bits 0x1000 and 0x2000, which gives "Ctrl+Shift+S".
    UnicodeString name = keyName(Word(s & 0xFFF));
    // Modifiers without a named key give an empty text, not a dangling "Ctrl+".
    if (name.IsEmpty())
        return {};
    UnicodeString r;
    if (s & scCommand) r += u"Ctrl+";
    if (s & scCtrl) r += u"Meta+";
    if (s & scAlt) r += u"Alt+";
    if (s & scShift) r += u"Shift+";
    return r + name;
}

TMenuItem::TMenuItem(TComponent* owner) : TFmxObject(owner) {}
TMenuItem::~TMenuItem() = default;

// Reports a change to the nearest main menu above. Items under a pop-up menu or a TMenuBar find
// none, and nothing needs doing: a pop-up reads its items as it opens.
void TMenuItem::changed() {
    for (TFmxObject* o = Parent(); o; o = o->Parent())
        if (auto* m = dynamic_cast<TMainMenu*>(o)) {
            m->RecreateOSMenuLater();
            return;
        }
}

void TMenuItem::SetText(const UnicodeString& text) {
    if (text_ != text) {
        text_ = text;
        changed();
    }
}

void TMenuItem::SetShortCut(TShortCut shortcut) {
    if (shortCut_ != shortcut) {
        shortCut_ = shortcut;
        changed();
    }
}

void TMenuItem::SetIsChecked(bool checked) {
    if (checked_ == checked)
        return;
    // The siblings' marks are cleared directly, not through SetIsChecked, so the switch of a whole
    // group ends in the single changed() below. Unchecking a radio item checks no other, so a
    // group may have none checked.
    checked_ = checked;
    // One checked radio item per group under the same parent.
    if (checked && radioItem_ && Parent())
        for (TFmxObject* o : Parent()->ChildList())
            if (auto* i = dynamic_cast<TMenuItem*>(o); i && i != this && i->radioItem_ && i->groupIndex_ == groupIndex_)
                i->checked_ = false;
    changed();
}

void TMenuItem::SetEnabled(bool enabled) {
    if (enabled_ != enabled) {
        enabled_ = enabled;
        changed();
    }
}

void TMenuItem::SetVisible(bool visible) {
    if (visible_ != visible) {
        visible_ = visible;
        changed();
    }
}

int TMenuItem::ItemsCount() const { return int(itemsOf(this).size()); }

TMenuItem* TMenuItem::Items(int index) const {
    auto items = itemsOf(this);
    // An index out of range, negative ones included, gives null.
    return index >= 0 && index < int(items.size()) ? items[index] : nullptr;
}

TMenuItem* TMenuItem::ParentItem() const { return dynamic_cast<TMenuItem*>(Parent()); }

void TMenuItem::Click() {
    if (!enabled_)
        return;
    // A radio item can only be switched on by a click, any other auto-check item toggles. This
    // comes first, so OnClick already sees the new state.
    if (autoCheck_)
        SetIsChecked(radioItem_ ? true : !checked_);
    if (OnClick)
        OnClick(this);
}

void TMenuItem::ChildrenChanged() { changed(); }

TMainMenu::TMainMenu(TComponent* owner) : TFmxObject(owner) {}

TMainMenu::~TMainMenu() {
    BeginDestroy();
    // Only the form's current main menu clears the bar; another menu on the same form leaves it
    // alone.
    if (TCommonCustomForm* form = Root(); form && form->MainMenu() == this) {
        form->SetMainMenu(nullptr);
        form->impl().widget->setMenuBar(nullptr);
    }
}

int TMainMenu::ItemsCount() const { return int(itemsOf(this).size()); }

TMenuItem* TMainMenu::Items(int index) const {
    auto items = itemsOf(this);
    return index >= 0 && index < int(items.size()) ? items[index] : nullptr;
}

void TMainMenu::ParentChanged() {
    TCommonCustomForm* form = Root();
    // The first main menu put on a form becomes its menu. A second one does not replace it, and
    // RecreateOSMenu then returns without building.
    if (form && !form->MainMenu())
        form->SetMainMenu(this);
    RecreateOSMenu();
}

void TMainMenu::ChildrenChanged() { RecreateOSMenuLater(); }

void TMainMenu::Loaded() {
    TFmxObject::Loaded();
    RecreateOSMenu();
}

void TMainMenu::RecreateOSMenuLater() {
    // The delayed way needs Qt's event loop; without an application object the rebuild is tried at
    // once.
    if (!QCoreApplication::instance()) {
        RecreateOSMenu();
        return;
    }
    if (recreatePending_)
        return;
    recreatePending_ = true;
    // The menu may be gone when the timer fires, hence the reference instead of a plain this. A
    // direct RecreateOSMenu in the meantime clears the flag, and the timer then does nothing.
    QTimer::singleShot(0, [menu = TComponentRef<TMainMenu>(this)] {
        if (TMainMenu* m = menu.Get(); m && m->recreatePending_)
            m->RecreateOSMenu();
    });
}

void TMainMenu::RecreateOSMenu() {
    recreatePending_ = false;
    TCommonCustomForm* form = Root();
    // While loading, the items are still arriving; Loaded() calls again once they are there.
    if (!form || form->MainMenu() != this || IsDestroying() || IsLoading())
        return;
    auto* bar = new QMenuBar;
    MoApplyQtTheme(bar);
    // A top-level item always becomes a menu, even an empty one without sub-items; its own Click
    // is not connected.
    for (TMenuItem* top : itemsOf(this)) {
        if (!top->Visible())
            continue;
        QMenu* menu = bar->addMenu(MoQString(top->Text()));
        menu->setEnabled(top->Enabled());
        // Shared with the handler below, so the map lives as long as the connection and not just
        // for this call.
        auto map = std::make_shared<std::map<QAction*, TMenuItem*>>();
        fillMenu(menu, itemsOf(top), *map);
        // Qt reports actions of submenus through the menus above them too, so one connection per
        // top-level menu covers its whole tree.
        QObject::connect(menu, &QMenu::triggered, [map](QAction* a) {
            auto it = map->find(a);
            if (it == map->end())
                return;
            TMenuItem* item = it->second;
            // Run after the menu has closed, as a menu command does.
            QTimer::singleShot(0, [item] {
                if (Application)
                    Application->Guard(item, [item] { item->Click(); });
            });
        });
    }
    form->impl().widget->setMenuBar(bar);
}

TPopupMenu::TPopupMenu(TComponent* owner) : TFmxObject(owner) {}

int TPopupMenu::ItemsCount() const { return int(itemsOf(this).size()); }

TMenuItem* TPopupMenu::Items(int index) const {
    auto items = itemsOf(this);
    return index >= 0 && index < int(items.size()) ? items[index] : nullptr;
}

namespace {

// Qt's menus and drop-down lists take any release over a row for a choice,
// also the release of a button held before they opened: a drag's, or the
// press that opened a context menu. Such a release is swallowed; only the
// release of a press made while a pop-up is open reaches it.
class PopupChoiceWatch : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        const QEvent::Type type = event->type();
        // Sees every event of the application, so the types of no interest leave first.
        if ((type != QEvent::Show && type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick &&
             type != QEvent::MouseButtonRelease) ||
            !object->isWidgetType())
            return false;
        auto* widget = static_cast<QWidget*>(object);
        if (widget->window()->windowType() != Qt::Popup)
            return false;
        // The first pop-up of a row of them (a menu, then its submenus) has
        // seen no press yet; it is not yet among the open ones as it shows.
        if (type == QEvent::Show) {
            // Only the first pop-up clears the presses. A submenu opens while its menu is active
            // and must keep the press that opened it, or the release belonging to it would be
            // swallowed.
            if (widget->isWindow() && !QApplication::activePopupWidget())
                pressed_ = Qt::NoButton;
            return false;
        }
        const Qt::MouseButton button = static_cast<QMouseEvent*>(event)->button();
        if (type != QEvent::MouseButtonRelease) {
            pressed_ |= button;
            return false;
        }
        // True swallows the event. A right button held as the menu opens: Show has cleared the
        // bits, so its release is swallowed. A later left press sets the left bit, and that
        // release passes.
        return !(pressed_ & button);
    }

private:
    // Pressed while the pop-ups were open; a release handed on from a row
    // to its list is the same release, so no bit is cleared.
    Qt::MouseButtons pressed_;
};

}  // namespace

void MoWatchPopupChoices() {
    // Stays false while there is no application object, so a call made too early can be repeated;
    // a second filter is never installed.
    static bool installed = false;
    if (installed || !qApp)
        return;
    installed = true;
    qApp->installEventFilter(new PopupChoiceWatch(qApp));
}

TMenuItem* MoPopupItems(const std::vector<TMenuItem*>& items, TPointF p, const TMenuItem* marked) {
    MoUiDriver* const driver = MoGetUiDriver();
    if (driver)
        driver->popupMenuShownAt(p);
    // The menu's run takes the release of the press that opened it: the
    // pressed control keeps no capture (nor the grab) to take the next click.
    MoModalRun run;
    // When the driver answers for the user, no Qt menu is shown, and its choice is returned as it
    // stands, null for none.
    TMenuItem* chosen = nullptr;
    if (driver && driver->choosePopupItem(items, chosen))
        return chosen;
    QMenu menu;
    MoApplyQtTheme(&menu);
    std::map<QAction*, TMenuItem*> map;
    fillMenu(&menu, items, map);
    // A disabled marked item is not highlighted.
    for (const auto& [action, item] : map)
        if (item == marked && action->isEnabled())
            menu.setActiveAction(action);
    // Blocks until the menu closes. A dismissed menu gives a null action, which the map does not
    // hold, so the result is null.
    QAction* a = menu.exec(QPoint(int(p.X), int(p.Y)));
    // A menu opened by a press takes that press's release: the control that
    // captured the pointer for it would keep it (and the next click
    // anywhere) for good.
    if (QGuiApplication::mouseButtons() == Qt::NoButton)
        for (int i = 0; Screen && i < Screen->FormCount(); ++i)
            if (Screen->Forms(i)->Captured())
                Screen->Forms(i)->SetCaptured(nullptr);
    auto it = map.find(a);
    return it == map.end() ? nullptr : it->second;
}

TMenuItem* TPopupMenu::PopupChoose(float x, float y) {
    // Runs before the items are collected, so the handler can still add, hide or relabel them for
    // this showing.
    if (OnPopup)
        OnPopup(this);
    return MoPopupItems(itemsOf(this), {x, y});
}

void TPopupMenu::Popup(float x, float y) {
    // Click is called after the menu has closed and does nothing if the item has been disabled by
    // then.
    if (TMenuItem* item = PopupChoose(x, y))
        item->Click();
}

TMenuBar::TMenuBar(TComponent* owner) : TStyledControl(owner) {
    SetSize(200, 24);
}

int TMenuBar::ItemsCount() const { return int(itemsOf(this).size()); }

TMenuItem* TMenuBar::Items(int index) const {
    auto items = itemsOf(this);
    return index >= 0 && index < int(items.size()) ? items[index] : nullptr;
}

void TMenuBar::Paint() {
    const TStyleEntry& s = Style();
    TCanvas* c = Canvas();
    TBrush fill(TBrushKind::Solid, s.Color(u"Fill", 0xFF2B2B2B));
    c->FillRect(LocalRect(), 0, 0, 0, AbsoluteOpacity(), &fill);
    c->Fill()->SetColor(s.Color(u"FontColor", 0xFFE0E0E0));
    // Titles run from left to right, each cell 16 wider than its text. A text 40 wide takes 8 to
    // 64, and the next title starts at 64; hidden items take no room.
    float x = 8;
    for (TMenuItem* item : itemsOf(this)) {
        if (!item->Visible())
            continue;
        float w = c->TextWidth(item->Text()) + 16;
        c->FillText({x, 0, x + w, Height()}, item->Text(), false, AbsoluteOpacity(), 0, TTextAlign::Center);
        x += w;
    }
}
