/*
 * Shows a project's documents in two trees, one grouped by kind and one by the folders of their
 * absolute paths. Rebuild retires the old trees, makes new ones and feeds the project's registries
 * through AddObject; addObjectAt then makes the rows for both tabs and goes down into packs for
 * their animations or sequences. The text, style and kind of a row come from describe, and later
 * calls find the row again by object address or by kind string. The modified mark is part of a
 * row's text, so matching documents by text has to strip it first. New trees get their parent on
 * one timer tick and old ones are deleted on another.
 */
#include "app/views/source/TSourceListFloating.h"

#include "app/editing/MoController.h"
#include "app/editing/MoControllerHosts.h"
#include "app/editing/MoWindowDescriptions.h"
#include "app/editing/hosts/MoMainWindowHost.h"
#include "app/editing/hosts/MoSourceListHost.h"
#include "app/effects/MoEffectFile.h"
#include "app/foundation/MoPath.h"
#include "app/model/MoAnime.h"
#include "app/model/MoAnimePack.h"
#include "app/model/MoCellMap.h"
#include "app/model/MoCellMapTexture.h"
#include "app/project/MoProject.h"
#include "app/project/MoSequence.h"
#include "app/project/MoSequencePack.h"
#include "app/shell/GxGuiShell.h"
#include "app/shell/MoPaneChrome.h"
#include "app/views/source/MoPanelBounds.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Shapes.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/TabControl.h"
#include "platform/ui/Timer.h"

#include <algorithm>
#include <stdexcept>

MO_DEFINE_CLASS(MoSourceListItem, TTreeViewItem)
MO_DEFINE_CLASS(TSourceListFloating, TForm)

TSourceListFloating* SourceListFloating = nullptr;
// True until the trees have been built once for a visible pane. Rebuild clears it when it finds
// the pane visible or docked visible; otherwise the first FormShow rebuilds and clears it.
bool gProjectCategoryTreeCorruptBugWorkaround = true;

const NameByAtoZCompare NameByAtoZCompare::instance;
const AnimeNameByAtoZCompare AnimeNameByAtoZCompare::instance;

namespace {

// Kind of a plain folder row. Such a row's object is a path key string and not a project item, so
// code must test the kind before it casts object.
const UnicodeString kFolder = u"Folder";
const UnicodeString kModifiedMark = u" *";
// Appended to a style name to get its modified variant. UpdateItemState cuts it off again by its
// length of 4, so the two must change together.
const UnicodeString kModifiedStyle = u"_mod";

// These strings must equal the kinds that describe gives to the five classes asDocument accepts. A
// document kind left out here would never get its modified mark or its missing-file opacity.
bool isDocumentKind(const UnicodeString& kind) {
    return kind == u"MoAnimePack" || kind == u"MoSequencePack" || kind == u"MoCellMap" || kind == u"MoImage" ||
           kind == u"MoEffect";
}

// The item's own children, or the top-level items of a tree, in order.
std::vector<MoSourceListItem*> childItems(const TFmxObject* parent) {
    std::vector<MoSourceListItem*> out;
    // A tree keeps its rows below its content object and not directly below itself, so the search
    // moves there first. A tree without content gives an empty list.
    if (auto* tree = dynamic_cast<const TCustomTreeView*>(parent)) parent = tree->Content();
    if (!parent) return out;
    // Children that are not MoSourceListItem, such as style parts, are passed over. The result is
    // a snapshot, so callers can reorder the rows while they walk it.
    for (TFmxObject* child : parent->ChildList())
        if (auto* item = dynamic_cast<MoSourceListItem*>(child)) out.push_back(item);
    return out;
}

// Depth first, the item before its children, comparing addresses only. The object is not
// dereferenced.
MoSourceListItem* findInSubtree(MoSourceListItem* item, const void* object) {
    if (item->object == object) return item;
    for (MoSourceListItem* child : childItems(item))
        if (MoSourceListItem* found = findInSubtree(child, object)) return found;
    return nullptr;
}

MoSourceListItem* findInTree(const TCustomTreeView* tree, const void* object) {
    if (!tree) return nullptr;
    for (MoSourceListItem* item : childItems(tree))
        if (MoSourceListItem* found = findInSubtree(item, object)) return found;
    return nullptr;
}

// SubString counts from 1, and the 2 is the length of the mark: "a.x *" has 5 characters and keeps
// the first 3, "a.x". Only one mark is removed, and text without one comes back unchanged.
UnicodeString withoutMark(const UnicodeString& text) {
    return text.EndsWith(kModifiedMark) ? text.SubString(1, text.Length() - 2) : text;
}

} // namespace

// ---- Items and comparers ----

MoSourceListItem::MoSourceListItem(TComponent* owner) : TTreeViewItem(owner) {}

// What object points to depends on kindKey: a path key for a folder, a registry for a kind ending
// in "Dic", a project item otherwise. The first two give null here, because the cast would treat
// unrelated memory as a project item.
MoProjectItem* MoSourceListItem::projectItem() const {
    if (kindKey == kFolder || kindKey.EndsWith(u"Dic")) return nullptr;
    return static_cast<MoProjectItem*>(const_cast<void*>(object));
}

// The classId check stands in for a dynamic cast. Animations and sequences give null, since they
// live inside a pack and have no document of their own; describe and addObjectAt rely on that to
// tell them apart.
MoDocumentBase* MoSourceListItem::asDocument(MoProjectItem* item) {
    if (!item) return nullptr;
    switch (item->classId) {
    case MoClassId::animePack:
    case MoClassId::cellMap:
    case MoClassId::image:
    case MoClassId::effect:
    case MoClassId::sequencePack: return static_cast<MoDocumentBase*>(item);
    default: return nullptr;
    }
}

// The string belongs to m_FolderKeys, which Rebuild clears, so the pointer must not be kept across
// a rebuild.
const UnicodeString* MoSourceListItem::folderKey() const {
    return kindKey == kFolder ? static_cast<const UnicodeString*>(object) : nullptr;
}

int NameByAtoZCompare::Invoke(TFmxObject* a, TFmxObject* b) const {
    if (a == b) return 0;
    const UnicodeString ta = static_cast<TTreeViewItem*>(a)->Text(), tb = static_cast<TTreeViewItem*>(b)->Text();
    // The file name without its extension decides first and the whole text only breaks ties.
    // "b/ant.x" therefore sorts before "a/bee.x", although its folder comes later.
    if (int order = AnsiCompareStr(MoPath::getFilenameWithoutExtension(ta), MoPath::getFilenameWithoutExtension(tb)))
        return order;
    return AnsiCompareStr(ta, tb);
}

// Puts the animation named "Setup" ahead of its siblings and orders the rest by text. The name is
// read from the object and not from the row, and an item that is no animation is never taken for
// it.
int AnimeNameByAtoZCompare::Invoke(TFmxObject* a, TFmxObject* b) const {
    if (a == b) return 0;
    auto isSetupNamed = [](TFmxObject* o) {
        auto* item = dynamic_cast<MoSourceListItem*>(o);
        MoProjectItem* object = item ? item->projectItem() : nullptr;
        return object && object->classId == MoClassId::animation && object->name == u"Setup";
    };
    if (isSetupNamed(a)) return -1;
    if (isSetupNamed(b)) return 1;
    return AnsiCompareStr(static_cast<TTreeViewItem*>(a)->Text(), static_cast<TTreeViewItem*>(b)->Text());
}

// ---- The form ----

TSourceListFloating::TSourceListFloating(TComponent* owner) : TForm(owner) {
    // The form is a singleton reached through SourceListFloating, so a second one is refused
    // before it can bind anything or take over the pointer.
    if (SourceListFloating) throw std::logic_error("TSourceListFloating exists already");
    MoBindPaneChrome(*this);
    BindField(u"Rectangle1", Rectangle1);
    BindField(u"TabControl1", TabControl1);
    BindField(u"TabItem1", TabItem1);
    BindField(u"TabItem2", TabItem2);
    BindField(u"Dummy", Dummy);
    BindField(u"Dummy2", Dummy2);
    BindField(u"TreeRebuildTimer", TreeRebuildTimer);
    BindField(u"TreeReleaseTimer", TreeReleaseTimer);
    BindHandler(u"FormCreate", &TSourceListFloating::FormCreate);
    BindHandler(u"FormDestroy", &TSourceListFloating::FormDestroy);
    BindHandler(u"FormShow", &TSourceListFloating::FormShow);
    BindHandler(u"TabControl1Change", &TSourceListFloating::TabControl1Change);
    BindHandler(u"FloatingFormControlEnter", &TSourceListFloating::FloatingFormControlEnter);
    BindHandler(u"TreeRebuildTimerTimer", &TSourceListFloating::TreeRebuildTimerTimer);
    BindHandler(u"TreeReleaseTimerTimer", &TSourceListFloating::TreeReleaseTimerTimer);
    SetTagString(MoPaneName(MoWindowId::sourceList));
    instance_.Point(SourceListFloating, this);
    hostRegistration_.Register(this);
    // Comes last, so that the field and handler names are already bound, and the global pointer
    // and tag string set, when the resource is loaded.
    LoadResource(u"SourceListFloating");
}

TSourceListFloating::~TSourceListFloating() {
    // Queued trees belong to their tab pages and go with them.
    m_TreesToRelease.clear();
}

void TSourceListFloating::FormCreate(TObject*) {
    TabItem1->SetText(GxUiText(u"SourceListHeaderCategory"));
    TabItem2->SetText(GxUiText(u"SourceListHeaderFolder"));
    m_ClickTimer.SetOnClick([this](MoClickTimer* timer) { ClickTimerOnClick(timer); });
    m_ClickTimer.SetTarget(nullptr);
    if (gGxGuiShell) gGxGuiShell->RegisterFormView(this);
    // Without a project this makes no trees: it resets the selection, disables the content and
    // sets the plain caption.
    Rebuild(nullptr, false);
}

void TSourceListFloating::FormDestroy(TObject*) {
    if (gGxGuiShell) gGxGuiShell->UnregisterFormView(this);
}

void TSourceListFloating::FormShow(TObject*) {
    // Only the first show rebuilds. If Rebuild has already found the pane visible the flag is down
    // and the existing trees stay, along with their expansion and scroll state.
    if (!gProjectCategoryTreeCorruptBugWorkaround) return;
    Rebuild(gController.project, true);
    gProjectCategoryTreeCorruptBugWorkaround = false;
}

// Being shown as a pane takes the same one-time rebuild as being shown as a window.
void TSourceListFloating::onShowOnPane() { FormShow(this); }

void TSourceListFloating::TabControl1Change(TObject*) {}

// Also serves as OnClick of both trees, so a click on a tree makes this pane the active target
// just as entering a control does.
void TSourceListFloating::FloatingFormControlEnter(TObject*) {
    if (MoMainWindowHost* main = MoGetControllerHosts().mainWindow) main->setActiveTarget(TagString());
}

TTreeView* TSourceListFloating::makeTree(TTabItem* tab) {
    // The tab page owns the tree but is not yet its parent, so the tree stays off screen until
    // TreeRebuildTimerTimer attaches it. The 10 by 10 size is provisional, as the client alignment
    // set there replaces it.
    auto* tree = new TTreeView(tab);
    tree->SetSize(10, 10);
    tree->SetItemHeight(20);
    tree->SetStyleLookup(u"SourceListTreeViewStyle");
    tree->OnKeyDown = TKeyEvent(this, &TSourceListFloating::TreeViewKeyDown);
    tree->OnClick = TNotifyEvent(this, &TSourceListFloating::FloatingFormControlEnter);
    tree->OnMouseDown = TMouseEvent(this, &TSourceListFloating::TreeViewMouseDown);
    tree->OnMouseUp = TMouseEvent(this, &TSourceListFloating::TreeViewMouseUp);
    tree->OnMouseLeave = TNotifyEvent(this, &TSourceListFloating::TreeViewMouseLeave);
    tree->OnMouseMove = TMouseMoveEvent(this, &TSourceListFloating::TreeViewMouseMove);
    tree->OnChange = TNotifyEvent(this, &TSourceListFloating::TreeViewChange);
    tree->OnDblClick = TNotifyEvent(this, &TSourceListFloating::TreeViewDblClick);
    tree->OnPaint = TOnPaintEvent(this, &TSourceListFloating::TreeViewPaint);
    return tree;
}

MoSourceListItem* TSourceListFloating::makeItem(TFmxObject* parent, const UnicodeString& text,
                                                const UnicodeString& style, const UnicodeString& kind,
                                                const void* object) {
    // Owned by the tree, so that items taken out of it go with it.
    auto* tree = dynamic_cast<TCustomTreeView*>(parent);
    // A parent that is no tree must be a tree item already placed in one; its TreeView becomes the
    // owner of the new row.
    if (!tree) tree = static_cast<TTreeViewItem*>(parent)->TreeView();
    auto* item = new MoSourceListItem(tree);
    item->SetText(text);
    item->SetStyleLookup(style);
    item->kindKey = kind;
    // Only the address is stored and the row does not own the object. Whoever removes the object
    // from the project must also see to its rows.
    item->object = object;
    item->SetHeight(20);
    item->TextSettings()->Font()->SetSize(10);
    item->TextSettings()->SetWordWrap(false);
    // Rows start expanded, which is why the project only has to store the names of the collapsed
    // packs.
    item->SetIsExpanded(true);
    // The tree hit-tests its rows itself; the pointer never leaves it for an item.
    item->SetHitTest(false);
    parent->AddObject(item);
    return item;
}

MoSourceListItem* TSourceListFloating::makeCategory(const UnicodeString& kind, const UnicodeString& textId,
                                                    const void* registry) {
    return makeItem(m_CategoryTree, GxUiText(textId), u"TreeViewItem1Style0", kind, registry);
}

// ---- Rebuild ----

void TSourceListFloating::Rebuild(MoProject* project, bool reselect) {
    m_bAdding = false;
    // Taken before the selection fields are reset below, since the new trees can only be asked to
    // select it at the very end.
    MoProjectItem* remembered = m_SelectedObject;
    m_FolderKeys.clear();
    m_SelectedKind = UnicodeString();
    m_SelectedObject = nullptr;
    m_SelectedItem = nullptr;
    m_SelectedFolderItem = nullptr;
    // Walks the addresses of the two members so that they can be set to null here. The retired
    // tree is hidden and loses its paint and change handlers, so it does not call back into the
    // form while it waits to be deleted.
    for (TTreeView** tree : {&m_CategoryTree, &m_FolderTree}) {
        if (!*tree) continue;
        // Freed on the next tick: this call may come from one of its events.
        m_TreesToRelease.push_back(*tree);
        (*tree)->OnPaint = nullptr;
        (*tree)->OnChange = nullptr;
        (*tree)->SetVisible(false);
        TreeReleaseTimer->SetEnabled(true);
        *tree = nullptr;
    }
    // These point at rows of the retired category tree. One that is not filled again below stays
    // null, and addObjectAt then makes no category row for objects of that kind.
    m_AnimationCategoryItem = m_CellMapCategoryItem = m_ImageCategoryItem = nullptr;
    m_EffectCategoryItem = m_SequenceCategoryItem = nullptr;
    ContentLayout->SetEnabled(project != nullptr);
    if (project) {
        // A visible pane gets its final trees from this very call, so the extra rebuild in
        // FormShow is no longer needed.
        if (gProjectCategoryTreeCorruptBugWorkaround) {
            MoMainWindowHost* main = MoGetControllerHosts().mainWindow;
            if (main && (main->isPaneVisible(TagString()) || main->isPaneDockedVisible(TagString())))
                gProjectCategoryTreeCorruptBugWorkaround = false;
        }
        m_CategoryTree = makeTree(TabItem1);
        m_FolderTree = makeTree(TabItem2);
        // One layout at the end instead of one per inserted item.
        m_CategoryTree->BeginUpdate();
        m_FolderTree->BeginUpdate();
        // The category is taken by reference and must be set before the loop, because AddObject
        // reaches it through describe, which reads the member. The registry's address becomes the
        // category row's object.
        auto fill = [&](MoSourceListItem*& category, const char16_t* kind, const char16_t* textId,
                        const auto& registry) {
            category = makeCategory(kind, textId, &registry);
            for (const auto& [path, document] : registry) AddObject(nullptr, document);
        };
        fill(m_AnimationCategoryItem, u"MoAnimePackDic", u"SourceListCategoryAnimation", project->animepacks_);
        fill(m_CellMapCategoryItem, u"MoCellMapDic", u"SourceListCategoryCellMap", project->cellmaps_);
        fill(m_ImageCategoryItem, u"MoImageDic", u"SourceListCategoryImage", project->images_);
        if (project->supportsFeature(u"effect"))
            fill(m_EffectCategoryItem, u"MoEffectDic", u"SourceListCategoryEffect", project->effects_);
        fill(m_SequenceCategoryItem, u"MoSequencePackDic", u"SourceListCategorySequence", project->sequencepacks_);
        // Collapsing has to wait until the packs have their rows, because stored names are matched
        // against existing rows. It still falls inside the update, so it shares the single layout.
        SetCloseMoaeName(&project->expandAnimation_);
        SetCloseMoseName(&project->expandSequence_);
        m_CategoryTree->EndUpdate();
        m_FolderTree->EndUpdate();
        // SortItems skips its own realign while a tree is updating, so the layout has to be asked
        // for here once the updates have ended.
        m_CategoryTree->RealignContent();
        m_FolderTree->RealignContent();
        TreeRebuildTimer->SetEnabled(true);
    }
    // The new rows exist by now, so the remembered object can be looked up in them.
    if (reselect && remembered) SetCurrentItem(remembered);
    UpdateAllItemStates();
}

// Fires once for each Rebuild that made trees. If a later Rebuild without a project came first,
// both members are null and nothing is attached.
void TSourceListFloating::TreeRebuildTimerTimer(TObject*) {
    TreeRebuildTimer->SetEnabled(false);
    for (TTreeView* tree : {m_CategoryTree, m_FolderTree}) {
        if (!tree) continue;
        tree->SetAlign(TAlignLayout::Client);
        tree->SetParent(tree == m_CategoryTree ? TabItem1 : TabItem2);
        tree->Repaint();
    }
}

void TSourceListFloating::TreeReleaseTimerTimer(TObject*) {
    TreeReleaseTimer->SetEnabled(false);
    std::vector<TTreeView*> trees;
    // The queue is emptied before the first delete, so a tree queued while these are being
    // destroyed lands in a fresh list and not in the one being walked. The timer is stopped
    // beforehand for the same reason: a new request can start it again.
    trees.swap(m_TreesToRelease);
    for (TTreeView* tree : trees) delete tree;
}

// ---- Adding ----

TSourceListFloating::Describe TSourceListFloating::describe(MoProjectItem* object) const {
    // A null object or an unlisted classId gives back the default Describe. Category is left unset
    // for animations and sequences, so their caller has to supply the pack's row.
    Describe d;
    if (!object) return d;
    switch (object->classId) {
    case MoClassId::animation: {
        auto* anime = static_cast<MoAnime*>(object);
        d.kind = u"MoAnimation";
        d.style = anime->isSetup ? u"TreeViewItem1Style_setup" : u"TreeViewItem1Style2";
        d.text = anime->name;
        break;
    }
    case MoClassId::animePack:
        d.kind = u"MoAnimePack";
        d.style = u"TreeViewItem1Style1";
        d.category = m_AnimationCategoryItem;
        break;
    case MoClassId::cellMap: {
        auto* map = static_cast<MoCellMap*>(object);
        d.kind = u"MoCellMap";
        d.style = u"TreeViewItem1Style3";
        d.category = m_CellMapCategoryItem;
        // For a map at "parts/face.c" with image path "img/face.png" the row reads "parts/face.c -
        // (face.png)".
        d.suffix = UnicodeString(u" - (") + MoPath::getFilename(map->imagePath) + u")";
        break;
    }
    case MoClassId::image:
        d.kind = u"MoImage";
        d.style = u"TreeViewItem1Style4";
        d.category = m_ImageCategoryItem;
        break;
    case MoClassId::effect:
        d.kind = u"MoEffect";
        d.style = u"TreeViewItem1Style_moee";
        d.category = m_EffectCategoryItem;
        break;
    case MoClassId::sequencePack:
        d.kind = u"MoSequencePack";
        d.style = u"TreeViewItem1Style_moqe";
        d.category = m_SequenceCategoryItem;
        break;
    case MoClassId::sequence: {
        auto* sequence = static_cast<MoSequence*>(object);
        d.kind = u"MoSequence";
        d.style = u"TreeViewItem1Style_seq";
        // A sequence with index 2 and name "walk" reads "(2) - walk".
        d.text = UnicodeString(u"(") + IntToStr(sequence->index) + u") - " + sequence->name;
        break;
    }
    default: return d;
    }
    d.document = MoSourceListItem::asDocument(object);
    // Documents show their stored path, not the absolute one; the absolute path is only used to
    // place them in the folder tab.
    if (d.document) d.text = d.document->path + d.suffix;
    return d;
}

void TSourceListFloating::AddObject(MoProjectItem* parent, MoProjectItem* object) {
    // The old value is restored at the end, so a nested call does not drop the flag while an outer
    // one is still adding.
    const bool wasAdding = m_bAdding;
    m_bAdding = true;
    if (m_CategoryTree && object) {
        MoSourceListItem* place = describe(object).category;
        if (parent) {
            const std::vector<MoSourceListItem*> found = FindObjectItems(parent);
            // FindObjectItems lists the category row first. If the first hit lies in the folder
            // tree, the parent has no category row, and the object is then added to the folder tab
            // alone.
            place = found.empty() || found.front()->TreeView() != m_CategoryTree ? nullptr : found.front();
        }
        addObjectAt(place, object);
    }
    m_bAdding = wasAdding;
}

void TSourceListFloating::addObject(MoProjectItem* item, bool) {
    // An animation or a sequence goes below the row of its pack.
    MoProjectItem* parent = nullptr;
    if (item && item->classId == MoClassId::animation) parent = static_cast<MoAnime*>(item)->animePack;
    if (item && item->classId == MoClassId::sequence) parent = static_cast<MoSequence*>(item)->pack_;
    AddObject(parent, item);
}

void TSourceListFloating::addObjectAt(MoSourceListItem* place, MoProjectItem* object) {
    // No check is made for existing rows of the object, so adding it a second time gives it a
    // second row in each tab.
    const Describe d = describe(object);
    const MoSourceListComparer* comparer = object->classId == MoClassId::animation
                                               ? static_cast<const MoSourceListComparer*>(&AnimeNameByAtoZCompare::instance)
                                               : &NameByAtoZCompare::instance;
    MoSourceListItem* made = nullptr;
    if (place) {
        made = makeItem(place, d.text, d.style, d.kind, object);
        SortItems(place, comparer);
    }

    // The folder tab: the absolute path's components, the owner document's
    // item made on the way when an animation or sequence comes first.
    UnicodeString path, ownerFileName;
    MoDocumentBase* owner = nullptr;
    if (d.document) {
        path = d.document->absolutePath();
    } else if (object->classId == MoClassId::animation || object->classId == MoClassId::sequence) {
        owner = object->classId == MoClassId::animation
                    ? static_cast<MoDocumentBase*>(static_cast<MoAnime*>(object)->animePack)
                    : static_cast<MoDocumentBase*>(static_cast<MoSequence*>(object)->pack_);
        if (owner) {
            // The sub-item is treated as if it were a file inside its pack: owner "C:/p/hero.k"
            // and text "run" give "C:/p/hero.k/run", which puts the row below the pack's row.
            path = owner->absolutePath() + u"/" + d.text;
            ownerFileName = owner->filename();
        }
    }
    // Separators are unified first, because the split below only looks for forward slashes.
    path = StringReplace(path, u"\\", u"/", TReplaceFlag::ReplaceAll);
    std::vector<UnicodeString> components;
    {
        // "C:/p/a.k" splits into "C:", "p" and "a.k". A leading slash gives an empty first
        // component, and an empty path gives one empty component, so the loop below runs at least
        // once.
        const std::u16string& text = path.str();
        std::size_t start = 0;
        for (std::size_t slash = text.find(u'/'); slash != std::u16string::npos; slash = text.find(u'/', start)) {
            components.emplace_back(text.substr(start, slash - start));
            start = slash + 1;
        }
        components.emplace_back(text.substr(start));
    }
    TFmxObject* current = m_FolderTree;
    UnicodeString key;
    for (std::size_t i = 0; i < components.size(); ++i) {
        key += UnicodeString(u"/") + components[i];
        // The keys grow with the depth: "/C:", "/C:/p", "/C:/p/a.k". A new folder row stores the
        // address of the set's own copy, since the local key changes on the next pass.
        const UnicodeString* storedKey = &*m_FolderKeys.insert(key).first;
        // The last component is the object itself. It is made without a search, and its label
        // comes from describe, not from the path.
        if (i + 1 == components.size()) {
            makeItem(current, d.document ? MoPath::getFilename(d.text) : d.text, d.style, d.kind, object);
            SortItems(current, comparer);
            break;
        }
        // The empty component before a leading slash would give a blank row, so the root is shown
        // as "/".
        const UnicodeString shown = components[i].IsEmpty() ? UnicodeString(u"/") : components[i];
        // Marks are ignored so that a modified pack shown as "hero.k *" is still found by its file
        // name; otherwise its sub-items would get a second pack row.
        if (MoSourceListItem* found = FindChildByText(current, shown, true)) {
            current = found;
        } else if (owner && components[i] == ownerFileName) {
            const Describe od = describe(owner);
            MoSourceListItem* made = makeItem(current, MoPath::getFilename(od.text), od.style, od.kind, owner);
            SortItems(current, comparer);
            current = made;
        } else {
            MoSourceListItem* made = makeItem(current, shown, u"TreeViewItem1Style0", kFolder, storedKey);
            SortItems(current, comparer);
            current = made;
        }
    }

    // The pack's own Category item is known: no search per sub-item.
    if (object->classId == MoClassId::animePack) {
        // By now the pack has its row in the folder tab, so the sub-items find it there by path.
        // If the pack got no category row, made is null and its sub-items appear in the folder tab
        // only.
        for (const auto& [name, anime] : static_cast<MoAnimePack*>(object)->animes_) addObjectAt(made, anime);
    } else if (object->classId == MoClassId::sequencePack) {
        for (const auto& [name, sequence] : static_cast<MoSequencePack*>(object)->sequences_)
            addObjectAt(made, sequence);
    }
}

void TSourceListFloating::SortItems(TFmxObject* parent, const MoSourceListComparer* comparer) {
    if (!parent) return;
    if (!comparer) comparer = &NameByAtoZCompare::instance;
    std::vector<MoSourceListItem*> items = childItems(parent);
    // A stable sort keeps rows that compare equal in their present order, so repeated sorts do not
    // shuffle them.
    std::stable_sort(items.begin(), items.end(),
                     [comparer](MoSourceListItem* a, MoSourceListItem* b) { return comparer->Invoke(a, b) < 0; });
    // Indexes are set in ascending order, so places already filled are not disturbed by the later
    // moves.
    for (std::size_t i = 0; i < items.size(); ++i) items[i]->SetIndex(static_cast<int>(i));
    auto* tree = dynamic_cast<TCustomTreeView*>(parent);
    if (!tree)
        if (auto* item = dynamic_cast<TTreeViewItem*>(parent)) tree = item->TreeView();
    if (tree && !tree->IsUpdating()) tree->RealignContent();
}

// Gives at most one row per tree, the category tree's first; AddObject depends on this order. An
// empty result means the object is not shown.
std::vector<MoSourceListItem*> TSourceListFloating::FindObjectItems(const void* object) const {
    std::vector<MoSourceListItem*> items;
    if (MoSourceListItem* item = findInTree(m_CategoryTree, object)) items.push_back(item);
    if (MoSourceListItem* item = findInTree(m_FolderTree, object)) items.push_back(item);
    return items;
}

MoSourceListItem* TSourceListFloating::FindChildByText(TFmxObject* parent, const UnicodeString& text,
                                                       bool ignoreMark) {
    for (MoSourceListItem* child : childItems(parent)) {
        UnicodeString shown = child->Text();
        // Folder rows are compared in full even when marks are ignored, because a folder never
        // gets a mark and its real name might end in the same characters.
        if (ignoreMark && child->kindKey != kFolder && shown.Length() >= 2) shown = withoutMark(shown);
        if (shown == text) return child;
    }
    return nullptr;
}

// ---- Marks and caption ----

bool TSourceListFloating::UpdateItemState(MoSourceListItem* item) {
    bool anyModified = false;
    if (isDocumentKind(item->kindKey)) {
        auto* document = item->document();
        if (document) {
            UnicodeString text = item->Text();
            const UnicodeString before = text;
            UnicodeString style = item->StyleLookup();
            if (document->modified) {
                if (!style.EndsWith(kModifiedStyle)) style += kModifiedStyle;
                anyModified = true;
                if (text.Length() >= 4 && !text.EndsWith(kModifiedMark)) text += kModifiedMark;
            } else {
                // Cuts the 4 characters of "_mod": "TreeViewItem1Style1_mod" becomes
                // "TreeViewItem1Style1" again. The EndsWith tests in both branches make repeated
                // calls harmless, so suffix and mark are not added twice.
                if (style.EndsWith(kModifiedStyle)) style = style.SubString(1, style.Length() - 4);
                if (text.Length() >= 4 && text.EndsWith(kModifiedMark)) text = withoutMark(text);
            }
            // Style and text are written only when they differ, which spares unchanged rows the
            // work of applying a style or text again.
            if (style != item->StyleLookup()) item->SetStyleLookup(style);
            if (text != before) item->SetText(text);
            item->SetOpacity(document->fileMissing ? 0.5f : 1.0f);
            item->Repaint();
        }
    }
    // The recursive call comes before the result is used, so the remaining children are still
    // updated after a modified one has been found.
    for (MoSourceListItem* child : childItems(item))
        if (UpdateItemState(child)) anyModified = true;
    return anyModified;
}

void TSourceListFloating::UpdateAllItemStates() {
    bool anyModified = false;
    // Without trees no row is visited, and the caption is set unmarked.
    if (m_CategoryTree && m_FolderTree) {
        for (TTreeView* tree : {m_CategoryTree, m_FolderTree})
            for (MoSourceListItem* item : childItems(tree))
                if (UpdateItemState(item)) anyModified = true;
    }
    UpdatePaneCaption(anyModified);
}

void TSourceListFloating::UpdateObjectItem(MoProjectItem* object) {
    bool anyModified = false;
    for (MoSourceListItem* item : FindObjectItems(object))
        if (UpdateItemState(item)) anyModified = true;
    UpdatePaneCaption(anyModified);
}

void TSourceListFloating::UpdatePaneCaption(bool modified) {
    // The title is built anew from the plain pane name each time, so marks cannot pile up. It is
    // kept in m_PaneTitle even when there is no main window to show it.
    m_PaneTitle = GxUiText(TagString());
    if (modified) m_PaneTitle += u" * ";
    if (MoMainWindowHost* main = MoGetControllerHosts().mainWindow) main->setPaneText(TagString(), m_PaneTitle);
}

// ---- Collapsed packs ----

void TSourceListFloating::getCloseNames(const char16_t* categoryKind, const char16_t* packKind,
                                        std::vector<UnicodeString>* names) const {
    if (!names) return;
    // The list is cleared before the tree is checked, so without a project the caller gets an
    // empty list and not its old names.
    names->clear();
    if (!m_CategoryTree) return;
    for (MoSourceListItem* category : childItems(m_CategoryTree)) {
        if (category->kindKey != categoryKind) continue;
        for (MoSourceListItem* pack : childItems(category))
            // The mark is the panel's own: stored names never carry it, so a
            // pack saved while modified opens collapsed again.
            if (pack->kindKey == packKind && !pack->IsExpanded()) names->push_back(withoutMark(pack->Text()));
    }
}

// Only collapses and never expands, so it gives the stored state only on fresh rows, which start
// expanded. Names that match no pack are ignored.
void TSourceListFloating::setCloseNames(const char16_t* categoryKind, const char16_t* packKind,
                                        const std::vector<UnicodeString>* names) {
    if (!names || !m_CategoryTree) return;
    for (const UnicodeString& stored : *names) {
        // Files written before carry the mark; they still match.
        const UnicodeString name = withoutMark(stored);
        for (MoSourceListItem* category : childItems(m_CategoryTree)) {
            if (category->kindKey != categoryKind) continue;
            for (MoSourceListItem* pack : childItems(category))
                if (pack->kindKey == packKind && withoutMark(pack->Text()) == name) {
                    pack->Collapse();
                    // Leaves the pack loop only, as one stored name stands for one pack; the outer
                    // loops go on.
                    break;
                }
        }
    }
}

// The kind strings here and in the three methods below must match those given by fill in Rebuild
// and by describe. A mismatch would find no pack and drop the collapsed state silently.
void TSourceListFloating::GetCloseMoaeName(std::vector<UnicodeString>* names) const {
    getCloseNames(u"MoAnimePackDic", u"MoAnimePack", names);
}
void TSourceListFloating::SetCloseMoaeName(const std::vector<UnicodeString>* names) {
    setCloseNames(u"MoAnimePackDic", u"MoAnimePack", names);
}
void TSourceListFloating::GetCloseMoseName(std::vector<UnicodeString>* names) const {
    getCloseNames(u"MoSequencePackDic", u"MoSequencePack", names);
}
void TSourceListFloating::SetCloseMoseName(const std::vector<UnicodeString>* names) {
    setCloseNames(u"MoSequencePackDic", u"MoSequencePack", names);
}

// ---- Window ----

void TSourceListFloating::onFloatingChanged(bool floating) {
    MoKeepFloatingBounds(this, m_FloatingBounds, floating);
    // Rebuild makes and clears both trees together, so testing one of them is enough to know
    // whether there is a tree to focus.
    if (m_CategoryTree && floating) {
        TTreeView* tree = ShownTree();
        if (tree && tree->Enabled()) tree->SetFocus();
    }
}

// Returns null while no project is loaded, so callers have to check the result.
TTreeView* TSourceListFloating::ShownTree() const {
    return TabControl1->TabIndex() == 0 ? m_CategoryTree : m_FolderTree;
}

// ---- drags: the main window routes them to the control that takes them;
// without one (the panel alone) the form routes them itself ----

void TSourceListFloating::DragEnter(const TDragObject& data, TPointF point) {
    if (MoMainWindowHost* window = MoGetControllerHosts().mainWindow) window->formDragEnter(this, data, point.X, point.Y);
    else TForm::DragEnter(data, point);
}

void TSourceListFloating::DragOver(const TDragObject& data, TPointF point, TDragOperation& operation) {
    if (MoMainWindowHost* window = MoGetControllerHosts().mainWindow)
        window->formDragOver(this, data, point.X, point.Y, operation);
    else
        TForm::DragOver(data, point, operation);
}

void TSourceListFloating::DragDrop(const TDragObject& data, TPointF point) {
    if (MoMainWindowHost* window = MoGetControllerHosts().mainWindow) window->formDragDrop(this, data, point.X, point.Y);
    else TForm::DragDrop(data, point);
}

// The host is looked up afresh for every drag event and not remembered from DragEnter, so the
// route follows whatever host is registered at that moment.
void TSourceListFloating::DragLeave() {
    if (MoMainWindowHost* window = MoGetControllerHosts().mainWindow) window->formDragLeave(this);
    else TForm::DragLeave();
}
