#include "bridge/MoBridgeLib.h"

#include "bridge/ControlKindCheck.h"

namespace {
const char* const kUnits[] = {"ControlKindCheck"};
MoPackageInfoTable gPackageInfo{"MoBridgeLib", kUnits, 1, 0};
}  // namespace

extern "C" {
bool MoCtrlIsTextControl(TObject* object) { return _d_CtrlIsTextControl(object); }
bool MoCtrlIsCustomEdit(TObject* object) { return _d_CtrlIsCustomEdit(object); }
bool MoCtrlIsMemo(TObject* object) { return _d_CtrlIsMemo(object); }

MoPackageInfoTable* GetPackageInfoTable() { return &gPackageInfo; }
// The checks need no start-up of their own; the table records the state.
void Initialize() { gPackageInfo.initialized = 1; }
void Finalize() { gPackageInfo.initialized = 0; }
}
