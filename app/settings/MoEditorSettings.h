#pragma once
// Settings of single editors kept in the preferences: the particle editor,
// the curve parameters of new keys, the drawing back-end switches and the
// manual weight painting with its brushes.

#include "app/serialization/MoXmlInputArchive.h"
#include "app/serialization/MoXmlOutputArchive.h"

#include <vector>

class MoEffectEditorSettings {
public:
    bool save(MoXmlOutputArchive& archive, unsigned int version) const;
    bool load(MoXmlInputArchive& archive, unsigned int version);

    bool debugDraw = true;
    bool gridDraw = true;
};

class MoCurveParameterSettings {
public:
    bool save(MoXmlOutputArchive& archive, unsigned int version) const;
    // A missing frame is not logged.
    bool load(MoXmlInputArchive& archive, unsigned int version);

    bool syncHandles = true;
    int frame = 1;
};

// Read before any window exists; gives the option "env.other.guiDrawType".
class MoFmxSettings {
public:
    bool save(MoXmlOutputArchive& archive, unsigned int version) const;
    bool load(MoXmlInputArchive& archive, unsigned int version);

    bool useDX = false;
    bool useDXSoftware = false;
    bool useDirect2D = true;
};

class MoManualWeightOption {
public:
    // Shared with the weight painting window, which gives new brushes them.
    static constexpr float DEFAULT_BRUSH_RADIUS = 50.0f;
    static constexpr float DEFAULT_BRUSH_HARDNESS = 0.5f;

    class BrushParam {
    public:
        bool save(MoXmlOutputArchive& archive, unsigned int version) const;
        bool load(MoXmlInputArchive& archive, unsigned int version);

        int index = 0;
        UnicodeString name;
        float radius = DEFAULT_BRUSH_RADIUS;
        float hardness = DEFAULT_BRUSH_HARDNESS;
    };

    bool save(MoXmlOutputArchive& archive, unsigned int version) const;
    // Brushes are appended to the list as read.
    bool load(MoXmlInputArchive& archive, unsigned int version);

    bool brushPressure = false;
    float paintRepeat = 0.0f;
    float paintPower = 1.0f;
    int currentIndex = 0;
    std::vector<BrushParam> brushParams;
};
