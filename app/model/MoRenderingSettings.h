#pragma once
// Settings of rendering animations to image or movie files and of the
// effect editor; the project settings hold one of each
// ("renderingSettings", "effectSettings").

#include "app/model/MoRgba.h"

class MoRenderingSettings {
public:
    MoRenderingSettings() = default;
    MoRenderingSettings(const MoRenderingSettings&) = default;
    MoRenderingSettings& operator=(const MoRenderingSettings&) = default;
    virtual ~MoRenderingSettings() = default;

    bool save(MoXmlOutputArchive& archive, unsigned int version) const;
    bool load(MoXmlInputArchive& archive, unsigned int version);

    friend bool operator==(const MoRenderingSettings& a, const MoRenderingSettings& b);

    UnicodeString outputFolder;
    // The kind of output as the render kinds name it (MoRenderKinds); the
    // default is a new project's kind, named nowhere else.
    UnicodeString outputType = u"AVI";
    MoRgba<unsigned char> bgColor{96, 96, 96, 255};
    bool addAnimeName = false;
    bool addTimeStamp = false;
    // Rendered images keep their alpha; the background colour is not applied.
    bool addAlphaChanel = true;
    int imageSizeRatioW = 100;
    int imageSizeRatioH = 100;
    bool imageSizeRatioFix = true;
    bool imageSizeIsPixcel = true;
    // Enlargement of the rendered area: top, bottom, left, right.
    int imageSizeExpansion0 = 0;
    int imageSizeExpansion1 = 0;
    int imageSizeExpansion2 = 0;
    int imageSizeExpansion3 = 0;

private:
    template <typename Archive>
    bool serialize(Archive& archive, unsigned int version, bool saving);
};

class MoEffectSettings {
public:
    MoEffectSettings() = default;
    MoEffectSettings(const MoEffectSettings&) = default;
    MoEffectSettings& operator=(const MoEffectSettings&) = default;
    virtual ~MoEffectSettings() = default;

    bool save(MoXmlOutputArchive& archive, unsigned int version) const;
    bool load(MoXmlInputArchive& archive, unsigned int version);

    friend bool operator==(const MoEffectSettings& a, const MoEffectSettings& b) { return a.gridSize == b.gridSize; }

    int gridSize = 50;

private:
    template <typename Archive>
    bool serialize(Archive& archive, unsigned int version, bool saving);
};
