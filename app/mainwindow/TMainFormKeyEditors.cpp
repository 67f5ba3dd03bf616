// The windows the attribute panel opens for colour-blend, effect and
// instance keys and for an effect part's effect.
#include "app/mainwindow/TMainForm.h"

#include "app/dialogs/TMoColorBlendEditor.h"
#include "app/model/MoColorAnime.h"
#include "app/views/attribute/MoAttributeEditorWindows.h"

void TMainForm::installKeyEditorWindows() {
    MoAttributeEditorWindows& windows = MoGetAttributeEditorWindows();
    windows.colorBlend = [](MoColorBlendAnime& value, const MoKeyEditRequest& request) {
        if (gColorBlendEditor) gColorBlendEditor->Edit(value, request);
    };
}
