/*
 * Spells out a layout command's name from a static table indexed by the command's value.
 */
#include "app/editing/hosts/MoLayoutHost.h"

const char* MoLayoutCommandName(MoLayoutCommand operation) {
#define MO_NAME_ENTRY(name) #name,
    static const char* const names[] = {MO_LAYOUT_COMMANDS(MO_NAME_ENTRY)};
#undef MO_NAME_ENTRY
    return names[static_cast<int>(operation)];
}
