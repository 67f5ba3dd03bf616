// The program's own mouse cursors: made from the cursor definitions of the
// GUI XML, and kept on screen while the mouse stays over the control they
// were set on (the forms set their own cursor on every move).
#include "app/imaging/MoBitmapResource.h"
#include "app/shell/GxImpl.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Platform.h"

#include <memory>

struct GxCursorHandleRecord {
    TCustomCursor* cursor = nullptr;
};

namespace {
// The cursor of an image resource with its hot spot; none when the image
// cannot be had.
GxCursorHandle createCursor(const GxCursorDef& def) {
    try {
        std::unique_ptr<TBitmap> image(MoLoadBitmapResource(def.MacRes));
        if (!image) return nullptr;
        TCustomCursor* cursor = MoCreateCursor(image.get(), int(def.macHotSpot.X), int(def.macHotSpot.Y));
        return cursor ? new GxCursorHandleRecord{cursor} : nullptr;
    } catch (...) {
        return nullptr;
    }
}

// The control under the mouse in the active form, or null.
TControl* controlUnderMouse() {
    TCommonCustomForm* form = Screen ? Screen->ActiveForm() : nullptr;
    return form ? form->ObjectAtPoint(form->ScreenToClient(MoGetMousePos())) : nullptr;
}
}  // namespace

GxCursorHandle GxGuiShell::FindCursor(const UnicodeString& name) {
    const GxCursorDef& def = GxImpl::instance().cursorDefs[name];
    return def.MacRes.IsEmpty() ? nullptr : createCursor(def);
}

void GxGuiShell::SetCursor(GxCursorHandle cursor) {
    GxImpl& impl = GxImpl::instance();
    impl.currentCursor = cursor;
    if (cursor) {
        impl.heldControl = TComponentRef<TControl>(controlUnderMouse());
        impl.cursorHookInstalled = true;
        impl.heldCursor = cursor;
        MoSetOverrideCursor(cursor->cursor);
    } else if (impl.heldCursor) {
        // The screen keeps it until the mouse moves on.
        impl.heldCursor = nullptr;
    }
}

void GxImpl::CursorMouseMoved(TControl* over) {
    if (heldCursor && over && over == heldControl.Get()) return;
    MoSetOverrideCursor(nullptr);
    heldCursor = nullptr;
    cursorHookInstalled = false;
}

void GxGuiShell::ReleaseCursor(GxCursorHandle cursor) {
    if (!cursor) return;
    GxImpl& impl = GxImpl::instance();
    if (impl.heldCursor == cursor) impl.heldCursor = nullptr;
    // Nobody may be handed a cursor that is gone.
    if (impl.currentCursor == cursor) impl.currentCursor = nullptr;
    MoDestroyCursor(cursor->cursor);
    delete cursor;
}

void GxGuiShell::ClearCursor() { GxImpl::instance().currentCursor = nullptr; }

GxCursorHandle GxGuiShell::GetCurrentCursor() const { return GxImpl::instance().currentCursor; }
