// The windows the attribute panel opens for colour-blend, effect and
// instance keys and for an effect part's effect.
#include "app/mainwindow/TMainForm.h"

#include "app/dialogs/TEffectSelecter.h"
#include "app/dialogs/TInstanceParamDlg.h"
#include "app/dialogs/keyeditors/TMoColorBlendEditor.h"
#include "app/dialogs/keyeditors/TMoEffectAttrEditor.h"
#include "app/model/MoColorAnime.h"
#include "app/views/attribute/MoAttributeEditorWindows.h"

void TMainForm::installKeyEditorWindows() {
    MoAttributeEditorWindows& windows = MoGetAttributeEditorWindows();
    windows.colorBlend = [](MoColorBlendAnime& value, const MoKeyEditRequest& request) {
        if (gColorBlendEditor) gColorBlendEditor->Edit(value, request);
    };
    windows.effect = [](MoEffectAttr& value, const MoKeyEditRequest& request) {
        if (gEffectAttrEditor) gEffectAttrEditor->Edit(value, request);
    };
    windows.instance = [](MoInstanceAttr& value, MoAnime* source, const MoKeyEditRequest& request) {
        TInstanceParamDlg::Edit(value, source, request);
    };
    windows.effectSelector = [](const UnicodeString& current) { return TEffectSelecter::Choose(current); };
}
