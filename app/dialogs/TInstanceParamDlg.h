#pragma once
// The editor of one instance key (IPRM): the stretch of the referenced
// animation that plays (a start and an end, each a label and an offset),
// the speed, the play count and the loop switches. It edits the caller's
// value in place and writes nothing itself: its caller applies the key.
// Made for one edit.

#include "app/editing/MoKeyEditRequest.h"
#include "app/shell/MoDialog.h"

class MoAnime;
class MoInstanceAttr;
class MoNumberBox;
class MoSpinBox;
class TCheckBox;
class TGroupBox;
class TLabel;
class TPopupBox;
class TSpinBox;
class TText;

class TInstanceParamDlg : public MoDialog {
    MO_DECLARE_CLASS(TInstanceParamDlg)
public:
    // The request is kept, not used.
    TInstanceParamDlg(TComponent* owner, const MoKeyEditRequest& request);
    ~TInstanceParamDlg() override;

    // Fills the controls from the value (a label the animation lacks falls
    // back to "_start" or "_end", in the value too) and places the window
    // with its bottom-right corner at the mouse; nothing without an
    // animation. The caller shows it.
    void Open(MoInstanceAttr* value, MoAnime* anime);
    // Made, opened, modal and destroyed: the attribute panel's way in.
    static void Edit(MoInstanceAttr& value, MoAnime* anime, const MoKeyEditRequest& request);

    // Form resource fields.
    TText* Text2 = nullptr;
    TPopupBox* pop_startlabel = nullptr;
    TSpinBox* edit_startoffset = nullptr;
    MoNumberBox* NumberBox1 = nullptr;
    TText* Text3 = nullptr;
    TPopupBox* pop_endlabel = nullptr;
    TSpinBox* edit_endoffset = nullptr;
    MoNumberBox* NumberBox2 = nullptr;
    TText* Text6 = nullptr;
    MoSpinBox* edit_speed = nullptr;
    TGroupBox* GroupBox1 = nullptr;
    TText* Text4 = nullptr;
    TSpinBox* edit_numPlay = nullptr;
    TCheckBox* chk_infinitLoop = nullptr;
    TCheckBox* chk_reverse = nullptr;
    TCheckBox* chk_pingpong = nullptr;
    TCheckBox* chk_independent = nullptr;
    TLabel* Label1 = nullptr;

    void FormCreate(TObject* sender);
    void FormClose(TObject* sender, TCloseAction& action);
    void FormKeyDown(TObject* sender, Word& key, char16_t& keyChar, TShiftState shift);
    void pop_startlabelChange(TObject* sender);
    void pop_endlabelChange(TObject* sender);
    void edit_startoffset_Change(TObject* sender);
    void edit_endoffset_Change(TObject* sender);
    void edit_numPlay_Change(TObject* sender);
    void edit_speed_Change(TObject* sender);
    void chk_infinitLoopChange(TObject* sender);
    void chk_reverseChange(TObject* sender);
    void chk_pingpongChange(TObject* sender);
    void chk_independentChange(TObject* sender);
    void edit_startoffsetEnter(TObject* sender);
    void edit_endoffsetEnter(TObject* sender);
    void edit_startoffsetKeyDown(TObject* sender, Word& key, char16_t& keyChar, TShiftState shift);
    void edit_endoffsetKeyDown(TObject* sender, Word& key, char16_t& keyChar, TShiftState shift);

private:
    void setOffsetRanges();
    void updateFrames();
    void offsetKeyDown(TSpinBox* field, TSpinBox* other, Word& key);

    MoKeyEditRequest request_;
    MoAnime* anime_ = nullptr;
    int frameCount_ = 0;
    MoInstanceAttr* value_ = nullptr;
    // Open has filled every control: the handlers act from then on.
    bool ready_ = false;
};
