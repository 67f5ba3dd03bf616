#pragma once
// The dialogs that commands open, as the controller asks for them
// (MoDialogHost): the input boxes, the colour picker and the
// animation-wide operations on the animation selector. The main window
// holds one; it registers while it lives.

#include "app/editing/MoControllerHosts.h"

class MoMainFormDialogs final : public MoDialogHost {
public:
    MoMainFormDialogs();
    ~MoMainFormDialogs() override;
    MoMainFormDialogs(const MoMainFormDialogs&) = delete;
    MoMainFormDialogs& operator=(const MoMainFormDialogs&) = delete;

    bool inputBox(const UnicodeString& caption, const UnicodeString& prompt, const UnicodeString& defaultText,
                  UnicodeString& result, int maxLength) override;
    bool inputPopBox(const UnicodeString& caption, const UnicodeString& prompt, const UnicodeString& defaultText,
                     int maxLength, const PopBoxClose& onClose) override;
    bool pickColor(MoRgba<unsigned char>& color) override;
    void openColorPicker(const MoRgba<unsigned char>& color, bool alpha,
                         std::function<void(const MoRgba<unsigned char>&)> onChange) override;
    bool resizeAnimation(MoProject* project, std::vector<MoProjectItem*>& objects, MoVector3& scale) override;
    bool optimizeKeys(MoProject* project, std::vector<MoProjectItem*>& objects, MoKeyOptimizerParams& params) override;
    bool changeCellmapReference(MoProject* project, std::vector<MoProjectItem*>* objects,
                                MoCellmapReferenceChange& change, std::vector<MoAnime*>& chosen) override;
    bool scaleAnimationLength(MoProject* project, std::vector<MoProjectItem*>& objects,
                              MoAnimationLengthScalerParams& params) override;

private:
    MoDialogHost* previous_;
};
