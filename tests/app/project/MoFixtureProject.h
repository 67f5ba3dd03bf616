#pragma once
// A fixture project read as the test means it (tests/app/foundation/
// MoFixtureRead.h), with what a fixture reports on purpose.

#include "app/foundation/MoPath.h"
#include "app/project/MoProject.h"
#include "tests/app/foundation/MoFixtureRead.h"

// The hero project's own animation settings are empty: its reading reports
// the three that the reader requires, and defaults them.
inline const MoExpectedReadWarnings kMoHeroReadWarnings = {u"name:fps ", u"name:frameCount ", u"name:gridSize "};

// What reading the fixture project of the file reports on purpose.
inline MoExpectedReadWarnings moFixtureReadWarnings(const UnicodeString& projectPath) {
    return MoPath::getFilename(projectPath) == u"hero.mopj" ? kMoHeroReadWarnings : MoExpectedReadWarnings{};
}

// Loads the project from its file (its loadFromFile); every warning or
// error logged meanwhile fails the test but those its fixture reports on
// purpose.
inline bool moLoadFixtureProject(MoProject& project) {
    return moReadFixture([&] { return project.loadFromFile(); }, moFixtureReadWarnings(project.path));
}
