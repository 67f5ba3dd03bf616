// Creating new documents and importing images into a project. Every path is
// resolved against the project's folders; nothing is written elsewhere.
#include "app/foundation/MoFileDialog.h"
#include "app/model/MoImageFileDialogs.h"
#include "app/effects/MoEffectFile.h"
#include "app/foundation/MoFile.h"
#include "app/foundation/MoMessage.h"
#include "app/foundation/MoPath.h"
#include "app/foundation/MoStringTable.h"
#include "app/foundation/MoUnicode.h"
#include "app/model/MoAnimePack.h"
#include "app/model/MoCellMap.h"
#include "app/model/MoCellMapTexture.h"
#include "app/project/MoProject.h"
#include "app/project/MoSequencePack.h"
#include "app/serialization/MoUniqueName.h"
#include "platform/rtl/IOUtils.h"

#include <filesystem>
#include <functional>

namespace {

namespace fs = std::filesystem;

// Works on the text alone and does not touch the disk, so the file need not exist yet. "." and
// ".." are folded away: "/p/a/../b" becomes "/p/b". Without this a path could begin with a project
// folder and still lead out of it.
fs::path normalised(const UnicodeString& path) {
    return fs::path(toUtf8String(MoPath::normalizeSeparators(path))).lexically_normal();
}

// Expects both paths normalised. The relative path must not start with "..": "/p/a/x" against
// "/p/a" gives "x" and is inside, while "/p/ab" gives "../ab" and is outside, though a plain
// prefix test would accept it. The folder itself gives "." and counts as inside. Paths with
// different roots give an empty result and are refused.
bool isWithin(const fs::path& path, const fs::path& folder) {
    if (folder.empty()) return false;
    const fs::path relative = path.lexically_relative(folder);
    return !relative.empty() && *relative.begin() != "..";
}

// How one kind of document is proposed and asked for.
struct NewFileChoice {
    UnicodeString candidate;   // the proposed file
    // Without the leading dot, which chooseNewFile adds itself.
    UnicodeString extension;
    UnicodeString filter;
    UnicodeString title;
    bool cancelable = true;
    // The text the overwrite question names the file by.
    std::function<UnicodeString(const UnicodeString&)> shownName;
};

// The file for a new document: from the dialog, or in *folder without one.
// A registered path, a path outside the project's folders and a refused
// overwrite send the user back to the dialog. Empty when cancelled.
UnicodeString chooseNewFile(const MoProject& project, const NewFileChoice& choice, UnicodeString* folder) {
    // Each pass builds one path and runs it through three checks; a path that fails any of them
    // starts a new pass, so only an accepted path is returned.
    for (;;) {
        UnicodeString path;
        if (!folder || folder->IsEmpty()) {
            MoOpenFileDialogParams params;
            params.isSave = true;
            // The overwrite question is asked below instead, after the registry and folder checks,
            // so the user is not asked about a path that would be refused anyway.
            params.noOverwritePrompt = true;
            params.initialPath = MoPath::removeExtension(choice.candidate);
            params.defaultExt = choice.extension;
            params.filter = choice.filter;
            params.title = choice.title;
            if (!MoOpenFileDialog(params)) {
                // A choice that may not be cancelled shows the dialog again. When no file panel is
                // available it gives up all the same, since the loop could otherwise never end.
                if (choice.cancelable || !MoFilePanelAvailable()) return UnicodeString();
                continue;
            }
            path = params.fileName;
            if (!MoPath::hasExtension(path)) path += u"." + choice.extension;
            // The chosen folder is handed back to the caller, who can pass it on to create further
            // documents without a dialog.
            if (folder) *folder = MoPath::getDirectory(path);
        } else {
            path = MoPath::combine(*folder, MoPath::getFilename(choice.candidate));
        }
        // Clearing *folder makes the next pass open the dialog. Left set, it would produce the
        // same refused path again and the loop would not end.
        const auto retry = [&] {
            if (folder) *folder = UnicodeString();
        };
        if (project.hasResource(path)) {
            showMessage(MoMessageId::ErrorProjectFileAlreadyRegisterd, {path});
            retry();
            continue;
        }
        if (!project.isInProjectFolders(path)) {
            showMessage(MoMessageId::ErrorCreateFilePathInvalid, {MoPath::toMessagePath(path)});
            retry();
            continue;
        }
        // A path with no file behind it skips the question, because the existence test comes
        // first.
        if (MoFile::exists(path, true) &&
            MoShowMessageDirect_(u"Message_QueryOverwriteFile", MoMsgDlgType::Confirmation,
                                 MoMsgDlgBtn::Yes | MoMsgDlgBtn::No, MoMsgDlgBtn::Yes,
                                 {choice.shownName(path)}) != MoQueryResult::Yes) {
            retry();
            continue;
        }
        return path;
    }
}

UnicodeString fileNameOf(const UnicodeString& path) { return MoPath::getFilename(path); }

// Names the new document after its file, writes it and registers it; a
// document that could not be written is deleted.
template <typename Document>
Document* finishNewDocument(MoProject& project, Document* document, const UnicodeString& path, MoBaseDirType kind,
                            bool save, void (MoProject::*add)(Document*)) {
    // Without save the document comes back named but neither written nor registered, and it
    // belongs to the caller.
    document->name = MoPath::getFilenameWithoutExtension(path);
    document->path = project.makeRelativePath(path, kind);
    if (!save) return document;
    document->project = &project;
    MoPath::createDirectory(MoPath::getDirectory(path));
    // Registration comes only after a successful write, so deleting the document here leaves no
    // pointer to it in the project's registries.
    if (!document->saveToFile(path, MoDocumentBase::defaultIoOptions, true)) {
        delete document;
        return nullptr;
    }
    (project.*add)(document);
    return document;
}

template <typename Document>
Document* createDocument(MoProject& project, const UnicodeString& name, UnicodeString* folder, bool cancelable,
                         bool save, const char16_t* title, MoBaseDirType kind, void (MoProject::*add)(Document*)) {
    // Created before a file is chosen because its extension and filter set up the dialog. Each
    // exit without a file must therefore delete it.
    auto* document = new Document;
    NewFileChoice choice;
    choice.extension = document->fileExtension();
    choice.filter = document->fileFilter();
    // May carry a folder, which serves the dialog's starting path. When *folder is already given,
    // only the file name part is used.
    choice.candidate = MoGetUniqueFileName(MoPath::changeExtension(name, choice.extension), true, 999);
    choice.title = stringTableText(title);
    choice.cancelable = cancelable;
    choice.shownName = fileNameOf;
    const UnicodeString path = chooseNewFile(project, choice, folder);
    if (path.IsEmpty()) {
        delete document;
        return nullptr;
    }
    return finishNewDocument(project, document, path, kind, save, add);
}

} // namespace

// Relative paths are refused outright. The base folders are tested one by one besides the project
// folder, since a base-folder setting may be absolute and lie elsewhere.
bool MoProject::isInProjectFolders(const UnicodeString& filePath) const {
    if (!MoPath::isAbsolute(filePath)) return false;
    const fs::path path = normalised(filePath);
    if (isWithin(path, normalised(projectDirectory))) return true;
    for (const MoBaseDirType kind : {MoBaseDirType::animation, MoBaseDirType::cellMap, MoBaseDirType::image,
                                     MoBaseDirType::effect, MoBaseDirType::exportDir})
        if (isWithin(path, normalised(getBaseDirectory(kind)))) return true;
    return false;
}

// *cancelled becomes true only when the user dismisses the panel, so null with *cancelled false
// means the import failed. With *folder given, no question is asked before an existing file is
// replaced.
MoCellMapTexture* MoProject::importImage(const UnicodeString& source, bool* cancelled, bool* created,
                                         UnicodeString* folder) {
    if (cancelled) *cancelled = false;
    const UnicodeString file = MoPath::getFilename(source);
    UnicodeString destination = MoPath::combine(getBaseDirectory(MoBaseDirType::image), file);
    if (folder && !folder->IsEmpty()) {
        destination = MoPath::combine(*folder, file);
    } else {
        // The panel asks nothing of its own: another file the user chose to
        // replace is asked about here, and No brings the panel back.
        for (UnicodeString proposed = destination;; proposed = destination) {
            destination = MoSelectImageDestFile(proposed);
            if (destination.IsEmpty()) {
                if (cancelled) *cancelled = true;
                return nullptr;
            }
            if (destination == source || !MoFile::exists(destination, true) ||
                MoShowMessageDirect_(u"Message_QueryOverwriteFile", MoMsgDlgType::Confirmation,
                                     MoMsgDlgBtn::Yes | MoMsgDlgBtn::No, MoMsgDlgBtn::Yes,
                                     {MoPath::getFilename(destination)}) == MoQueryResult::Yes)
                break;
        }
        if (folder) *folder = MoPath::getDirectory(destination);
    }
    // The image already lies where it should go. Nothing is copied, and moving the "replaced" file
    // aside below would take away the source itself.
    if (destination == source) return findOrLoadImage(destination, created, false);
    if (!isInProjectFolders(destination)) {
        showMessage(MoMessageId::ErrorCreateFilePathInvalid, {MoPath::toMessagePath(destination)});
        return nullptr;
    }
    // A file the copy replaces waits beside it: an image that does not load
    // leaves the folder as it was.
    UnicodeString replaced;
    if (MoFile::exists(destination, false)) {
        // The GUID keeps the name from clashing with other files: "a.png" waits as ".a.png."
        // followed by the GUID, in the same folder. If the move fails, the import stops with
        // nothing changed.
        replaced = MoPath::combine(MoPath::getDirectory(destination),
                                   u"." + MoPath::getFilename(destination) + u"." + TPath::GetGUIDFileName());
        if (!MoFile::move(destination, replaced, false)) return nullptr;
    }
    MoCellMapTexture* image = MoFile::copy(source, destination, false) ? findOrLoadImage(destination, created, false)
                                                                       : nullptr;
    // Removes a copy that is incomplete or does not load. This must come before the old file is
    // moved back, because that file needs the name.
    if (!image && MoFile::exists(destination, false)) MoFile::del(destination);
    // Empty when the destination was free, so there is nothing to restore. Otherwise the old file
    // is dropped after a success and put back after a failure.
    if (!replaced.IsEmpty()) {
        if (image) MoFile::del(replaced);
        else MoFile::move(replaced, destination, false);
    }
    return image;
}

MoAnimePack* MoProject::createAnimePack(const UnicodeString& name, UnicodeString* folder, bool cancelable, bool save) {
    return createDocument<MoAnimePack>(*this, name, folder, cancelable, save, u"FileDialogTitleNewAnimation",
                                       MoBaseDirType::animation, &MoProject::addAnimePack);
}

// Sequence packs share the animation base folder with animation packs; there is no separate kind
// for them.
MoSequencePack* MoProject::createSequencePack(const UnicodeString& name, UnicodeString* folder, bool cancelable,
                                              bool save) {
    return createDocument<MoSequencePack>(*this, name, folder, cancelable, save, u"FileDialogTitleNewSequence",
                                          MoBaseDirType::animation, &MoProject::addSequencePack);
}

MoEffectFile* MoProject::createEffect(const UnicodeString& name, UnicodeString* folder, bool cancelable, bool save) {
    return createDocument<MoEffectFile>(*this, name, folder, cancelable, save, u"FileDialogTitleNewEffect",
                                        MoBaseDirType::effect, &MoProject::addEffect);
}

// *cancelled is set only when no file was chosen. Null with *cancelled false means there was no
// image or the file could not be written.
MoCellMap* MoProject::createCellMap(MoCellMapTexture* image, UnicodeString* folder, bool* cancelled, bool save,
                                    const UnicodeString* baseFolder) {
    if (cancelled) *cancelled = false;
    if (!image) return nullptr;
    const UnicodeString cellMapFolder = getBaseDirectory(MoBaseDirType::cellMap);
    const UnicodeString proposalFolder = baseFolder && !baseFolder->IsEmpty() ? *baseFolder : cellMapFolder;
    NewFileChoice choice;
    // The static defaults serve here, so the cell map need not exist until a path is chosen and a
    // cancelled dialog has nothing to delete.
    choice.extension = MoCellMap::defaultExtension();
    choice.filter = MoCellMap::defaultFileFilter();
    choice.candidate = MoGetUniqueFileName(
        MoPath::combine(proposalFolder, MoPath::changeExtension(MoPath::getFilename(image->path), choice.extension)),
        true, 999);
    choice.title = stringTableText(u"FileDialogTitleNewCellMap");
    // The overwrite question shows the path relative to the cell-map folder, where the other kinds
    // show just the file name.
    choice.shownName = [this](const UnicodeString& path) { return makeRelativePath(path, MoBaseDirType::cellMap); };
    const UnicodeString path = chooseNewFile(*this, choice, folder);
    if (path.IsEmpty()) {
        if (cancelled) *cancelled = true;
        return nullptr;
    }
    auto* cellMap = new MoCellMap;
    // Path and size are set before saving so that the written file already names its image.
    cellMap->imagePath = image->path;
    cellMap->pixelSize = image->getSize();
    cellMap = finishNewDocument(*this, cellMap, path, MoBaseDirType::cellMap, save, &MoProject::addCellMap);
    // Runs only for a map that was written and registered. With save false the caller gets a map
    // that knows the image's path and size but has no texture bound.
    if (cellMap && save) cellMap->setTexture(image, nullptr, true);
    return cellMap;
}
