#pragma once
// The project the editor works on (MoEditorState.h), for the places that
// need nothing else of the editor's state.

class MoDocumentOwner;

// The current project, or null.
MoDocumentOwner* MoCurrentProject();
