/*
 * Opens the shared small dialogs: the folder chooser and the input boxes forward to their own
 * code, while the interpolation menu is built here. That menu is one object for the process,
 * refilled at each call, with a busy mark that turns a nested call away.
 */
#include "app/dialogs/MoDialogLaunchers.h"

#include "app/dialogs/TInputBoxDlg.h"
#include "app/dialogs/TInputPopBoxDlg.h"
#include "app/foundation/MoPath.h"
#include "app/foundation/MoScopedValue.h"
#include "app/foundation/MoShellFlags.h"
#include "app/serialization/MoEnumLabels.h"
#include "app/shell/MoNativeDialogs.h"
#include "app/shell/MoWindowUtil.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Menus.h"
#include "platform/ui/Platform.h"

#include <memory>

namespace {

// One item of the chooser, in points.
constexpr float kChooserItemWidth = 160;
constexpr float kChooserItemHeight = 22;
// The menu opens this far left of and above the mouse.
constexpr float kChooserOffset = 40;

// The interpolation chooser, one for the process: its menu, made on first
// use and kept, and the mark that it is showing.
struct InterpolationChooser {
    std::unique_ptr<TPopupMenu> menu;
    bool busy = false;
};

InterpolationChooser& interpolationChooser() {
    // Made at the first call, so it does not depend on the order of static initialisation.
    static InterpolationChooser chooser;
    return chooser;
}

}  // namespace

bool MoSelectFolder(TForm* parent, const UnicodeString& title, UnicodeString& folder) {
    MoScopedValue<bool> modal(&gDoesAnyDialogShowModal, true);
    // The same string gives the starting folder and receives the chosen one.
    const bool chosen = MoSelectFolderDialog(parent, title, folder, folder);
    folder = MoPath::normalizeSeparators(folder);
    return chosen;
}

bool MoInputBox(TForm* parent, const UnicodeString& caption, const UnicodeString& prompt, const UnicodeString& text,
                UnicodeString& result, const UnicodeString* allowed, unsigned maxLength) {
    return TInputBoxDlg::Execute(parent, caption, prompt, text, result, allowed, maxLength);
}

bool MoInputPopBox(TForm* parent, const UnicodeString& caption, const UnicodeString& prompt, const UnicodeString& text,
                   UnicodeString& result, const UnicodeString* allowed, unsigned maxLength,
                   const TNotifyEvent& onClose) {
    return TInputPopBoxDlg::Execute(parent, caption, prompt, text, result, allowed, maxLength, onClose);
}

MoInterpolationType MoShowInterpolationSelector(TComponent*, const std::vector<MoInterpolationType>& types,
                                                MoInterpolationType) {
    InterpolationChooser& chooser = interpolationChooser();
    if (types.empty() || chooser.busy) return MoInterpolationType::none;
    // Set before the menu is touched: a nested call would otherwise delete the items of the menu
    // that is showing.
    MoScopedValue<bool> busy(&chooser.busy, true);
    // The menu is not handed to the owner: it outlives any one window.
    std::unique_ptr<TPopupMenu>& menu = chooser.menu;
    if (!menu) menu = std::make_unique<TPopupMenu>(nullptr);
    menu->DeleteChildren();

    // Stays invalid unless an item's click handler overwrites it, which is how a dismissed menu is
    // told from a choice.
    MoInterpolationType result = MoInterpolationType::invalid;
    for (MoInterpolationType type : types) {
        auto* item = new TMenuItem(nullptr);
        item->SetText(enumDisplayName(type));
        // The type is captured by value, as the loop variable changes; result is captured by
        // reference and lives on this call's stack.
        item->OnClick = [&result, type](TObject*) { result = type; };
        item->SetParent(menu.get());
    }

    const TPointF mouse = MoGetMousePos();
    float left = mouse.X - kChooserOffset;
    float top = mouse.Y - kChooserOffset;
    // The height is an estimate from the item count: 5 types count as 110 points. Without a main
    // form the position stays unclamped.
    if (TCommonCustomForm* mainForm = Application->MainForm())
        MoClampWindowPosToScreen(mainForm, left, top, kChooserItemWidth,
                                 kChooserItemHeight * static_cast<float>(types.size()), left, top);
    menu->Popup(left, top);
    // The handlers point at this call's result: none may outlive it.
    menu->DeleteChildren();
    return result;
}

// A selector call after this makes a new menu, since it tests the pointer for null.
void MoReleaseInterpolationSelector() { interpolationChooser().menu.reset(); }
