#pragma once
// A new project made current while the scope lives, as the editor
// controller makes the open project current in the program.

#include "app/project/MoProject.h"

#include "tests/app/serialization/MoEditorStateScope.h"

#include <memory>

class MoCurrentProjectScope final {
public:
    MoCurrentProjectScope() { state_.current = project.get(); }

    const std::unique_ptr<MoProject> project = std::make_unique<MoProject>();

private:
    // Made after the project and removed before it.
    MoEditorStateScope state_;
};
