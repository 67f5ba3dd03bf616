#pragma once
// What the editor's views keep from one run to the next: the cell lists,
// the cell-map view, the layout canvas, the timeline and the preview
// window. Each record writes its fields into the element its owner has
// entered; a field missing on reading keeps its value.

#include "app/model/MoRgba.h"
#include "app/serialization/MoXmlInputArchive.h"
#include "app/serialization/MoXmlOutputArchive.h"

#include <cstdint>

// A colour from its packed ARGB number.
MoRgba<unsigned char> MoColorFromARGB(std::uint32_t argb);

class MoCellListViewSettings {
public:
    bool save(MoXmlOutputArchive& archive, unsigned int version) const;
    bool load(MoXmlInputArchive& archive, unsigned int version);

    int itemHeight = 96;
};

class MoCellMapViewSettings {
public:
    bool save(MoXmlOutputArchive& archive, unsigned int version) const;
    bool load(MoXmlInputArchive& archive, unsigned int version);

    float zoom = 100.0f;
    int gridSize = 32;
    MoRgba<unsigned char> gridColor = MoColorFromARGB(0xC0AAAAAAu);
    MoRgba<unsigned char> bgColor = MoColorFromARGB(0xFF606060u);
    bool showGrid = true;
    bool snapToGrid = false;
    bool alphaBlend = true;
};

// Read by the render thread while it draws; the record has no lock.
class MoLayoutViewSettings {
public:
    bool save(MoXmlOutputArchive& archive, unsigned int version) const;
    // A path colour that cannot be read falls back to its default.
    bool load(MoXmlInputArchive& archive, unsigned int version);

    float zoom = 100.0f;
    int gridSize = 32;
    MoRgba<unsigned char> gridColor = MoColorFromARGB(0xC0AAAAAAu);
    MoRgba<unsigned char> guidelineColor = MoColorFromARGB(0xFFF8F810u);
    bool guidelineSolid = true;
    MoRgba<unsigned char> bgColor = MoColorFromARGB(0xFF606060u);
    MoRgba<unsigned char> setupBgColor = MoColorFromARGB(0xFF602020u);
    MoRgba<unsigned char> outsideColor = MoColorFromARGB(0xB2000000u);
    bool showGrid = true;
    bool snapToGrid = false;
    bool showRuler = false;
    bool snapToGuideline = false;
    bool showCanvasFrame = true;
    bool showFocusFrame = true;
    bool showOutline = false;
    bool showBounds = true;
    bool depthTest = false;
    MoRgba<unsigned char> pathPreviewColor = MoColorFromARGB(kPathPreviewColor);
    bool infoTabOn = false;
    bool fpsTabOn = false;
    bool timeTabOn = false;
    bool aspectLockKey = false;
    bool selectInvisibleParts = true;
    bool showMovePath = false;
    bool transLock = false;
    bool pivotLock = true;
    bool rotLock = false;
    bool scaleLock = false;
    bool lengthLock = false;
    bool maskDisp = true;
    bool normalPartsLock = false;
    bool boneDisp = true;
    bool weightOverlay = false;
    bool autoWeight = false;
    bool manualWeight = false;
    bool showPartName = true;
    int rotHandleHitRadius = 12;
    int scaleHandleHitRadius = 12;
    bool deformEditMode = false;
    bool boneCreateMode = false;

    static constexpr std::uint32_t kPathPreviewColor = 0xFF00E6E6u;

private:
    template <typename Archive>
    bool serialize(Archive& archive, unsigned int version, bool saving);
};

class MoTimelineSettings {
public:
    bool save(MoXmlOutputArchive& archive, unsigned int version) const;
    // The four later keys are optional: a missing one is not logged.
    bool load(MoXmlInputArchive& archive, unsigned int version);

    bool syncTimeSliderWhilePlaying = false;
    bool copyFoldedKeyframes = true;
    bool copyNotFoldedKeyframes = false;
    bool expandActiveAttributeLineOnly = false;
    bool totalFrameLinkEndFrame = true;
};

class MoPreviewSettings {
public:
    bool save(MoXmlOutputArchive& archive, unsigned int version) const;
    bool load(MoXmlInputArchive& archive, unsigned int version);

    MoRgba<unsigned char> bgColor = MoColorFromARGB(0xFF606060u);
};
