#include "app/export/SpriteSheetFrameHook.h"

void SpriteSheetFrameHook::BeginOutput() {
    areaAdded = 0;
    framesAdded = 0;
}

void SpriteSheetFrameHook::OutputFrame() {
    if (abortFlag != 0)
        return;
    // An incomplete framebuffer drew nothing: its pixels are not a frame.
    TBitmap* frame = exporter.isComplete() ? exporter.toBitmap() : nullptr;
    if (!sheetBuilder || !frame || !sheetBuilder->addImage(*frame)) {
        abortFlag = 1;
        return;
    }
    const MoPackedTextureEntry& entry = sheetBuilder->entries.back();
    // The margin is still 0 here: the builder sets it when it packs.
    const std::int32_t m = entry.margin;
    areaAdded += (entry.trimRight + m - (entry.trimLeft - m)) * (entry.trimBottom + m - (entry.trimTop - m));
    ++framesAdded;
    outcome->framesWritten = framesAdded;
    if (areaAdded > 2 * sheetBuilder->sheetWidth * sheetBuilder->sheetHeight)
        abortFlag = 1;
}
