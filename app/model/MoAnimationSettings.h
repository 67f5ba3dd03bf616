#pragma once
// What describes an animation beside its keys: its settings (with the two
// background images of the layout view), its timeline labels and the
// guidelines of the layout view's rulers. The animation, the pack, the
// project and the preferences each hold one settings record.

#include "app/foundation/MoEnums.h"
#include "app/geometry/MoVector.h"
#include "app/model/MoIntPoint.h"
#include "app/model/MoRgba.h"
#include "app/serialization/MoXmlInputArchive.h"
#include "app/serialization/MoXmlOutputArchive.h"

#include <cstdint>

// A named frame of the timeline.
struct MoLabel {
    bool save(MoXmlOutputArchive& archive, unsigned int version) const;
    bool load(MoXmlInputArchive& archive, unsigned int version);

    UnicodeString name;
    std::int32_t time = 0;
};

// One guideline of the rulers: lineType 1 horizontal, 2 vertical; dispType
// 1 dotted, 2 solid.
class MoGuidelineParam {
public:
    bool operator==(const MoGuidelineParam& other) const {
        return lineType == other.lineType && dispType == other.dispType && position == other.position &&
               color == other.color;
    }
    bool save(MoXmlOutputArchive& archive, unsigned int version) const;
    bool load(MoXmlInputArchive& archive, unsigned int version);

    std::int32_t lineType = 0;
    std::int32_t dispType = 0;
    std::int32_t position = 0;
    MoRgba<unsigned char> color{128, 128, 128, 255};
};

// One background image of the layout view; the path is relative to the
// project folder, empty for none.
class MoBgImageSettings {
public:
    MoBgImageSettings() = default;
    MoBgImageSettings(const MoBgImageSettings&) = default;
    MoBgImageSettings& operator=(const MoBgImageSettings&) = default;
    virtual ~MoBgImageSettings() = default;

    bool save(MoXmlOutputArchive& archive, unsigned int version) const;
    // One walk over the element's children.
    bool load(MoXmlInputArchive& archive, unsigned int version);

    UnicodeString imagePath;
    bool imageDisp = true;
    MoVector2 imageOffset;
    MoVector2 imageCanvas;
    MoVector2 imagePivot;

private:
    bool loadFound(MoXmlInputArchive& archive, const MoXmlFoundChild* found);
};

class MoAnimationSettings {
public:
    MoAnimationSettings() = default;
    MoAnimationSettings(const MoAnimationSettings&) = default;
    MoAnimationSettings& operator=(const MoAnimationSettings&) = default;
    virtual ~MoAnimationSettings() = default;

    // The fields as child elements of the current element; the writer leaves
    // out what the editor version being saved for does not know.
    virtual bool save(MoXmlOutputArchive& archive, unsigned int version) const {
        return saveToArchive(archive, version);
    }
    virtual bool load(MoXmlInputArchive& archive, unsigned int version) { return loadFromArchive(archive, version); }
    bool saveToArchive(MoXmlOutputArchive& archive, unsigned int version) const;
    // One walk over the element's children.
    bool loadFromArchive(MoXmlInputArchive& archive, unsigned int version);

    std::int32_t fps = 30;
    std::int32_t frameCount = 11;   // frames 0 .. frameCount - 1
    MoSortMode sortMode = MoSortMode::prio;
    MoIntPoint canvasSize{320, 320};
    MoVector2 pivot;
    std::int32_t startFrame = 0;
    std::int32_t endFrame = 10;     // inclusive
    MoRgba<unsigned char> bgColor{50, 50, 50, 255};
    std::int32_t gridSize = 32;
    MoRgba<unsigned char> gridColor{128, 128, 128, 255};
    std::int32_t outStartNum = 0;
    std::int32_t ik_depth = 3;
    // 0 the front image, 1 the back image.
    MoBgImageSettings bgSettings[2];

private:
    bool loadFound(MoXmlInputArchive& archive, const MoXmlFoundChild* found);
};
