
#include "app/editing/MoControllerHosts.h"
#include "app/editing/hosts/MoDialogHost.h"
#include "app/editing/hosts/MoToolDialogHost.h"
#pragma once
// The dialogs that commands open, as the controller asks for them
// (MoDialogHost): the input boxes, the label name dialog, the colour
// picker, the render-to-file dialog, the animation-wide operations on the
// animation selector, the sequence editor, the tag organiser and
// selector and the cell-map settings; and of the tool dialogs
// (MoToolDialogHost) the conversion of deprecated features, the optimise
// dialog, the folder chooser, the particle editor, the sprite-sheet
// dialog, the settings dialog, the old-version export and the backup
// settings.
// The main window holds one; it registers where no other is registered,
// while it lives, and frees the interpolation chooser when it goes.


class MoEffectFile;

// Opens the effect file in the particle editor, modal over the main
// window; the first time it warns (message 514) and remembers that it did.
// False when the editor is already shown modally or does not exist.
bool MoOpenEffectFile(MoEffectFile* effect);

class MoMainFormDialogs final : public MoDialogHost, public MoToolDialogHost {
public:
    MoMainFormDialogs();
    ~MoMainFormDialogs() override;
    MoMainFormDialogs(const MoMainFormDialogs&) = delete;
    MoMainFormDialogs& operator=(const MoMainFormDialogs&) = delete;

    bool inputBox(const UnicodeString& caption, const UnicodeString& prompt, const UnicodeString& defaultText,
                  UnicodeString& result, int maxLength) override;
    bool inputPopBox(const UnicodeString& caption, const UnicodeString& prompt, const UnicodeString& defaultText,
                     int maxLength, const PopBoxClose& onClose) override;
    bool createLabel(UnicodeString& name, int mode, const UnicodeString& initial) override;
    bool pickColor(MoRgba<unsigned char>& color) override;
    void openColorPicker(const MoRgba<unsigned char>& color, bool alpha,
                         std::function<void(const MoRgba<unsigned char>&)> onChange) override;
    void openRenderingSettings() override;
    void editGuidelineSettings() override;
    bool selectAttributes(const std::vector<MoAttributeKind>& offered, std::vector<MoAttributeKind>& chosen,
                          bool offerAll, bool usePreset, int preset) override;
    bool resizeAnimation(MoProject* project, std::vector<MoProjectItem*>& objects, MoVector3& scale) override;
    bool optimizeKeys(MoProject* project, std::vector<MoProjectItem*>& objects, MoKeyOptimizerParams& params) override;
    bool changeCellmapReference(MoProject* project, std::vector<MoProjectItem*>* objects,
                                MoCellmapReferenceChange& change, std::vector<MoAnime*>& chosen) override;
    bool scaleAnimationLength(MoProject* project, std::vector<MoProjectItem*>& objects,
                              MoAnimationLengthScalerParams& params) override;
    bool editSequence(const MoSequence& sequence, MoSequence& edited) override;
    bool selectTags(MoTagSelectorParams& params) override;
    bool organizeTags(MoTagOrganizerParams& params) override;
    void cellMapSettings(MoCellMap* cellMap) override;

    // The settings dialog (TProjectOption) in the mode, on the page.
    void projectOptions(int mode, int page) override;
    bool deprecatedFeaturesConverter(MoDeprecatedFeaturesConverterSettings& settings) override;
    bool projectOptimizer(MoProjectOptimizer::Option& option) override;
    bool selectFolder(const UnicodeString& title, UnicodeString& folder) override;
    void openEffectFile(MoEffectFile* effect) override;
    void showAbout() override;
    void instanceList() override;
    void multiAnimation() override;
    void spriteSheet() override;
    bool oldVersionExporter(MoOldVersionExporterSettings& settings) override;
    void backupSettings(MoBackupSettings& settings) override;
    // The update and news window, its settings and the sending settings.
    void updateWindow() override;
    void updateSettings() override;
    void sendLogSettings() override;

private:
    // Each slot only when no other window holds it (a test's recording).
    MoHostRegistration<&MoControllerHosts::dialogs> dialogsRegistration_;
    MoHostRegistration<&MoControllerHosts::toolDialogs> toolDialogsRegistration_;
};
