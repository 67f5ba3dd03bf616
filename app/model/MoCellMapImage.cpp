// A cell map's image: binding it, finding or loading it in the project,
// following a changed image size, and re-reading the map's file.
#include "app/foundation/MoAssert.h"
#include "app/foundation/MoLog.h"
#include "app/foundation/MoMessage.h"
#include "app/foundation/MoPath.h"
#include "app/model/MoCell.h"
#include "app/model/MoCellMap.h"
#include "app/model/MoCellMapTexture.h"
#include "app/model/MoTextureReloadNotice.h"
#include "app/serialization/MoCurrentProject.h"
#include "app/serialization/MoDocumentOwner.h"
#include "app/undo/MoUndoBuffer.h"

#include <cmath>
#include <memory>

// Both requests are empty until installed, so they are tested before each call.
MoCellMap::ResizeCellMapRequest MoCellMap::requestResizeCellMaps;
MoCellMap::ResizeAnimationsRequest MoCellMap::requestResizeAnimations;

namespace {

UnicodeString relativeToImages(const MoDocumentOwner* project, const UnicodeString& imagePath) {
    return MoPath::makeRelative(project->getBaseDirectory(MoBaseDirType::image), imagePath);
}

// The undo buffer is told when there is one; the dirty flag is set directly only without it.
void markModified(MoCellMap& map) {
    if (map.undoBuffer()) map.undoBuffer()->markModified();
    else map.setDirty(true);
}

} // namespace

void MoCellMap::setTexture(MoCellMapTexture* newTexture, const SizeChangeHandler& handler, bool notify) {
    if (texture && texture != newTexture) {
        // The last user gives the image up: a project's image leaves through its project, and one
        // without a project is deleted here.
        if (--texture->useCount <= 0) {
            if (texture->project) texture->project->removeImage(texture);
            else delete texture;
        }
    } else if (texture) {
        // Rebinding the same image must not free it: a count of 1 drops to 0 here without a
        // deletion and returns to 1 below.
        --texture->useCount;
    }
    if (newTexture) {
        newTexture->waitWhileBusy();
        const MoIntPoint imageSize = newTexture->getSize();
        // A recorded size of 0 x 0 means there is nothing to compare with. This has to run before
        // pixelSize is overwritten below, since the receiver needs both sizes, for example 256 x
        // 256 recorded and 512 x 256 found.
        if (!(pixelSize == MoIntPoint(0, 0)) && !(imageSize == pixelSize) && !skipImageLoad) {
            if (handler) handler(pixelSize, imageSize);
            else if (requestResizeCellMaps) requestResizeCellMaps(pixelSize, imageSize, this);
        }
    }
    (void)notify;
    texture = newTexture;
    if (texture) {
        ++texture->useCount;
        imagePath = texture->path;
        pixelSize = texture->getSize();
    }
}

bool MoCellMap::loadImage(MoDocumentOwner* owner) {
    if (!owner) {
        assertFailed(u"must exist->%s", {u"project", UnicodeString()});
        return false;
    }
    if (MoPath::isAbsolute(imagePath)) {
        const UnicodeString relative = relativeToImages(owner, imagePath);
        // The document is marked as changed only if the conversion altered the path; a path that
        // comes back unchanged stays absolute.
        if (relative != imagePath) {
            imagePath = relative;
            setModifiedOnLoad();
            writeLog(MoLogLevel::info, u"<imagePath> was converted to relative path in %s", {path});
        }
    }
    // Maps that name the same file share one image object, and its use count tells when the last
    // of them lets go.
    if (MoCellMapTexture* found = owner->findImage(imagePath)) {
        setTexture(found, {}, true);
        return true;
    }
    auto* image = new MoCellMapTexture();
    image->project = owner;
    image->path = imagePath;
    image->expectedSize = pixelSize;
    bool result;
    {
        result = image->load();
    }
    // The image is bound and registered even when its load failed; only the return value reports
    // the failure.
    setTexture(image, {}, true);
    owner->addImage(image);
    return result;
}

bool MoCellMap::loadFromFile(const UnicodeString& sourcePath, const MoDocumentIoOptions& options) {
    const bool ok = MoDocumentBase::loadFromFile(sourcePath, options);
    loadFailed = !ok;
    if (!ok) return false;
    for (const auto& [cellName, cell] : cells) cell->updateUV();
    if (!skipImageLoad) {
        // The result of loadImage is ignored, so an image that cannot be loaded does not make the
        // map's own load fail.
        if (MoDocumentOwner* owner = project ? project : MoCurrentProject()) loadImage(owner);
        else assertFailed(u"must exist->%s", {u"project", UnicodeString()});
    }
    // Must follow the image step, because loadImage can set this flag when it converts the path.
    if (modifiedOnLoad) markModified(*this);
    return true;
}

void MoCellMap::scaleCells(const MoIntPoint& oldSize, const MoIntPoint& newSize, bool scaleGeometry) {
    // The old sides are copied first because callers may pass pixelSize itself, which is
    // overwritten just below.
    const int oldWidth = oldSize.x;
    const int oldHeight = oldSize.y;
    // Set before the loop, since updateUV works from the map's recorded size.
    pixelSize = newSize;
    // A zero side has no factor: that axis stays as it is.
    const float sx = oldWidth == 0 ? 1.0f : static_cast<float>(static_cast<double>(newSize.x) / oldWidth);
    const float sy = oldHeight == 0 ? 1.0f : static_cast<float>(static_cast<double>(newSize.y) / oldHeight);
    // Rounds toward zero. From 256 x 128 to 512 x 64 the factors are 2 and 0.5, so a position of
    // (10, 7) becomes (20, 3).
    const auto scale = [](int value, float factor) {
        return static_cast<std::int32_t>(std::trunc(static_cast<double>(value) * factor));
    };
    for (const auto& [cellName, cell] : cells) {
        // The pivot is a fraction of the cell's size and needs no scaling. Without scaleGeometry
        // the loop only refreshes the texture coordinates.
        if (scaleGeometry) {
            cell->pos = {scale(cell->pos.x, sx), scale(cell->pos.y, sy)};
            cell->size = {scale(cell->size.x, sx), scale(cell->size.y, sy)};
            if (cell->ismesh)
                for (std::vector<MoVector2>* points : {&cell->outerPoint, &cell->innerPoint, &cell->meshPointList})
                    for (MoVector2& p : *points) p = MoVector2(std::trunc(p.x * sx), std::trunc(p.y * sy));
        }
        cell->updateUV();
    }
}

int MoCellMap::queryImageSizeModified(MoCellMap* cellMap, const MoIntPoint& oldSize, const MoIntPoint& newSize) {
    return MoShowMessageDirect_(u"Message_QueryImageSizeModified", MoMsgDlgType::Warning,
                                MoMsgDlgBtn::Yes | MoMsgDlgBtn::No, MoMsgDlgBtn::NoFocus,
                                {cellMap->path, oldSize.x, oldSize.y, newSize.x, newSize.y});
}

void MoCellMap::onImageSizeChanged(const MoIntPoint& oldSize, const MoIntPoint& newSize, bool* accepted) {
    const int answer = MoShowMessageDirect_(u"Message_QueryImageSizeModified", MoMsgDlgType::Confirmation,
                                            MoMsgDlgBtn::Yes | MoMsgDlgBtn::No, MoMsgDlgBtn::Yes,
                                            {path, oldSize.x, oldSize.y, newSize.x, newSize.y});
    const bool yes = answer == MoQueryResult::Yes;
    // Any answer other than Yes or No, such as a closed dialog, counts as a cancel.
    const bool cancelled = !yes && answer != MoQueryResult::No;
    if (accepted) *accepted = !cancelled;
    // The copy is essential: callers pass pixelSize by reference and scaleCells overwrites it.
    // Without the copy the ratio below would always be 1 and the cancel branch would restore
    // nothing.
    const MoIntPoint old = oldSize;
    scaleCells(old, newSize, yes);
    if (yes && requestResizeAnimations) {
        const MoVector3 ratio(old.x == 0 ? 1.0f : static_cast<float>(static_cast<double>(newSize.x) / old.x),
                              old.y == 0 ? 1.0f : static_cast<float>(static_cast<double>(newSize.y) / old.y), 1.0f);
        std::vector<MoAnime*> animes;
        getReferencingAnimes(&animes);
        requestResizeAnimations(animes, ratio, this);
    }
    if (cancelled) pixelSize = old;
}

void MoCellMap::checkImageSize(const SizeChangeHandler& handler) {
    if (!texture) return;
    const MoIntPoint imageSize = texture->getSize();
    if (imageSize == pixelSize) return;
    // With a handler the decision is entirely the handler's; nothing is changed or marked here.
    if (handler) {
        handler(pixelSize, imageSize);
        return;
    }
    bool accepted = false;
    onImageSizeChanged(pixelSize, imageSize, &accepted);
    if (accepted) markModified(*this);
}

bool MoCellMap::reload(const MoDocumentIoOptions* options) {
    const bool wasReloading = reloading;
    reloading = true;
    // Puts the flag back on every return, including the early failures, and to its earlier value
    // rather than to false.
    struct Restore {
        bool& flag;
        bool value;
        ~Restore() { flag = value; }
    } restore{reloading, wasReloading};
    // The registered name resolves against the cell-map folder explicitly,
    // never through the process's current folder.
    const UnicodeString file = project ? project->resolveResourcePath(path, MoBaseDirType::cellMap) : path;
    // The file is read into a temporary map, so a failed read returns before any content of this
    // one is touched. Skipping the image keeps the temporary from binding or registering one.
    const auto read = std::make_unique<MoCellMap>();
    read->path = path;
    read->skipImageLoad = true;
    if (!read->loadFromFile(file, options ? *options : defaultIoOptions)) return false;

    pixelSize = read->pixelSize;
    MoIntPoint target = pixelSize;
    if (MoPath::isAbsolute(read->imagePath))
        imagePath = project ? relativeToImages(project, read->imagePath) : read->imagePath;
    if (project) {
        if (MoCellMapTexture* image = project->findImage(imagePath)) {
            const std::set<const MoCellMap*> self{this};
            image->reloadSkipping(&self);
        } else if (!loadImage(project)) {
            return false;
        }
    }
    if (texture && !(texture->getSize() == pixelSize)) target = texture->getSize();
    if (read->overrideTexSettingsLoaded) {
        overrideTexSettings = read->overrideTexSettings;
        wrapMode = read->wrapMode;
        filterMode = read->filterMode;
    }
    generator = read->generator;
    packed = read->packed;
    imagePathAtImport = read->imagePathAtImport;
    packInfoFilePath = read->packInfoFilePath;
    texPackSettings = read->texPackSettings;

    // Starts as a copy of the registry and loses each name found in the file, so what remains is
    // what the file no longer has. With a and b here and b and c in the file, b is updated in
    // place, c is added and a is detached.
    std::map<UnicodeString, MoCell*> old = cells;
    std::vector<MoCell*> added;
    for (const auto& [cellName, fresh] : read->cells) {
        const auto it = old.find(cellName);
        if (it == old.end()) {
            added.push_back(fresh);
            continue;
        }
        // The object itself stays, so pointers to it remain valid. Pivot and posStable are
        // overwritten only if the file supplied them.
        MoCell* kept = it->second;
        kept->pos = fresh->pos;
        kept->size = fresh->size;
        if (fresh->pivotLoaded) kept->pivot = fresh->pivot;
        kept->rotated = fresh->rotated;
        kept->orgImageName = fresh->orgImageName;
        if (fresh->posStableLoaded) kept->posStable = fresh->posStable;
        old.erase(it);
    }
    for (MoCell* fresh : added) {
        // The temporary map must let go of the cell first, or its destructor would delete a cell
        // that this map now owns. This waits for a second loop because removal would invalidate
        // the iteration over read->cells.
        read->removeCell(fresh);
        addCell(fresh, nullptr);
    }
    for (const auto& [cellName, gone] : old) {
        removeCell(gone);
        detachedCells.emplace_back(gone);
    }

    if (!(target == pixelSize)) {
        bool accepted = false;
        onImageSizeChanged(pixelSize, target, &accepted);
        if (accepted) pixelSize = target;
    } else {
        // The size is unchanged, but cell rectangles may have moved, so the texture coordinates
        // are recomputed without scaling.
        scaleCells(pixelSize, pixelSize, false);
    }
    markModified(*this);
    MoNotifyTextureReloaded(project);
    return true;
}
