/*
 * Registers a hidden form reachable through gVertexAnimeEditor from construction on; destroying an
 * older instance does not reset a pointer that names a newer one.
 */
#include "app/editors/curve/TMoVertexAnimeEditor.h"

MO_DEFINE_CLASS(TMoVertexAnimeEditor, MoStandInForm)

TMoVertexAnimeEditor* gVertexAnimeEditor = nullptr;

TMoVertexAnimeEditor::TMoVertexAnimeEditor(TComponent* owner) : MoStandInForm(owner, u"MoVertexAnimeEditor") {
    gVertexAnimeEditor = this;
}

TMoVertexAnimeEditor::~TMoVertexAnimeEditor() {
    if (gVertexAnimeEditor == this) gVertexAnimeEditor = nullptr;
}
