#pragma once
// Kinds of resource files a project refers to, as the extension table and the
// resource lookup by path give them.

enum class MoResourceType : int {
    invalid = -1,
    option = 0,        // preference document and signal settings
    project = 1,
    animePack = 2,
    cellMap = 3,
    image = 4,         // background image
    effect = 7,
    sequencePack = 8,
};
