/*
 * Sets up the shared picker with Init, SetColor and Open, in that order, and converts between its
 * alpha colour and MoRgba.
 */
#include "app/colorpicker/MoPickColor.h"

#include "app/colorpicker/TMoColorPicker.h"

namespace {

MoRgba<unsigned char> pickerColor() {
    MoRgba<unsigned char> colour;
    colour.fromAlphaColor(gColorPicker->color);
    return colour;
}

} // namespace

bool MoPickColor(MoRgba<unsigned char>& color, bool alpha) {
    if (!gColorPicker) return false;
    gColorPicker->Init(false, alpha);
    gColorPicker->SetColor(color.toAlphaColorRec());
    gColorPicker->Open(Application ? Application->MainForm() : nullptr, nullptr);
    // Open has returned, so the window is closed and its colour is final.
    const MoRgba<unsigned char> picked = pickerColor();
    if (picked == color) return false;
    color = picked;
    return true;
}

void MoOpenColorPicker(const MoRgba<unsigned char>& color, bool alpha,
                       std::function<void(const MoRgba<unsigned char>&)> onChange) {
    if (!gColorPicker) return;
    gColorPicker->Init(false, alpha);
    // Must follow Init, which clears OnColorChange; SetColor then loads the start colour without
    // calling back.
    if (onChange)
        gColorPicker->OnColorChange = [onChange = std::move(onChange)](TObject*) { onChange(pickerColor()); };
    gColorPicker->SetColor(color.toAlphaColorRec());
    gColorPicker->Open(Application ? Application->MainForm() : nullptr, nullptr);
}
