#pragma once
// Kind checks of a control object: membership in the class of text
// controls, one-line edits or memos (or a class derived from one).

class TObject;

bool _d_CtrlIsTextControl(TObject* object);
bool _d_CtrlIsCustomEdit(TObject* object);
bool _d_CtrlIsMemo(TObject* object);
