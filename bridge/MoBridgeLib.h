#pragma once
// Exports of libMoBridgeLib: three kind checks of a control object and the
// package entry points a host calls around them.

class TObject;

struct MoPackageInfoTable {
    const char* name;
    const char* const* units;
    int unitCount;
    int initialized;  // 1 between Initialize and Finalize
};

extern "C" {
__attribute__((visibility("default"))) bool MoCtrlIsTextControl(TObject* object);
__attribute__((visibility("default"))) bool MoCtrlIsCustomEdit(TObject* object);
__attribute__((visibility("default"))) bool MoCtrlIsMemo(TObject* object);
__attribute__((visibility("default"))) MoPackageInfoTable* GetPackageInfoTable();
__attribute__((visibility("default"))) void Initialize();
__attribute__((visibility("default"))) void Finalize();
}
