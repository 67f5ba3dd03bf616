#pragma once
// The image of a cell map: one per image path in a project, shared by the
// maps that show it. Its path is relative to the project's image folder and
// its pixels may be premultiplied as the project asks.

#include "app/model/MoBgImage.h"

#include <set>

class MoCellMap;

class MoCellMapTexture : public MoBgImage {
public:
    MoCellMapTexture() = default;
    ~MoCellMapTexture() override;

    UnicodeString relativePath() const override;
    // Reloads the image and lets every map of the project check its image
    // size; always true.
    bool reload(const MoDocumentIoOptions* options) override { return reloadSkipping(nullptr); }
    // The same, not asking the maps in skip (may be null).
    bool reloadSkipping(const std::set<const MoCellMap*>* skip);
    bool load() override;
    void OnTextureLoadFinished() override;
    UnicodeString GetFullPath() const override;
    void release() override;
    UnicodeString CreateBitmapName() override;

    bool loadStep();
    void premultiplyAlpha();
    // Loaded, with power-of-two sides from 1 to 65536.
    bool isTextureAvailable() const;

    bool premultiplied = false;
};

