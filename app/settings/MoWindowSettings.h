#pragma once
// The stored placement and state of one window or panel, and the records of
// the tool windows that keep a few values of their own. A record writes its
// fields into the element its owner has entered; a subclass adds its own
// after the base's, in the same element.

#include "app/model/MoRect.h"
#include "app/model/MoRgba.h"
#include "app/serialization/MoXmlInputArchive.h"
#include "app/serialization/MoXmlOutputArchive.h"

class MoWindowSettings {
public:
    MoWindowSettings() = default;
    MoWindowSettings(const MoWindowSettings&) = default;
    MoWindowSettings& operator=(const MoWindowSettings&) = default;
    virtual ~MoWindowSettings() = default;

    bool save(MoXmlOutputArchive& archive, unsigned int version) const;
    bool load(MoXmlInputArchive& archive, unsigned int version);

    MoRectOf<int> size{0, 28, 1024, 768};
    MoRectOf<int> sizeFloating{0, 0, 0, 0};
    float zoom = 100.0f;
    bool isFloating = false;
    bool isVisible = true;
    bool isMaximized = true;
    // Set by a layout capture on the main form's record: a layout whose
    // main form has it clear is an empty one.
    bool isDataSaved = false;
    bool isFullScreen = false;

protected:
    template <typename Archive>
    bool serialize(Archive& archive, unsigned int version, bool saving);
};

class MoCellSelectorWindowSettings : public MoWindowSettings {
public:
    MoCellSelectorWindowSettings();

    bool save(MoXmlOutputArchive& archive, unsigned int version) const;
    bool load(MoXmlInputArchive& archive, unsigned int version);

    int itemHeight = 0;
};

class MoCurveEditorWindowSettings : public MoWindowSettings {
public:
    MoCurveEditorWindowSettings();

    bool save(MoXmlOutputArchive& archive, unsigned int version) const;
    // A wheel zoom factor outside 1..256 is brought inside.
    bool load(MoXmlInputArchive& archive, unsigned int version);

    bool syncXYZoom = true;
    float zoomMulFactorByWheel = 1.25f;
};

class MoEffectEditorWindowSettings : public MoWindowSettings {};

class MoProjectOptionWindowSettings : public MoWindowSettings {
public:
    MoProjectOptionWindowSettings();
};

class MoMeshEditorWindowSettings : public MoWindowSettings {
public:
    MoMeshEditorWindowSettings();

    bool save(MoXmlOutputArchive& archive, unsigned int version) const;
    bool load(MoXmlInputArchive& archive, unsigned int version);

    MoRgba<unsigned char> bgColor;
};

// Windows that keep nothing beyond the base fields. The user-data editor
// and the preview start hidden at a place of their own; their zoomed state
// is isFullScreen.
class MoUserDataEditorWindowSettings : public MoWindowSettings {
public:
    MoUserDataEditorWindowSettings();
};
class MoPreviewWindowSettings : public MoWindowSettings {
public:
    MoPreviewWindowSettings();
};
// The signal list: hidden at 140, 140, 560 × 240 until a layout says
// otherwise. Its fields stand in its own element like every window's: a
// child element named "0" would be no XML name, and the preference file
// holding it would not read back.
class MoSignalEditorWindowSettings : public MoWindowSettings {
public:
    MoSignalEditorWindowSettings();
};
// Kept in a layout in memory only; never stored. Every run starts hidden at
// 160, 160 with 480 x 480.
class MoManualWeightWindowSettings : public MoWindowSettings {
public:
    MoManualWeightWindowSettings() {
        size = MoRectOf<int>(160, 160, 480, 480);
        isVisible = false;
    }
};
