#pragma once
// The project document: the registries of a project's documents and its
// settings. Its documents resolve relative paths against its directory.

#include "app/serialization/MoDocumentBase.h"

class MoProject : public MoDocumentBase {
public:
    MoProject() { classId = MoClassId::project; }

    // Absolute directory of the project.
    UnicodeString projectDirectory;
};
