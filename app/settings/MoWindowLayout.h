#pragma once
// A named snapshot of the whole window arrangement: the main form, its
// panels and tool windows, and seven splitter sizes. The preferences keep
// four of them; slot 0 is the arrangement at the last exit.

#include "app/settings/MoWindowSettings.h"

#include <cstdint>

class MoWindowLayout {
public:
    MoWindowLayout() = default;
    MoWindowLayout(const MoWindowLayout&) = default;
    MoWindowLayout& operator=(const MoWindowLayout&) = default;
    virtual ~MoWindowLayout() = default;

    bool save(MoXmlOutputArchive& archive, unsigned int version) const;
    // Missing elements leave their fields as they are.
    bool load(MoXmlInputArchive& archive, unsigned int version);

    UnicodeString name;
    MoWindowSettings swsMainForm;
    MoWindowSettings swsSourceList;
    MoWindowSettings swsObjectList;
    MoWindowSettings swsSourceObject;
    MoWindowSettings swsFrameControl;
    MoWindowSettings swsLayout;
    MoWindowSettings swsLayoutInfo;
    MoWindowSettings swsAttribute;
    MoCurveEditorWindowSettings swsCurveEditor;
    MoEffectEditorWindowSettings swsEffectEditor;
    MoUserDataEditorWindowSettings swsUserDataEditor;
    MoCellSelectorWindowSettings swsCellSelector;
    MoProjectOptionWindowSettings swsProjectOption;
    MoMeshEditorWindowSettings swsMeshEditor;
    MoManualWeightWindowSettings swsManualWeight;   // not stored
    MoSignalEditorWindowSettings swsSignalEditor;
    MoPreviewWindowSettings swsPreview;
    // Whole UI units; 0 until a capture fills them.
    std::int32_t LeftPanelSplitter = 0;
    std::int32_t CenterTopPanelSplitter = 0;
    std::int32_t RightPanelSplitter = 0;
    std::int32_t CenterTopLayoutSplitter = 0;
    std::int32_t LeftLayoutSplitter = 0;
    std::int32_t RightLayoutSplitter = 0;
    std::int32_t FrameControlSplitter = 0;

private:
    template <typename Archive>
    bool serialize(Archive& archive, unsigned int version, bool saving);
};

// The older name of the record, used by the preferences' slot operations.
using MoWorkspaceLayout = MoWindowLayout;
