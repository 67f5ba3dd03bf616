#include "app/editing/MoControllerHosts.h"

#include <utility>

MoControllerHosts& MoGetControllerHosts() {
    static MoControllerHosts hosts;
    return hosts;
}

void MoPostTimerProc(std::function<bool()> callback, bool keep, int interval) {
    if (MoMainWindowHost* mainWindow = MoGetControllerHosts().mainWindow)
        mainWindow->postTimerProc(std::move(callback), keep, interval);
}

const char* MoLayoutOperationName(MoLayoutOperation operation) {
#define MO_NAME_ENTRY(name) #name,
    static const char* const names[] = {MO_LAYOUT_OPERATIONS(MO_NAME_ENTRY)};
#undef MO_NAME_ENTRY
    return names[static_cast<int>(operation)];
}

const char* MoMeshEditorOperationName(MoMeshEditorOperation operation) {
#define MO_NAME_ENTRY(name) #name,
    static const char* const names[] = {MO_MESH_EDITOR_OPERATIONS(MO_NAME_ENTRY)};
#undef MO_NAME_ENTRY
    return names[static_cast<int>(operation)];
}

const char* MoParticleEditorOperationName(MoParticleEditorOperation operation) {
#define MO_NAME_ENTRY(name) #name,
    static const char* const names[] = {MO_PARTICLE_EDITOR_OPERATIONS(MO_NAME_ENTRY)};
#undef MO_NAME_ENTRY
    return names[static_cast<int>(operation)];
}
