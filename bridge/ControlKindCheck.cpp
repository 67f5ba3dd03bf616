#include "bridge/ControlKindCheck.h"

#include "platform/ui/Edit.h"
#include "platform/ui/StdCtrls.h"

// One membership test each; a null object is no member.
bool _d_CtrlIsTextControl(TObject* object) { return IsClass(object, TTextControl::StaticClass()); }
bool _d_CtrlIsCustomEdit(TObject* object) { return IsClass(object, TCustomEdit::StaticClass()); }
bool _d_CtrlIsMemo(TObject* object) { return IsClass(object, TMemo::StaticClass()); }
