#pragma once
// A fixture project opened as the user opens one, its reading checked as
// moLoadFixtureProject checks it (tests/app/project/MoFixtureProject.h).

#include "app/compat/MoProjectOpen.h"
#include "tests/app/project/MoFixtureProject.h"

// openProject of the file: the project opened, or null.
inline MoProject* moOpenFixtureProject(const UnicodeString& path) {
    MoProject* project = nullptr;
    moReadFixture([&] { return (project = openProject(path)) != nullptr; }, moFixtureReadWarnings(path));
    return project;
}
