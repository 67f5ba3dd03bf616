// Tool bars and cursors of the GUI XML: their definitions, the buttons a
// window asks for, and the buttons' tooltips.
#include "app/foundation/MoAssert.h"
#include "app/imaging/MoBitmapResource.h"
#include "app/shell/GxGuiXml.h"
#include "app/shell/GxImpl.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Shapes.h"

#include <pugixml.hpp>

MO_DEFINE_CLASS(GxToolBarItemDef, TObject)

namespace {

// Keeps a tool bar's definitions alive as long as a button built from them,
// whose tag object points into them.
class GxToolBarItemsHolder : public TComponent {
public:
    // The button is the owner, so this component goes with it and then gives up its share of the
    // list.
    GxToolBarItemsHolder(TComponent* owner, std::shared_ptr<GxToolBarItems> items)
        : TComponent(owner), items_(std::move(items)) {}

private:
    std::shared_ptr<GxToolBarItems> items_;
};

// The strip a tool bar's buttons take their images from, unless an item
// names its own; `small` tells whether it is the small-icon one.
UnicodeString toolBarResource(const pugi::xml_node& element, bool useSmall, bool& small) {
    // A bar without ResourceSmall falls back to Resource even when small icons are wanted, and
    // `small` is then false, so its buttons keep the full size.
    const UnicodeString smallResource = gxAttribute(element, "ResourceSmall");
    small = !smallResource.IsEmpty() && useSmall;
    return small ? smallResource : gxAttribute(element, "Resource");
}

}  // namespace

// Gathers strip names by the same rules as LoadToolBar, so that the bars find their images already
// decoded. The set decodes a strip shared by several bars once. A name missed here costs only
// time, as LoadToolBar loads it on demand.
void GxImpl::BeginLoadingToolBarBitmaps(const pugi::xml_node& root) {
    std::set<UnicodeString> names;
    for (const pugi::xml_node& element : root.children("ToolBar")) {
        bool small = false;
        const UnicodeString resource = toolBarResource(element, useSmallToolBarImages, small);
        if (!resource.IsEmpty()) names.insert(resource);
        for (const pugi::xml_node& node : element.children("Item"))
            if (const UnicodeString own = gxAttribute(node, "Resource"); !own.IsEmpty()) names.insert(own);
    }
    // The images are the bitmap floor's, free of the window system.
    pendingToolBarBitmaps = std::async(std::launch::async, [names = std::move(names)] {
        // The task works on its own copy of the names and its own map, and hands the result over
        // through the future, so toolBarBitmaps needs no lock.
        std::map<UnicodeString, std::shared_ptr<TBitmap>> decoded;
        for (const UnicodeString& name : names) {
            try {
                decoded.emplace(name, std::shared_ptr<TBitmap>(MoLoadBitmapResource(name)));
            } catch (const Exception&) {
                // Left for the tool bar, which reads a missing strip as no image.
            }
        }
        return decoded;
    });
}

// Only a missing ID makes this fail; an incomplete item is skipped and the rest of the bar still
// loads.
bool GxImpl::LoadToolBar(const pugi::xml_node& element) {
    const UnicodeString id = gxAttribute(element, "ID");
    if (id.IsEmpty()) return false;
    // The first bar waits here for the decoding task. get() leaves the future invalid, so later
    // bars skip this step, and merge keeps a strip that is already in the map.
    if (pendingToolBarBitmaps.valid()) toolBarBitmaps.merge(pendingToolBarBitmaps.get());
    bool small = false;
    const UnicodeString resource = toolBarResource(element, useSmallToolBarImages, small);
    auto items = std::make_shared<GxToolBarItems>();
    for (const pugi::xml_node& node : element.children("Item")) {
        GxToolBarItemDef item;
        UnicodeString name;
        GetAttribute(node, u"Name", name);
        // A separator needs neither command nor picture, so the checks below apply to buttons
        // alone.
        const bool separator = isSeparatorText(name);
        UnicodeString strip;
        if (!separator) {
            if (!GetAttribute(node, u"Command", item.command) || item.command.IsEmpty()) continue;
            item.type = gxNumber(node.attribute("Type").value());
            strip = resource;
            if (UnicodeString own; GetAttribute(node, u"Resource", own) && !own.IsEmpty()) strip = own;
            if (strip.IsEmpty()) continue;
            UnicodeString index;
            // Index is tested as text first, so an item without one is skipped instead of showing
            // whatever picture the conversion would select.
            if (!GetAttribute(node, u"Index", index) || index.IsEmpty()) continue;
            item.index = int(gxNumber(node.attribute("Index").value()));
        }
        // An unnamed item, or one named @cmd, takes its text from the string table: command Foo
        // looks up Cmd_Foo.
        if (name.IsEmpty() || name == u"@cmd") {
            item.text = gGxGuiShell->StringTable(u"Cmd_" + item.command);
            if (item.text.IsEmpty()) assertFailed(kMissingCommandText + item.command);
        } else {
            item.text = name;
        }
        if (!separator && findMenuBinding(item.command, nullptr))
            item.text += u" (" + gGxGuiShell->GetShortCutTextForCommand(item.command, UnicodeString()) + u")";
        if (!separator) {
            // This is a reference into the map, so a strip loaded here serves the following items
            // and bars too. A strip that failed to load stays null and is tried again by the next
            // item that names it.
            std::shared_ptr<TBitmap>& bitmap = toolBarBitmaps[strip];
            if (!bitmap) {
                try {
                    bitmap.reset(MoLoadBitmapResource(strip));
                } catch (const Exception&) {
                    // The built-in document names only strips that exist.
                }
            }
            if (bitmap && !bitmap->IsEmpty()) {
                // A strip is a row of square pictures as wide as the strip is high: in one 24
                // pixels high, index 3 covers x from 72 to 96.
                const int h = bitmap->Height();
                item.image = std::make_shared<TBitmap>(h, h);
                item.image->Clear(0);
                MoCopyFromBitmap(*item.image, bitmap.get(), TRect(item.index * h, 0, item.index * h + h, h), 0, 0);
            }
            // This follows the bar's choice of strip, even for an item that names its own Resource
            // or whose image did not load.
            item.small = small;
        }
        items->push_back(std::move(item));
    }
    // Loading an ID again replaces the list rather than changing it, so buttons built earlier
    // still point into the old one, which their holders keep.
    toolBars[id] = items;
    return true;
}

// An entry counts only with a name and both resource names; a repeated name replaces the earlier
// definition.
bool GxImpl::LoadCursors(const pugi::xml_node& element) {
    for (const pugi::xml_node& node : element.children("Item")) {
        UnicodeString name;
        GxCursorDef def;
        if (!GetAttribute(node, u"Name", name) || name.IsEmpty() || !GetAttribute(node, u"WinRes", def.WinRes) ||
            def.WinRes.IsEmpty() || !GetAttribute(node, u"MacRes", def.MacRes) || def.MacRes.IsEmpty())
            continue;
        def.winHotSpot = {float(gxNumber(node.attribute("WinHotSpotX").value())),
                          float(gxNumber(node.attribute("WinHotSpotY").value()))};
        def.macHotSpot = {float(gxNumber(node.attribute("MacHotSpotX").value())),
                          float(gxNumber(node.attribute("MacHotSpotY").value()))};
        cursorDefs[name] = def;
    }
    return true;
}

// The result is never null: an unknown ID gets an empty list, which is stored under that ID and
// shared with later callers.
std::shared_ptr<GxToolBarItems> GxGuiShell::GetToolBarItems(const UnicodeString& id) {
    std::shared_ptr<GxToolBarItems>& items = GxImpl::instance().toolBars[id];
    if (!items) items = std::make_shared<GxToolBarItems>();
    return items;
}

void GxGuiShell::BuildToolBar(const UnicodeString& id, TControl* parent) {
    if (!parent) return;
    TCommonCustomForm* form = parent->Root();
    const std::shared_ptr<GxToolBarItems> items = GetToolBarItems(id);
    if (items->empty()) return;
    // Buttons are squares as high as the parent, or as wide as their image in a small-icon bar: a
    // parent 32 high gives 32 by 32, small 16-pixel images give 16 by 16. A small item without an
    // image gets size 0.
    int size = int(parent->Height());
    int x = 0;
    for (const GxToolBarItemDef& item : *items) {
        if (item.small) size = item.image ? item.image->Width() : 0;
        // The spacer is 8 wide for "-" and 12 for "--"; it registers no command and no tooltip.
        if (item.text == u"-" || item.text == u"--") {
            auto* spacer = new TLayout(parent);
            spacer->SetBounds(float(x), 0, item.text == u"-" ? 8.0f : 12.0f, parent->Height());
            parent->AddObject(spacer);
            x = int(float(x) + spacer->Width());
            continue;
        }
        auto* button = new TSpeedButton(parent);
        button->SetClipChildren(true);
        button->SetBounds(float(x), 0, float(size), float(size));
        button->SetTagString(item.command);
        // The tag points at an element inside the shared vector. The holder keeps the vector
        // alive, but not its elements in place, so the list must not grow or shrink while buttons
        // built from it exist.
        button->SetTagObject(const_cast<GxToolBarItemDef*>(&item));
        new GxToolBarItemsHolder(button, items);
        button->SetStyleLookup(u"MoMainToolBarButtonStyle");
        button->SetStaysPressed(item.type == 1);
        RegisterCommand(item.command, int(item.type), button, nullptr);
        if (item.image) {
            auto* image = new TImage(button);
            image->SetBitmap(item.image.get());
            image->SetSize(float(item.image->Width()), float(item.image->Height()));
            image->SetAlign(TAlignLayout::Center);
            image->SetWrapMode(TImageWrapMode::Original);
            image->SetDisableInterpolation(true);
            // Without this the image would take the mouse in place of the button beneath it.
            image->SetHitTest(false);
            button->AddObject(image);
        }
        parent->AddObject(button);
        x = int(float(x) + button->Width());
        // The tooltip comes last because it records the button's position, which depends on its
        // bounds and its parent.
        PushTooltip(form, button, item.text);
    }
}

void GxGuiShell::PushTooltip(TCommonCustomForm* form, TSpeedButton* button, const UnicodeString& text) {
    if (!form || !button) return;
    GxTooltip tip;
    tip.button = TComponentRef<TSpeedButton>(button);
    // The position is taken once, at this moment; moving the button later does not update it.
    tip.position = button->LocalToAbsolute(TPointF(0, 0));
    tip.form = TComponentRef<TCommonCustomForm>(form);
    tip.text = text;
    GxImpl::instance().tooltips.push_back(tip);
}
