#pragma once
// The multi-animation preview: every animation of the project with a check
// box; a checked one is drawn with the player's current animation, with its
// own position offset, opacity, start frame and play switch. It changes the
// preview player's state only, never a document. Made, shown modally and
// destroyed by the command MultiAnimation.

#include "app/foundation/MoInstancePointer.h"
#include "app/shell/MoDialog.h"

#include <vector>

class MoAnime;
class MoNumberBox;
class TButton;
class TCheckBox;
class TGroupBox;
class TLabel;
class TListBox;
class TNumberBox;

class TMultiAnimationCtrl : public MoDialog {
    MO_DECLARE_CLASS(TMultiAnimationCtrl)
public:
    explicit TMultiAnimationCtrl(TComponent* owner);
    ~TMultiAnimationCtrl() override;

    // Made, modal, destroyed.
    static void Execute();

    const std::vector<MoAnime*>& animes() const { return animes_; }
    // The group's entries follow the items' checks; the canvas redraws.
    void Apply();

    // Form resource fields.
    TListBox* ListBox1 = nullptr;
    TLabel* Label1 = nullptr;
    TLabel* label_selectanime = nullptr;
    TGroupBox* GroupBox1 = nullptr;
    TLabel* Label_x = nullptr;
    MoNumberBox* NumberBox1 = nullptr;
    TLabel* Label_y = nullptr;
    MoNumberBox* NumberBox2 = nullptr;
    TLabel* Label_alpha = nullptr;
    MoNumberBox* NumberBox_alpha = nullptr;
    TLabel* Label_StartFrame = nullptr;
    MoNumberBox* NumberBox_startframe = nullptr;
    TCheckBox* ChkIsPlay = nullptr;
    TButton* ButtonAllSelect = nullptr;
    TButton* ButtonAllClear = nullptr;
    TButton* Button_OK = nullptr;
    TButton* Button_Cansel = nullptr;
    TButton* BtnApply = nullptr;
    TButton* BtnPosSet = nullptr;

    void FormCreate(TObject* sender);
    void FormHide(TObject* sender);
    void FormClose(TObject* sender, TCloseAction& action);
    void FormKeyDown(TObject* sender, Word& key, char16_t& keyChar, TShiftState shift);
    void ListBox1Click(TObject* sender);
    void ListBox1KeyEvent(TObject* sender, Word& key, char16_t& keyChar, TShiftState shift);
    void Edit1Change(TObject* sender);
    void ButtonAllSelectClick(TObject* sender);
    void ButtonAllClearClick(TObject* sender);
    void Button_OKClick(TObject* sender);
    void CanselFunc(TObject* sender);
    void BtnApplyClick(TObject* sender);

private:
    void buildAnimationList();
    void restoreChecks();
    void setSettingsEnabled(bool enabled);

    std::vector<MoAnime*> animes_;
    std::vector<UnicodeString> texts_;
    std::vector<bool> savedChecks_;
    bool updating_ = false;
    bool constructing_ = true;
    bool confirmed_ = false;
    // Last: the window leaves its global before the rest of it goes.
    MoInstancePointer<TMultiAnimationCtrl> instance_;
};

// The window while it exists, else null.
extern TMultiAnimationCtrl* MultiAnimationCtrl;
