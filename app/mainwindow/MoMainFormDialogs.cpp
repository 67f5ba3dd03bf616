#include "app/mainwindow/MoMainFormDialogs.h"

#include "app/dialogs/MoAnimationSelector.h"
#include "app/dialogs/MoDialogLaunchers.h"
#include "app/editing/MoAnimeRewriteUndo.h"
#include "app/editing/MoController.h"
#include "app/editors/colorpicker/TMoColorPicker.h"
#include "app/model/MoAnime.h"
#include "app/model/MoRgba.h"
#include "platform/ui/Forms.h"

namespace {

TForm* mainForm() { return dynamic_cast<TForm*>(Application->MainForm()); }

TAlphaColorRec toArgb(const MoRgba<unsigned char>& color) {
    return TAlphaColorRec(TAlphaColorRec::Make(color.r, color.g, color.b, color.a));
}

MoRgba<unsigned char> fromArgb(TAlphaColorRec color) {
    return MoRgba<unsigned char>(color.R(), color.G(), color.B(), color.A());
}

std::vector<MoAnime*> animationsAmong(const std::vector<MoProjectItem*>& items) {
    std::vector<MoAnime*> animations;
    for (MoProjectItem* item : items)
        if (item && item->classId == MoClassId::animation) animations.push_back(static_cast<MoAnime*>(item));
    return animations;
}

}  // namespace

MoMainFormDialogs::MoMainFormDialogs() : previous_(MoGetControllerHosts().dialogs) {
    MoGetControllerHosts().dialogs = this;
}

MoMainFormDialogs::~MoMainFormDialogs() {
    if (MoGetControllerHosts().dialogs == this) MoGetControllerHosts().dialogs = previous_;
}

bool MoMainFormDialogs::inputBox(const UnicodeString& caption, const UnicodeString& prompt,
                                 const UnicodeString& defaultText, UnicodeString& result, int maxLength) {
    return MoInputBox(mainForm(), caption, prompt, defaultText, result, nullptr,
                      static_cast<unsigned>(maxLength > 0 ? maxLength : 0));
}

bool MoMainFormDialogs::inputPopBox(const UnicodeString& caption, const UnicodeString& prompt,
                                    const UnicodeString& defaultText, int maxLength, const PopBoxClose& onClose) {
    UnicodeString result;
    const bool confirmed = MoInputPopBox(mainForm(), caption, prompt, defaultText, result, nullptr,
                                         static_cast<unsigned>(maxLength > 0 ? maxLength : 0), TNotifyEvent());
    if (onClose) onClose(confirmed, confirmed ? result : UnicodeString());
    return confirmed;
}

// The picker has no cancel: closing it keeps the colour it shows.
bool MoMainFormDialogs::pickColor(MoRgba<unsigned char>& color) {
    TMoColorPicker* picker = gColorPicker;
    if (!picker) return false;
    picker->Init(false, false);
    picker->OnColorChange = TNotifyEvent();
    picker->SetColor(toArgb(color));
    picker->Open(Application->MainForm(), nullptr);
    const unsigned char alpha = color.a;
    color = fromArgb(picker->color);
    color.a = alpha;
    return true;
}

void MoMainFormDialogs::openColorPicker(const MoRgba<unsigned char>& color, bool alpha,
                                        std::function<void(const MoRgba<unsigned char>&)> onChange) {
    TMoColorPicker* picker = gColorPicker;
    if (!picker) return;
    picker->Init(false, alpha);
    picker->SetColor(toArgb(color));
    picker->OnColorChange = [picker, onChange](TObject*) {
        if (onChange) onChange(fromArgb(picker->color));
    };
    picker->Open(Application->MainForm(), nullptr);
    picker->OnColorChange = TNotifyEvent();
}

bool MoMainFormDialogs::resizeAnimation(MoProject* project, std::vector<MoProjectItem*>& objects, MoVector3& scale) {
    return MoOpenAnimationResizerDialog(project, objects, scale);
}

bool MoMainFormDialogs::optimizeKeys(MoProject* project, std::vector<MoProjectItem*>& objects,
                                     MoKeyOptimizerParams& params) {
    return MoOpenKeyOptimizerDialog(project, objects, params);
}

bool MoMainFormDialogs::changeCellmapReference(MoProject* project, std::vector<MoProjectItem*>* objects,
                                               MoCellmapReferenceChange& change, std::vector<MoAnime*>& chosen) {
    chosen.clear();
    if (!objects) {
        // The selected keys belong to the animation on the timeline.
        if (!MoOpenCellmapReferenceChangerDialogSelectedOnly(project, change)) return false;
        if (MoAnime* anime = gController.getAnimation_()) chosen.push_back(anime);
        return true;
    }
    if (!MoOpenCellmapReferenceChangerDialog(project, *objects, change)) return false;
    chosen = animationsAmong(*objects);
    return true;
}

bool MoMainFormDialogs::scaleAnimationLength(MoProject* project, std::vector<MoProjectItem*>& objects,
                                             MoAnimationLengthScalerParams& params) {
    return MoOpenAnimationLengthScalerDialog(project, objects, params);
}
