/*
 * Writes a JSON description of what is on screen (forms, controls, Qt pop-ups and registered extra
 * items) to the path named by an environment variable, and does nothing without it. Changes arrive
 * at MoTestLayoutChanged, which starts a timer, so that a burst ends in one write; write() then
 * walks the open forms afresh and skips the file if the text is the same as last time. Paints are
 * counted apart and go to a second file at a slower pace. All state sits in a single Writer, whose
 * null pointer is the off switch the public functions test.
 */
#include "platform/ui/MoTestLayout.h"

#include "platform/os/MoSystem.h"
#include "platform/rtl/MoAtomicFile.h"
#include "platform/ui/Edit.h"
#include "platform/ui/FormImpl.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/QtText.h"
#include "platform/ui/Shapes.h"
#include "platform/ui/StdCtrls.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QGuiApplication>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTimer>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

// Writes come at most this often: a playing animation repaints every frame.
constexpr auto kLeastInterval = std::chrono::milliseconds(40);
// The paints are written at most this often (a blinking frame paints
// several times a second), with the places of a form's last ones.
constexpr auto kPaintsInterval = std::chrono::milliseconds(1000);
constexpr std::size_t kPaintsKept = 16;

// The state of the whole process. Nothing here is locked, so the functions that use it belong on
// one thread, the one that runs the forms.
struct Writer {
    std::string path;
    // Keyed by plain address: a control has to be taken out with MoForgetTestItems before it dies,
    // or a new control at the same address would inherit its items.
    std::unordered_map<const TControl*, MoTestItemsSource> items;
    std::map<UnicodeString, MoTestItemsSource> sections;
    // The last text written, without serial and heap size, for the comparison in write().
    std::string last;
    long serial = 0;
    long beeps = 0;
    // The keys here and in paints are already quoted JSON strings and go into the output as they
    // are.
    std::map<std::string, long> showings;
    // The paints of each form (by name): how many, and where the last ones
    // went, oldest first.
    struct Paints {
        long count = 0;
        std::deque<std::string> last;
    };
    std::map<std::string, Paints> paints;
    // The pop-ups shown (menus, a drop-down's rows), in the order they
    // opened: a submenu after the menu it opened from.
    std::vector<QPointer<QWidget>> popups;
    bool pending = false;
    bool paintsPending = false;
    bool watchesState = false;
    // Zero at the start, so the first write of either kind is due at once.
    std::chrono::steady_clock::time_point written{}, paintsWritten{};
};

Writer* writer() {
    // The environment is read once, on the first call; an unset and an empty variable both mean
    // off. The object is never deleted, so it can still be used while the process shuts down.
    static Writer* w = [] {
        const char* path = std::getenv("MOTILOOM_TEST_LAYOUT");
        Writer* made = nullptr;
        if (path && *path) {
            made = new Writer;
            made->path = path;
        }
        return made;
    }();
    return w;
}

// Appends the text as a JSON string. Bytes of UTF-8 sequences pass unchanged; the quote, the
// backslash and control characters are escaped.
void quoted(std::string& out, const UnicodeString& text) {
    out += '"';
    for (char c : text.ToUtf8()) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            // Where char is signed, the bytes of a non-ASCII letter are negative and would count
            // as control characters without the cast.
            if (static_cast<unsigned char>(c) < 0x20) {
                // Room for a backslash, "u", four digits and the closing zero, 7 in all.
                char hex[8];
                std::snprintf(hex, sizeof hex, "\\u%04x", unsigned(c));
                out += hex;
            } else {
                out += c;
            }
        }
    }
    out += '"';
}

// Screen pixels, the corners rounded.
struct Box {
    int x0, y0, x1, y1;
    // The right and bottom edges lie outside the box. Cutting boxes that do not meet turns the
    // edges round, which also counts as empty: 0 to 10 cut with 20 to 30 gives 20 to 10.
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    Box cut(const Box& o) const {
        return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
    }
    bool operator==(const Box&) const = default;
};

Box screenBox(const TControl* control, const TRectF& local) {
    const TPointF a = control->LocalToScreen({local.Left, local.Top});
    const TPointF b = control->LocalToScreen({local.Right, local.Bottom});
    // Each edge is rounded by itself, not the width, so neighbours that share an edge still share
    // it: 10.4 to 30.7 becomes 10 to 31.
    return {int(std::lround(a.X)), int(std::lround(a.Y)), int(std::lround(b.X)), int(std::lround(b.Y))};
}

std::string boxText(const Box& b) {
    // Written as left, top, width, height: the edges 10, 20, 110, 50 give [10,20,100,30].
    return "[" + std::to_string(b.x0) + "," + std::to_string(b.y0) + "," + std::to_string(b.x1 - b.x0) + "," +
           std::to_string(b.y1 - b.y0) + "]";
}

void rect(std::string& out, const char* key, const Box& b) {
    out += ",\"";
    out += key;
    out += "\":" + boxText(b);
}

void flag(std::string& out, const char* key, bool on) {
    // A false flag is left out, so a reader takes a missing key as false.
    if (!on) return;
    out += ",\"";
    out += key;
    out += "\":true";
}

TCommonCustomForm* ownerForm(const TComponent* c) {
    // Follows the owners, not the parents, so the form found need not be the one the control is
    // shown in. Null when no form is among them.
    for (TComponent* o = c->Owner(); o; o = o->Owner())
        if (auto* form = dynamic_cast<TCommonCustomForm*>(o)) return form;
    return nullptr;
}

// A tree item is shown while every item above it is expanded; it is listed
// as its own row, without the rows of its children.
bool treeRow(const TControl* control, TRectF& row) {
    // The result tells whether this is a tree item at all; an empty row tells that a collapsed
    // item above hides it.
    auto* item = dynamic_cast<const TTreeViewItem*>(control);
    if (!item) return false;
    for (const TTreeViewItem* up = item->ParentItem(); up; up = up->ParentItem())
        if (!up->IsExpanded()) {
            row = TRectF();
            return true;
        }
    const TCustomTreeView* tree = item->TreeView();
    // An item's height can take in its children's rows, so it is cut to one row; 19 serves when
    // the item has no tree.
    row = TRectF(0, 0, control->Width(), std::min(control->Height(), tree ? tree->ItemHeight() : 19.0f));
    return true;
}

// What Qt shows itself as a pop-up (a menu, a drop-down's list of rows)
// is no form of ours: the walk of the forms does not reach it.
bool isQtPopup(const QWidget* w) {
    return w->isWindow() && w->windowType() == Qt::Popup && !dynamic_cast<const MoFormWidget*>(w);
}

// A pop-up's showing, hiding, moving and painting (a row marked under the
// pointer or by a key) change the layout.
class PopupWatch : public QObject {
public:
    using QObject::QObject;
    // Only watches: every path returns false, so the events go on to their receivers.
    bool eventFilter(QObject* o, QEvent* e) override {
        const QEvent::Type t = e->type();
        if (!o->isWidgetType() || (t != QEvent::Show && t != QEvent::Hide && t != QEvent::Move &&
                                   t != QEvent::Resize && t != QEvent::Paint))
            return false;
        auto* w = static_cast<QWidget*>(o);
        // Asks about the window the widget is in, so the painting of a list's inner parts counts
        // as well.
        if (!isQtPopup(w->window())) return false;
        if (w->isWindow() && (t == QEvent::Show || t == QEvent::Hide)) {
            std::vector<QPointer<QWidget>>& shown = writer()->popups;
            // Also clears out pop-ups destroyed in the meantime. A pop-up shown again moves to the
            // end, which keeps the list in order of opening.
            std::erase_if(shown, [w](const QPointer<QWidget>& p) { return !p || p == w; });
            if (t == QEvent::Show) shown.emplace_back(w);
        }
        MoTestLayoutChanged();
        return false;
    }
};

// Leaves the object open: the caller adds its flags and then the closing brace.
void popupItem(std::string& out, bool& first, const QString& text, const QRect& r) {
    if (!first) out += ',';
    first = false;
    out += "\n{\"text\":";
    quoted(out, MoUString(text));
    // Built from left plus width because QRect::right() is one less than the edge that Box
    // expects.
    rect(out, "rect", {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()});
}

// A shown pop-up: its window, title, place and the items a user chooses
// from (a menu's, without its separators; the rows a list shows).
std::string popupText(QWidget* popup) {
    // Unlike winId(), internalWinId() does not create a native window as a side effect; it gives 0
    // if there is none.
    std::string out = "\n{\"window\":" + std::to_string(static_cast<unsigned long long>(popup->internalWinId()));
    auto* menu = qobject_cast<QMenu*>(popup);
    // The text as the menu shows it: a shortcut follows after a tab, "&"
    // marks the item's key and "&&" shows one.
    const auto text = [](const QString& whole) {
        QString shown;
        // "&Save && Close", a tab and "Ctrl+S" give "Save & Close": the single "&" is dropped, the
        // pair gives one, and the tab ends the text.
        for (qsizetype i = 0; i < whole.size() && whole[i] != '\t'; ++i) {
            if (whole[i] == '&') {
                if (i + 1 == whole.size() || whole[i + 1] != '&') continue;
                ++i;
            }
            shown += whole[i];
        }
        return shown;
    };
    if (menu && !menu->title().isEmpty()) {
        out += ",\"title\":";
        quoted(out, MoUString(text(menu->title())));
    }
    const QPoint origin = popup->mapToGlobal(QPoint(0, 0));
    rect(out, "rect", {origin.x(), origin.y(), origin.x() + popup->width(), origin.y() + popup->height()});
    out += ",\"items\":[";
    bool first = true;
    if (menu) {
        for (QAction* a : menu->actions()) {
            if (a->isSeparator() || !a->isVisible()) continue;
            // Qt gives the place within the menu; the origin makes it a place on the screen.
            popupItem(out, first, text(a->text()), menu->actionGeometry(a).translated(origin));
            if (const qsizetype tab = a->text().indexOf('\t'); tab >= 0) {
                out += ",\"shortcut\":";
                quoted(out, MoUString(a->text().mid(tab + 1)));
            }
            flag(out, "submenu", a->menu() != nullptr);
            flag(out, "disabled", !a->isEnabled());
            flag(out, "checked", a->isChecked());
            flag(out, "selected", a == menu->activeAction());
            out += '}';
        }
    } else if (const auto* view = popup->findChild<QAbstractItemView*>()) {
        const QAbstractItemModel* model = view->model();
        const auto* list = qobject_cast<const QListView*>(view);
        // Rows are cut to the visible part of the list, so those scrolled out of sight come out
        // empty and are left out.
        const QRect seen = view->viewport()->rect();
        const QPoint at = view->viewport()->mapToGlobal(QPoint(0, 0));
        for (int row = 0; model && row < model->rowCount(view->rootIndex()); ++row) {
            // A list may show another column than the first; other views are read at column 0.
            const QModelIndex index = model->index(row, list ? list->modelColumn() : 0, view->rootIndex());
            const QRect r = view->visualRect(index).intersected(seen);
            if ((list && list->isRowHidden(row)) || r.isEmpty()) continue;
            popupItem(out, first, index.data(Qt::DisplayRole).toString(), r.translated(at));
            flag(out, "disabled", !(model->flags(index) & Qt::ItemIsEnabled));
            flag(out, "selected", index == view->currentIndex());
            out += '}';
        }
    }
    return out + "]}";
}

// One form's walk through its controls, appending to the common text. Ids are handed out in the
// order of listing, so a parent's id is always lower than those of its children.
struct Walk {
    std::string& out;
    int form;
    const TControl* focused;
    // Starts where the form before left off, so ids are unique over all forms and equal the place
    // in the "controls" array.
    int next = 0;

    void entry(int id, int parent, const UnicodeString& name, const UnicodeString& owner, const UnicodeString& kind,
               const Box& whole, const Box& shown) {
        // Id 0 is the first entry of the whole array, the only one without a comma before it.
        if (id) out += ',';
        out += "\n{\"id\":" + std::to_string(id) + ",\"form\":" + std::to_string(form) +
               ",\"parent\":" + std::to_string(parent) + ",\"name\":";
        quoted(out, name);
        if (!owner.IsEmpty()) {
            out += ",\"owner\":";
            quoted(out, owner);
        }
        out += ",\"class\":";
        quoted(out, kind);
        rect(out, "rect", whole);
        // Written only for a partly covered entry; without it the whole rectangle is in view.
        if (!(shown == whole)) rect(out, "shown", shown);
    }

    void control(TControl* c, int parent, const Box& clip) {
        // An invisible control takes its whole subtree with it.
        if (!c->Visible()) return;
        TRectF local = c->LocalRect();
        // Returns before the children too: what hangs below a hidden tree item is hidden as well.
        if (treeRow(c, local) && local.IsEmpty()) return;
        const Box whole = screenBox(c, local);
        const Box shown = whole.cut(clip);
        Writer& w = *writer();
        const auto items = w.items.find(c);
        UnicodeString text;
        bool hasText = false, checked = false, selected = false;
        // The first class that fits supplies the text. hasText stays true for an empty text, so a
        // listed edit with nothing in it reports "" and not a missing key.
        if (auto* t = dynamic_cast<TTextControl*>(c)) {
            text = t->Text();
            hasText = true;
        } else if (auto* t = dynamic_cast<TText*>(c)) {
            text = t->Text();
            hasText = true;
        } else if (auto* e = dynamic_cast<TCustomEdit*>(c)) {
            text = e->Text();
            hasText = true;
        } else if (auto* m = dynamic_cast<TMemo*>(c)) {
            text = m->Text();
            hasText = true;
        } else if (auto* combo = dynamic_cast<TComboBox*>(c)) {
            if (TListBoxItem* item = combo->Selected()) text = item->Text();
            hasText = true;
        }
        if (auto* b = dynamic_cast<TCheckMarkControl*>(c)) checked = b->IsChecked();
        else if (auto* s = dynamic_cast<TCustomButton*>(c)) checked = s->IsPressed();
        bool row = true;
        if (auto* i = dynamic_cast<TListBoxItem*>(c)) selected = i->IsSelected();
        else if (auto* i = dynamic_cast<TTreeViewItem*>(c)) selected = i->IsSelected();
        else row = false;
        // Listed if some part is in view and there is something to know it by: a row of a list or
        // tree, a name, a text, a tag or registered items. Bare layout containers are passed over.
        const bool listed = !shown.empty() && (row || !c->Name().IsEmpty() || (hasText && !text.IsEmpty()) ||
                                               !c->TagString().IsEmpty() || items != w.items.end());
        // An unlisted control hands its parent's id down, so its children hang from the nearest
        // listed control above.
        int id = parent;
        if (listed) {
            id = next++;
            const TCommonCustomForm* owner = ownerForm(c);
            entry(id, parent, c->Name(), owner ? owner->Name() : UnicodeString(), c->ClassName(), whole, shown);
            if (hasText) {
                out += ",\"text\":";
                quoted(out, text);
            }
            if (!c->TagString().IsEmpty()) {
                out += ",\"tag\":";
                quoted(out, c->TagString());
            }
            if (auto* i = dynamic_cast<TTreeViewItem*>(c)) out += ",\"level\":" + std::to_string(i->Level());
            if (auto* i = dynamic_cast<TListBoxItem*>(c)) out += ",\"index\":" + std::to_string(i->ItemIndex());
            flag(out, "focused", c == focused);
            flag(out, "disabled", !c->AbsoluteEnabled());
            flag(out, "checked", checked);
            flag(out, "selected", selected);
            out += '}';
            // A source may have been registered empty, and calling an empty std::function throws.
            if (items != w.items.end() && items->second)
                for (const MoTestItem& item : items->second()) {
                    // Item rectangles are in the control's own coordinates.
                    const Box box = screenBox(c, item.rect);
                    const Box seen = box.cut(shown);
                    // Comes before an id is taken, so items out of view leave no gap in the
                    // numbering.
                    if (seen.empty()) continue;
                    entry(next++, id, item.name, UnicodeString(), u"item", box, seen);
                    flag(out, "selected", item.selected);
                    out += '}';
                }
        }
        const bool clips = c->ClipChildren() || dynamic_cast<TCustomScrollBox*>(c);
        // Uses the full rectangle, not the single row that treeRow gives: a tree item's children
        // lie below its row and would be cut away. A control that does not clip passes on the
        // limits it was given, so children reaching beyond it still count.
        const Box inner = clips ? screenBox(c, c->LocalRect()).cut(clip) : clip;
        // Nothing below could be in view, so the subtree is left out.
        if (inner.empty()) return;
        for (TFmxObject* child : c->ChildList())
            if (TControl* cc = child->AsControl()) control(cc, id, inner);
    }
};

// Everything but the serial number.
std::string layoutText() {
    std::string forms, controls;
    int index = 0, next = 0;
    const TCommonCustomForm* active = Screen ? Screen->ActiveForm() : nullptr;
    for (int i = 0; Screen && i < Screen->FormCount(); ++i) {
        TCommonCustomForm* form = Screen->Forms(i);
        MoFormWidget* widget = form->impl().widget.get();
        // Skipped forms take no index, so a control's "form" number is the place in the "forms"
        // array.
        if (!widget || !widget->isVisible() || widget->isMinimized()) continue;
        const TPointF origin = form->ClientToScreen({0, 0});
        const Box client{int(std::lround(origin.X)), int(std::lround(origin.Y)),
                         int(std::lround(origin.X)) + form->ClientWidth(),
                         int(std::lround(origin.Y)) + form->ClientHeight()};
        if (index) forms += ',';
        forms += "\n{\"name\":";
        quoted(forms, form->Name());
        forms += ",\"class\":";
        quoted(forms, form->ClassName());
        forms += ",\"caption\":";
        quoted(forms, form->Caption());
        if (!form->TagString().IsEmpty()) {
            forms += ",\"tag\":";
            quoted(forms, form->TagString());
        }
        // winId() creates the native window if need be, so a shown form has a usable number.
        forms += ",\"window\":" + std::to_string(static_cast<unsigned long long>(widget->winId()));
        rect(forms, "rect", client);
        flag(forms, "active", form == active);
        flag(forms, "framed", MoWindowFrameSettled(form));
        // A drop-down's list of rows (a combo box's) shows in a form of its own.
        flag(forms, "popup", form->FormStyle() == TFormStyle::Popup);
        // Where the program placed its menu bar's titles: a picture of the
        // bar may still show a window closed over it a moment ago.
        if (const QMenuBar* bar = widget->menuBar(); bar && bar->isVisible()) {
            forms += ",\"menus\":[";
            bool first = true;
            for (QAction* title : bar->actions()) {
                if (!title->isVisible()) continue;
                // These places count from the corner of the window widget, not of the screen as
                // the other rectangles do.
                const QRect r = bar->actionGeometry(title).translated(bar->mapTo(widget, QPoint(0, 0)));
                if (!first) forms += ',';
                first = false;
                forms += "{\"text\":";
                quoted(forms, MoUString(title->text()));
                rect(forms, "rect", {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()});
                forms += '}';
            }
            forms += ']';
        }
        forms += '}';
        Walk walk{controls, index, form->Focused(), next};
        // Top-level controls get the parent -1; the form's client area is the first clip.
        for (TFmxObject* child : form->ChildList())
            if (TControl* c = child->AsControl()) walk.control(c, -1, client);
        // Carries the count on to the next form's walk.
        next = walk.next;
        ++index;
    }
    std::string popups;
    // The pointer becomes null by itself when Qt deletes the pop-up, hence the test before use.
    for (const QPointer<QWidget>& popup : writer()->popups)
        if (popup && popup->isVisible()) popups += (popups.empty() ? "" : ",") + popupText(popup);
    std::string sections;
    for (const auto& [key, source] : writer()->sections) {
        // A section whose source is empty is left out altogether, while one whose source returns
        // no items gives an empty array.
        if (!source) continue;
        if (!sections.empty()) sections += ',';
        quoted(sections, key);
        sections += ":[";
        bool first = true;
        for (const MoTestItem& item : source()) {
            if (!first) sections += ',';
            first = false;
            sections += "\n{\"name\":";
            quoted(sections, item.name);
            // Taken as given and only rounded: no control belongs to a section, so its source must
            // supply the coordinates it wants written.
            const Box b{int(std::lround(item.rect.Left)), int(std::lround(item.rect.Top)),
                        int(std::lround(item.rect.Right)), int(std::lround(item.rect.Bottom))};
            rect(sections, "rect", b);
            flag(sections, "selected", item.selected);
            sections += '}';
        }
        sections += ']';
    }
    // Whether the application is the active one, as its menus ask.
    const bool applicationActive = QGuiApplication::applicationState() == Qt::ApplicationActive;
    std::string showings;
    for (const auto& [name, count] : writer()->showings)
        showings += (showings.empty() ? "" : ",") + name + ":" + std::to_string(count);
    // Begins without the opening brace, which write() puts in front together with the serial and
    // the heap size; the closing brace is here.
    return std::string("\"active\":") + (applicationActive ? "true" : "false") + ",\n\"beeps\":" +
           std::to_string(writer()->beeps) + ",\n\"showings\":{" + showings + "},\n\"forms\":[" + forms +
           "],\n\"popups\":[" + popups + "],\n\"controls\":[" +
           controls + "],\n\"sections\":{" + sections + "}}\n";
}

std::string paintsText() {
    std::string out;
    for (const auto& [name, paints] : writer()->paints) {
        // The first form opens the object, later ones add a comma. With no paints at all the
        // result is "{}".
        out += (out.empty() ? "{\n" : ",\n") + name + ":{\"count\":" + std::to_string(paints.count) + ",\"last\":[";
        for (std::size_t i = 0; i < paints.last.size(); ++i) out += (i ? "," : "") + paints.last[i];
        out += "]}";
    }
    return (out.empty() ? "{" : out) + "}\n";
}

// Writes the file whole (the write guard), so a reader never finds half of it.
void replace(const std::string& path, const std::string& text) {
    MoAtomicFile file;
    if (!file.open(path, MoWriteTarget::ownFile, false)) return;
    file.write(text.data(), text.size());
    file.commit();
}

void write() {
    Writer& w = *writer();
    // Cleared before the text is made, so a change reported by a source during the walk starts a
    // new timer and is not lost.
    w.pending = false;
    w.written = std::chrono::steady_clock::now();
    std::string text = layoutText();
    // The serial moves only with a written file, so a reader that sees a new number knows that
    // something differs.
    if (text == w.last) return;
    // The heap changes with every event: it goes with a write, never makes one.
    const std::string numbered = "{\"serial\":" + std::to_string(++w.serial) + ",\n\"heap\":" +
                                 std::to_string(moHeapBytesInUse()) + ",\n" + text;
    w.last = std::move(text);
    replace(w.path, numbered);
}

// Milliseconds from now until the time.
int msUntil(std::chrono::steady_clock::time_point due) {
    const auto now = std::chrono::steady_clock::now();
    // A time already past gives 0, which lets a timer fire on the next turn of the event loop.
    // Fractions are cut: 12.7 ms becomes 12.
    return due > now ? int(std::chrono::duration_cast<std::chrono::milliseconds>(due - now).count()) : 0;
}

void writePaints() {
    Writer& w = *writer();
    w.paintsPending = false;
    w.paintsWritten = std::chrono::steady_clock::now();
    // Sits beside the layout file, with ".paints" added to its name.
    replace(w.path + ".paints", paintsText());
}

}  // namespace

bool MoTestLayoutOn() { return writer() != nullptr; }

void MoTestLayoutFormShown(const UnicodeString& name) {
    if (Writer* w = writer()) {
        std::string key;
        quoted(key, name);
        // The first showing of a name creates its count at 0, then raises it to 1.
        ++w->showings[key];
        MoTestLayoutChanged();
    }
}

void MoTestLayoutBeeped() {
    if (Writer* w = writer()) {
        ++w->beeps;
        MoTestLayoutChanged();
    }
}

void MoSetTestItems(TControl* control, MoTestItemsSource source) {
    // Replaces an earlier source for the control. No write is started: the items appear with the
    // next reported change. The source is kept and called at each later layout, so whatever it
    // refers to must live until MoForgetTestItems.
    if (Writer* w = writer()) w->items[control] = std::move(source);
}

void MoSetTestSection(const UnicodeString& key, MoTestItemsSource source) {
    // As with items, the source is only stored here and is asked anew for each layout.
    if (Writer* w = writer()) w->sections[key] = std::move(source);
}

void MoForgetTestItems(TControl* control) {
    if (Writer* w = writer()) w->items.erase(control);
}

void MoTestLayoutPainted(TCommonCustomForm* form, const TRectF& redrawn, bool asked) {
    Writer* w = writer();
    if (!w) return;
    std::string key;
    quoted(key, form->Name());
    // Forms are told apart by name alone, so forms with the same name share one count and one
    // list.
    Writer::Paints& paints = w->paints[key];
    ++paints.count;
    const TRectF client(0, 0, float(form->ClientWidth()), float(form->ClientHeight()));
    // Cut to the client area, so a redraw reaching past the form's edge is recorded only as far as
    // it can be seen.
    const TRectF shown = TRectF::Intersect(redrawn, client);
    const TPointF a = form->ClientToScreen(shown.TopLeft()), b = form->ClientToScreen(shown.BottomRight());
    paints.last.push_back(
        boxText({int(std::lround(a.X)), int(std::lround(a.Y)), int(std::lround(b.X)), int(std::lround(b.Y))}));
    // The seventeenth place pushes out the oldest; count goes on rising regardless.
    if (paints.last.size() > kPaintsKept) paints.last.pop_front();
    // Paints while a timer runs are only recorded and go out with it. After a write 300 ms ago the
    // timer waits about 700 ms.
    if (!w->paintsPending) {
        w->paintsPending = true;
        QTimer::singleShot(msUntil(w->paintsWritten + kPaintsInterval), [] { writePaints(); });
    }
    // A paint with asked false goes into the paints file alone and does not cause the layout to be
    // written.
    if (asked) MoTestLayoutChanged();
}

void MoTestLayoutChanged() {
    Writer* w = writer();
    if (!w) return;
    // The hooks need the application object, so a call before it exists leaves the flag false and
    // a later one sets them up, once. Pop-ups are recorded from then on.
    if (!w->watchesState && qGuiApp) {
        w->watchesState = true;
        QObject::connect(qGuiApp, &QGuiApplication::applicationStateChanged, [] { MoTestLayoutChanged(); });
        qGuiApp->installEventFilter(new PopupWatch(qGuiApp));
    }
    // A write already waiting reads the state when it runs, so it covers this change too.
    if (w->pending) return;
    w->pending = true;
    // Ten milliseconds after the last write this waits about 30; after 40 or more it fires on the
    // next turn. It is never called directly, so a caller in the middle of a change is not walked
    // half-done.
    QTimer::singleShot(msUntil(w->written + kLeastInterval), [] { write(); });
}
