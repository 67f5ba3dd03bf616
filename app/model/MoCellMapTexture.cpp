/*
 * Turns an image path into pixels for a project's cell maps: loading runs the base class's
 * decoding, then multiplies colour by alpha when the project asks for it. The premultiplied flag
 * ties loading, conversion and release together, so one loaded bitmap is converted only once. A
 * reload ends with the project's maps checking their image size and a notice going out.
 */
#include "app/model/MoCellMapTexture.h"

#include "app/foundation/MoAssert.h"
#include "app/foundation/MoPath.h"
#include "app/model/MoCellMap.h"
#include "app/model/MoProjectSettings.h"
#include "app/model/MoTextureReloadNotice.h"
#include "app/serialization/MoDocumentOwner.h"

MoCellMapTexture::~MoCellMapTexture() { MoCellMapTexture::release(); }

UnicodeString MoCellMapTexture::GetFullPath() const {
    if (MoPath::isAbsolute(path) || !project) return path;
    return MoPath::combine(project->getBaseDirectory(MoBaseDirType::image), path);
}

UnicodeString MoCellMapTexture::relativePath() const {
    if (!project) return path;
    UnicodeString absolute = path;
    // Two different bases are involved: a stored path is relative to the image folder, the result
    // to the project's own directory, so the path has to become absolute in between.
    if (!MoPath::isAbsolute(absolute))
        absolute = MoPath::makeAbsolute(project->getBaseDirectory(MoBaseDirType::image), absolute);
    return MoPath::makeRelative(project->ownerDirectory(), absolute);
}

UnicodeString MoCellMapTexture::CreateBitmapName() {
    const UnicodeString base = MoBgImage::CreateBitmapName();
    // Bit 1 wins over the project setting, matching premultiplyAlpha(), which leaves such an image
    // alone.
    if (m_iLoadOption & 1) return base + u"@BaseImageOnly";
    if (project && project->projectSettings().convertImageToPMA) return base + u"@PreBlendAlpha";
    return base;
}

bool MoCellMapTexture::load() {
    // The image is its file: the program never writes it, so after a load
    // (even a failed one, shown as a placeholder) nothing of it waits to be
    // saved and the project lists it without the modified mark.
    const bool decoded = MoBgImage::load();
    setDirty(false);
    if (!decoded) return false;
    return runLoaderStep([this] { return loadStep(); });
}

bool MoCellMapTexture::loadStep() {
    if (!project) assertFailed(u"must exist->%s", {u"project", UnicodeString()});
    if (!loaded) return false;
    if (project && project->projectSettings().convertImageToPMA) premultiplyAlpha();
    return true;
}

void MoCellMapTexture::OnTextureLoadFinished() {
    premultiplyAlpha();
    MoBgImage::OnTextureLoadFinished();
}

void MoCellMapTexture::premultiplyAlpha() {
    // A second pass would darken the pixels again: 200 at alpha 128 becomes 100, then 50.
    if (premultiplied || (m_iLoadOption & 1) || !bitmap) return;
    TBitmapData data;
    if (!bitmap->Map(TMapAccess::ReadWrite, data)) return;
    for (int y = 0; y < bitmap->Height(); ++y) {
        // Rows are found through Pitch, as a mapped row may be longer than width * 4 bytes.
        std::uint8_t* pixel = static_cast<std::uint8_t*>(data.Data) + static_cast<std::ptrdiff_t>(y) * data.Pitch;
        for (int x = 0; x < bitmap->Width(); ++x, pixel += 4) {
            const unsigned alpha = pixel[3];
            if (alpha == 255) continue;
            for (int c = 0; c < 3; ++c) pixel[c] = static_cast<std::uint8_t>(pixel[c] * alpha / 255);
        }
    }
    bitmap->Unmap(data);
    premultiplied = true;
}

bool MoCellMapTexture::isTextureAvailable() const {
    if (!loaded || !bitmap) return false;
    // A power of two shares no bit with its predecessor: 256 & 255 is 0, while 300 & 299 is 296.
    const auto pow2InRange = [](int n) { return n >= 1 && n <= 65536 && (n & (n - 1)) == 0; };
    return pow2InRange(bitmap->Width()) && pow2InRange(bitmap->Height());
}

void MoCellMapTexture::release() {
    if (loaded) premultiplied = false;
    MoBgImage::release();
}

bool MoCellMapTexture::reloadSkipping(const std::set<const MoCellMap*>* skip) {
    if (!project) {
        assertFailed(u"must exist->%s", {u"project", UnicodeString()});
        return true;
    }
    // The base version is named explicitly, since this class's own reload() leads back here.
    MoBgImage::reload(nullptr);
    std::vector<MoCellMap*> cellMaps;
    project->getCellMaps(cellMaps);
    for (MoCellMap* cellMap : cellMaps)
        if (!skip || !skip->count(cellMap)) cellMap->checkImageSize({});
    MoNotifyTextureReloaded(project);
    return true;
}
