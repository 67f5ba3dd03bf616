/*
 * Returns a particle editor operation's name as a static string that callers must not free.
 */
#include "app/editing/hosts/MoParticleEditorHost.h"

const char* MoParticleEditorOperationName(MoParticleEditorOperation operation) {
#define MO_NAME_ENTRY(name) #name,
    static const char* const names[] = {MO_PARTICLE_EDITOR_OPERATIONS(MO_NAME_ENTRY)};
#undef MO_NAME_ENTRY
    return names[static_cast<int>(operation)];
}
