/*
 * Answers preference queries from one installed MoPreferenceSource, or with fixed defaults while
 * none is installed. The defaults here repeat those of the virtual methods in MoPreferenceSource,
 * so the two must be changed together.
 */
#include "app/foundation/MoPreferences.h"

#include <utility>

namespace {
MoPreferenceSource* gPreferenceSource = nullptr;
}  // namespace

// The source must outlive its installation: remove it or put the returned one back before
// destroying it.
MoPreferenceSource* MoSetPreferenceSource(MoPreferenceSource* source) {
    return std::exchange(gPreferenceSource, source);
}

MoPreferenceSource* MoGetPreferenceSource() { return gPreferenceSource; }

MoLanguage MoCurrentLanguage() {
    if (!gPreferenceSource) return MoLanguage::en;
    const MoLanguage stored = gPreferenceSource->language();
    // Compared as a number because the stored value may lie outside the enum.
    const int language = static_cast<int>(stored);
    return language >= 0 && language < static_cast<int>(MoLanguage::num) ? stored : MoLanguage::en;
}

int MoUndoBufferMax() { return gPreferenceSource ? gPreferenceSource->undoBufferMax() : 100; }

int MoPreferredCurveHandleFrames() { return gPreferenceSource ? gPreferenceSource->curveHandleFrames() : 1; }

bool MoPreferredCurveHandlesSynced() { return gPreferenceSource ? gPreferenceSource->curveHandlesSynced() : true; }

bool MoPreferredNormalPartsLock() { return gPreferenceSource && gPreferenceSource->normalPartsLock(); }

bool MoPreferredCellMapAutoLoad() { return gPreferenceSource && gPreferenceSource->cellMapAutoLoad(); }

void MoSetPreferredCellMapAutoLoad(bool on) {
    if (gPreferenceSource) gPreferenceSource->setCellMapAutoLoad(on);
}

UnicodeString MoLanguageCode(MoLanguage language) {
    // Indexed by the enum's value, so the order and number of codes must match MoLanguage up to
    // num.
    static const char16_t* const codes[] = {u"ja", u"en", u"zh"};
    const int index = static_cast<int>(language);
    if (index == -1) return u"invalid";
    if (index < 0 || index >= static_cast<int>(MoLanguage::num)) return u"not registered";
    return codes[index];
}
