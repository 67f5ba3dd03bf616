#pragma once
// The few preferences that libraries below the settings store read, through
// a source the store installs. Without a source each has its default.

#include "app/foundation/MoEnums.h"
#include "platform/rtl/UnicodeString.h"

class MoPreferenceSource {
public:
    virtual ~MoPreferenceSource() = default;
    // The UI language as stored (it may be out of range).
    virtual MoLanguage language() const = 0;
    // The number of steps an undo buffer keeps.
    virtual int undoBufferMax() const { return 100; }
    // The handles of new curve keys: their length in frames, and whether
    // the two move together.
    virtual int curveHandleFrames() const { return 1; }
    virtual bool curveHandlesSynced() const { return true; }
    // The layout's lock of parts other than bones and constraints.
    virtual bool normalPartsLock() const { return false; }
    // Cell maps an opened document names and the project lacks are loaded
    // without asking; the setter stores the preference and saves it.
    virtual bool cellMapAutoLoad() const { return false; }
    virtual void setCellMapAutoLoad(bool on) {}
};

// Installs the source (not owned; null removes it); returns the previous one.
MoPreferenceSource* MoSetPreferenceSource(MoPreferenceSource* source);
MoPreferenceSource* MoGetPreferenceSource();

// The UI language of the preferences; English without them or for a value
// out of range.
MoLanguage MoCurrentLanguage();
// The steps an undo buffer keeps: the preference, 100 without preferences.
int MoUndoBufferMax();
// The preferences of the source, or the defaults above without one.
int MoPreferredCurveHandleFrames();
bool MoPreferredCurveHandlesSynced();
bool MoPreferredNormalPartsLock();
bool MoPreferredCellMapAutoLoad();
// Stores and saves the preference; nothing without a source.
void MoSetPreferredCellMapAutoLoad(bool on);
// The code of a language as the documents name it: "ja", "en" or "zh";
// "invalid" for -1 and "not registered" for any other value.
UnicodeString MoLanguageCode(MoLanguage language);
