#pragma once
// A new project made current while the scope lives, as the editor
// controller makes the open project current in the program.

#include "app/project/MoProject.h"
#include "app/serialization/MoCurrentProject.h"

#include <memory>

class MoCurrentProjectScope final : public MoCurrentProjectSource {
public:
    MoCurrentProjectScope() : previous_(MoSetCurrentProjectSource(this)) {}
    ~MoCurrentProjectScope() override { MoSetCurrentProjectSource(previous_); }
    MoCurrentProjectScope(const MoCurrentProjectScope&) = delete;
    MoCurrentProjectScope& operator=(const MoCurrentProjectScope&) = delete;

    MoDocumentOwner* currentProject() const override { return project.get(); }

    const std::unique_ptr<MoProject> project = std::make_unique<MoProject>();

private:
    MoCurrentProjectSource* previous_;
};
