#pragma once
// The user-data editor: a modeless tool window on the user-data key
// ("USER") exactly at the current frame of the current part: four optional
// parts (an integer, a rectangle, a position and a string), each switched
// on by its check box. Typing only changes the edited value; leaving an
// input, a check box, the button and every change of the editing context
// commit it as one key edit on the parts and frames of the timeline
// selection. The button writes the last committed value again. One window
// per program, gV4UserDataEditor; the controller's user-data host while it
// lives; hidden, never closed.

#include "app/editing/MoControllerHosts.h"
#include "app/editing/hosts/MoToolWindowHost.h"
#include "app/editors/toolwindows/MoToolWindow.h"
#include "app/foundation/MoInstancePointer.h"
#include "app/model/MoUserData.h"
#include "app/settings/MoWindowSettings.h"

#include <array>

class TButton;
class TCheckBox;
class TControl;
class TEdit;
class TLabel;
class TLayout;
class TMemo;
class TText;

class TMoV4UserDataEditor : public MoToolWindow, public MoToolWindowHost {
    MO_DECLARE_CLASS(TMoV4UserDataEditor)
public:
    explicit TMoV4UserDataEditor(TComponent* owner);
    ~TMoV4UserDataEditor() override;

    // ---- MoToolWindowHost
    void onChangeProject(MoProject* project) override { OnChangeProject(project); }
    void onChangeAnimation(MoAnime* anime) override { OnChangeAnimation(anime); }
    void onChangePart(MoPart* part) override { OnChangePart(part); }
    void onChangeTime(int frame) override { OnChangeTime(frame); }
    void onUpdate() override { OnUpdate(); }

    // Texts and the wiring of the inputs.
    void rebuild();
    // The controls from the key at the current frame.
    void update() override;
    // Commits the edited value when it changed.
    void changeValue();
    void ResetWindowSettings();

    // ---- handlers
    void FormCreate(TObject* sender);
    void FormKeyDown(TObject* sender, Word& key, char16_t& keyChar, TShiftState shift);
    void SetLastValueButtonClick(TObject* sender);
    void CheckBoxChange(TObject* sender);
    void NumberBoxChange(TObject* sender);
    void NumberBoxExit(TObject* sender);
    void StringMemoChangeTracking(TObject* sender);
    void StringMemoExit(TObject* sender);

    // The value the window edits and the last one it committed.
    const MoUserData& value() const { return value_; }
    const MoUserData& lastValue() const { return lastValue_; }
    bool valueChanged() const { return valueChanged_; }

    // ---- form resource fields
    TLayout* EntireLayout = nullptr;
    TButton* SetLastValueButton = nullptr;
    TCheckBox* IntegerCheckBox = nullptr;
    TText* IntegerLabel = nullptr;
    TEdit* IntegerNumberBox = nullptr;
    TCheckBox* RectCheckBox = nullptr;
    TText* RectLeftLabel = nullptr;
    TText* RectTopLabel = nullptr;
    TText* RectRightLabel = nullptr;
    TText* RectBottomLabel = nullptr;
    TEdit* RectLeftNumberBox = nullptr;
    TEdit* RectTopNumberBox = nullptr;
    TEdit* RectRightNumberBox = nullptr;
    TEdit* RectBottomNumberBox = nullptr;
    TCheckBox* PosCheckBox = nullptr;
    TText* PosXLabel = nullptr;
    TText* PosYLabel = nullptr;
    TEdit* PosXNumberBox = nullptr;
    TEdit* PosYNumberBox = nullptr;
    TCheckBox* StringCheckBox = nullptr;
    TLayout* StringMemoLayout = nullptr;
    TMemo* StringMemo = nullptr;
    TText* StringLengthLabel = nullptr;
    TText* StringLabel = nullptr;

protected:
    void OnBeforeChange() override;

private:
    // One input bound to the check box of its part: a click switches the
    // part on and leaves the focus there; a typed character or an arrow key
    // into a dimmed input switches it on and moves to the part's first input.
    struct AttachInputAndCheckBox {
        TMoV4UserDataEditor* window = nullptr;
        TControl* input = nullptr;
        TCheckBox* checkBox = nullptr;
        void onClick(TObject* sender);
        void onKeyDown(TObject* sender, Word& key, char16_t& keyChar, TShiftState shift);
    };
    // The part of the value behind a check box: its flag, its inputs and
    // the first of them.
    struct Part {
        TCheckBox* checkBox;
        bool MoUserData::*flag;
        std::vector<TControl*> inputs;
    };
    std::vector<Part> parts() const;
    // The integer field of the value that a number box edits.
    int* fieldOf(TObject* box);
    std::array<TEdit*, 7> numberBoxes() const;

    MoUserData value_;
    MoUserData lastValue_;
    bool updating_ = false;
    bool memoGuard_ = false;
    bool valueChanged_ = false;
    std::array<AttachInputAndCheckBox, 8> attached_{};
    // Last: the window leaves its global and its slot before the rest of it goes.
    MoInstancePointer<TMoV4UserDataEditor> instance_;
    MoHostRegistration<&MoControllerHosts::userDataEditor> hostRegistration_;
};

// The window from its construction to its destruction, else null.
extern TMoV4UserDataEditor* gV4UserDataEditor;
