// The project's folder, its base folders and the paths of its resources.
#include "app/foundation/MoAssert.h"
#include "app/foundation/MoPath.h"
#include "app/project/MoProject.h"
#include "app/serialization/MoEnumNames.h"

// Only projectDirectory gets normalized separators; path is built from the folder as given. An
// empty folder leaves path as the bare file name.
void MoProject::changeDirAndName(const UnicodeString& folder, const UnicodeString& newName) {
    projectDirectory = MoPath::normalizeSeparators(folder);
    name = newName;
    const UnicodeString fileName = newName + u"." + defaultExtension();
    path = folder.IsEmpty() ? fileName : folder + u"/" + fileName;
}

// Gives the setting as stored, which may be empty or relative; getBaseDirectory turns it into a
// usable folder.
UnicodeString MoProject::baseDirectorySetting(MoBaseDirType kind) const {
    switch (kind) {
    case MoBaseDirType::none: return UnicodeString();
    case MoBaseDirType::animation: return settings_.animeBaseDirectory;
    case MoBaseDirType::cellMap: return settings_.cellMapBaseDirectory;
    case MoBaseDirType::image: return settings_.imageBaseDirectory;
    case MoBaseDirType::effect: return settings_.effectBaseDirectory;
    case MoBaseDirType::exportDir: return settings_.exportBaseDirectory;
    default:
        assertFailed(u"invalid ID %s=%d", {u"baseDirType", static_cast<int>(kind)});
        return UnicodeString();
    }
}

// An absolute setting stands by itself; any other is taken from the project folder, so it moves
// along with the project.
UnicodeString MoProject::getBaseDirectory(MoBaseDirType kind) const {
    const UnicodeString setting = baseDirectorySetting(kind);
    if (MoPath::isAbsolute(setting)) return setting;
    return MoPath::makeAbsolute(projectDirectory, setting);
}

UnicodeString MoProject::makeRelativePath(const UnicodeString& filePath, const UnicodeString& baseSetting) const {
    if (baseSetting.IsEmpty()) return MoPath::makeRelative(projectDirectory, filePath);
    // The base setting may itself be relative, so it is first resolved against the project folder.
    return MoPath::makeRelative(MoPath::makeAbsolute(projectDirectory, baseSetting), filePath);
}

UnicodeString MoProject::makeRelativePath(const UnicodeString& filePath, MoBaseDirType kind) const {
    return makeRelativePath(filePath, baseDirectorySetting(kind));
}

// With the project in /p and the base folder "cells", "a/b" becomes /p/cells/a/b. An absolute name
// ignores the base folder.
UnicodeString MoProject::resolveResourcePath(const UnicodeString& registeredPath, MoBaseDirType kind) const {
    if (MoPath::isAbsolute(registeredPath)) return registeredPath;
    return MoPath::makeAbsolute(getBaseDirectory(kind), registeredPath);
}

// Changes the directory of the whole process; the caller must set the returned one again when
// done.
UnicodeString MoProject::enterBaseDirectory(MoBaseDirType kind) const {
    const UnicodeString previous = MoPath::currentDirectory();
    MoPath::setCurrentDirectory(getBaseDirectory(kind));
    return previous;
}

// Also creates the folders it checks. It does not stop at the first failure, so the remaining ones
// are still made; true means at least one could not be.
bool MoProject::hasMissingBaseDirectory() const {
    bool failed = false;
    for (MoBaseDirType kind : {MoBaseDirType::animation, MoBaseDirType::cellMap, MoBaseDirType::image,
                               MoBaseDirType::effect})
        if (!MoPath::createDirectory(getBaseDirectory(kind))) failed = true;
    return failed;
}

UnicodeString MoProject::getFolderOpenDialogPath(const UnicodeString& folder) const {
    const UnicodeString absolute = MoPath::isAbsolute(folder) ? folder : MoPath::makeAbsolute(projectDirectory, folder);
    // Falls back to the project folder when the wanted one does not exist.
    return MoPath::exists(absolute, true) ? absolute : projectDirectory;
}

UnicodeString MoProject::relativePath() const { return MoPath::getFilename(path); }

UnicodeString MoProject::defaultExtension() { return gMoFileExtProject; }

UnicodeString MoProject::defaultFileFilter() {
    return Format(u"Project files (*.%s)|*.%s", {defaultExtension(), defaultExtension()});
}
