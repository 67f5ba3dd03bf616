#pragma once
// The signal, tag and sequence dialogs over the hero project under the GUI
// shell (HeroShellScene: "walk" of 20 frames, ending at its last), with
// signal settings of two commands (below) as gSignal. Scene keys go
// straight into the tracks, below undo.

#include "app/model/MoSignalAttr.h"
#include "platform/ui/Forms.h"
#include "tests/app/shell/HeroShellScene.h"

#include <optional>
#include <string>
#include <vector>

class MoPart;
class MoSignal;

// The signal settings of the scenes: command "move" (id "mv", value set
// "pos" of the integer "x", the floating "speed", the index "dir" of the
// list "dirs" (10 left, 20 up, 30 right) and "mark" of type none) and
// command "stop" (id "st", no value set).
void MoFillSceneSignals(MoSignal& signal);

// Signal values of the tests.
MoSignalParam MoSceneParam(const char16_t* id, MoSignalParamType type, int value);
MoSignalParam MoSceneFloat(const char16_t* id, float value);
MoSignalCommand MoSceneCommand(const char16_t* id, std::vector<MoSignalParam> params = {}, const char16_t* note = u"",
                               bool active = true);

class SigTagScene : public HeroShellScene {
protected:
    void SetUp() override;
    void TearDown() override;

    void key(MoPart* part, int frame, const MoSignalAttr& value);
    // The signal key's value exactly at the frame, none without a key.
    std::optional<MoSignalAttr> keyAt(MoPart* part, int frame) const;
    // Grabs the form to artifacts/forms/<name>.png.
    void grab(TCommonCustomForm* form, const std::string& name);
};

class TListBox;
// The texts of a list's rows, in order.
std::vector<UnicodeString> MoRowTexts(const TListBox* list);

// The shown form of the class, or null.
template <class T>
T* MoShownForm() {
    for (int i = 0; i < Screen->FormCount(); ++i)
        if (auto* form = dynamic_cast<T*>(Screen->Forms(i)); form && form->Visible()) return form;
    return nullptr;
}
