// The windows the attribute panel's value buttons open, one entry each of
// its table, filled here and nowhere else.
#include "app/mainwindow/TMainForm.h"

#include "app/dialogs/TEffectSelecter.h"
#include "app/dialogs/TInstanceParamDlg.h"
#include "app/dialogs/keyeditors/TMoColorBlendEditor.h"
#include "app/dialogs/keyeditors/TMoEffectAttrEditor.h"
#include "app/dialogs/keyeditors/TMoPartsColorEditor.h"
#include "app/dialogs/keyeditors/TMoVertexAnimeEditor.h"
#include "app/editors/toolwindows/TMoShaderEditor.h"
#include "app/mainwindow/MoMainFormDialogs.h"
#include "app/mainwindow/MoToolWindowDescriptions.h"
#include "app/model/MoColorAnime.h"
#include "app/shell/MoModelessToolWindow.h"
#include "app/views/attribute/MoAttributeEditorWindows.h"

namespace {

// A tool window that edits the keys itself opens at the mouse.
void openAtMouse(TCommonCustomForm* form) {
    if (auto* window = dynamic_cast<MoModelessToolWindow*>(form)) window->Open(true);
}

// The window behind its row of the main window's tool windows.
TCommonCustomForm* toolWindow(MoWindowId id) {
    const MoToolWindowDescription* row = MoFindToolWindowDescription(id);
    return row && row->form ? row->form() : nullptr;
}

}  // namespace

void TMainForm::installAttributeEditorWindows() {
    MoAttributeEditorWindows& windows = MoGetAttributeEditorWindows();
    windows.partsColor = [](MoPartsColorAnime& value, const MoKeyEditRequest& request) {
        if (gPartsColorEditor) gPartsColorEditor->Edit(value, request);
    };
    windows.colorBlend = [](MoColorBlendAnime& value, const MoKeyEditRequest& request) {
        if (gColorBlendEditor) gColorBlendEditor->Edit(value, request);
    };
    windows.vertex = [](MoVertexAnime& value, const MoKeyEditRequest& request) {
        if (gVertexAnimeEditor) gVertexAnimeEditor->Edit(value, request);
    };
    windows.effect = [](MoEffectAttr& value, const MoKeyEditRequest& request) {
        if (gEffectAttrEditor) gEffectAttrEditor->Edit(value, request);
    };
    windows.instance = [](MoInstanceAttr& value, MoAnime* source, const MoKeyEditRequest& request) {
        TInstanceParamDlg::Edit(value, source, request);
    };
    windows.shader = [] { openAtMouse(gShaderEditor); };
    windows.userData = [] { openAtMouse(toolWindow(MoWindowId::userDataEditor)); };
    // At the mouse, where its Show command opens it in place.
    windows.signal = [] { openAtMouse(toolWindow(MoWindowId::signalEditor)); };
    windows.effectSelector = [](const UnicodeString& current) { return TEffectSelecter::Choose(current); };
    windows.openEffect = [](MoEffectFile* effect) { MoOpenEffectFile(effect); };
}
