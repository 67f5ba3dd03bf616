/*
 * Maps a mesh editor operation to its spelling; table order must follow the enumeration's values.
 */
#include "app/editing/hosts/MoMeshEditorHost.h"

const char* MoMeshEditorOperationName(MoMeshEditorOperation operation) {
#define MO_NAME_ENTRY(name) #name,
    static const char* const names[] = {MO_MESH_EDITOR_OPERATIONS(MO_NAME_ENTRY)};
#undef MO_NAME_ENTRY
    return names[static_cast<int>(operation)];
}
