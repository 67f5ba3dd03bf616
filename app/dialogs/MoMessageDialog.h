#pragma once
// The program's own message box: an icon, a caption, a read-only text, an
// optional check box and one row of buttons, shown modally; it returns the
// result number of the button that closed it. One instance for the run
// (gMessageDialog), made by the main window; while it lives it is the
// program's own message dialog of the foundation layer. A box asked for
// while it is open is shown by a window of its own, made for that box.
//
// Every box still goes through the message presenter: Open hands the box
// on as an own-dialog request, and the presenter the program installs
// (MoMessageDialogPresenter) shows it here through ShowRequest. Tests answer
// boxes with a recording presenter instead.

#include "app/foundation/MoInstancePointer.h"
#include "app/foundation/MoMessage.h"
#include "app/shell/MoDialog.h"

#include <map>
#include <memory>
#include <vector>

class TBitmap;
class TButton;
class TCheckBox;
class TImage;
class TLayout;
class TMemo;
class TStyleBook;

class TMoMessageDialog : public MoDialog, public MoOwnMessageDialog {
    MO_DECLARE_CLASS(TMoMessageDialog)
public:
    explicit TMoMessageDialog(TComponent* owner = nullptr);
    ~TMoMessageDialog() override;

    // Shows the box modally; returns the result number of the pressed
    // button, 2 when it was closed without one. An empty title takes the
    // caption of the type; the owner (a form) is what the box is centred
    // on, the main window when null.
    int Open(MoMsgDlgType type, const UnicodeString& title, const UnicodeString& text, MoMsgDlgBtn buttons,
             MoMsgDlgBtn defaultButton, const std::vector<UnicodeString>* customCaptions = nullptr,
             MoMsgDlgHandler* handler = nullptr, void* owner = nullptr) override;
    // A check box under the text for the next box only, bound to the flag
    // (not owned): it starts with the flag's value and writes every change.
    void setCheckBox(const UnicodeString& caption, bool* flag);
    // Called once after the main window is up: shows and closes the form
    // off screen so that its window exists before the first box.
    void workaroundWindowMoving();
    // Fits the form to the text and the buttons (the argument is unused).
    void resize(bool unused = false);
    // Centres the form on its anchor, kept on the anchor's screen.
    void initPos();

    // Shows the box of a request modally and returns the result; what the
    // presenter calls for the own-dialog route.
    int ShowRequest(const MoMessageRequest& request, MoMsgDlgHandler* handler);

    // The button of one bit in the showing, or null.
    TButton* ButtonOf(MoMsgDlgBtn bit) const;

    // Form resource fields.
    TStyleBook* StyleBook1 = nullptr;
    TLayout* LayoutText = nullptr;
    TImage* IconImage = nullptr;
    TMemo* Memo = nullptr;
    TCheckBox* CheckBox1 = nullptr;
    TLayout* LayoutButtons = nullptr;
    TButton* Button = nullptr;

    void ButtonClick(TObject* sender);
    void FormClose(TObject* sender, TCloseAction& action);
    void FormActivate(TObject* sender);
    void FormKeyDown(TObject* sender, Word& key, char16_t& keyChar, TShiftState shift);
    void MemoKeyDown(TObject* sender, Word& key, char16_t& keyChar, TShiftState shift);
    void MemoPaint(TObject* sender, TCanvas* canvas, const TRectF& rect);
    void CheckBox1Change(TObject* sender);
    void FormResize(TObject* sender) {}
    void FormShow(TObject* sender) {}

private:
    // The window of a box asked for while another is open: not the
    // program's message dialog.
    struct ForOneBox {};
    TMoMessageDialog(TComponent* owner, ForOneBox);
    void build();
    void bindCheckBox(const UnicodeString& caption, bool* flag);
    void press(std::uint32_t bit);
    void buildButtons(std::uint32_t buttons, const std::vector<UnicodeString>& customCaptions);

    std::map<MoMsgDlgType, std::unique_ptr<TBitmap>> icons_;
    std::map<std::uint32_t, TButton*> buttons_;   // of the showing, by bit
    std::vector<std::unique_ptr<TButton>> released_;  // destroyed by the next showing
    MoMsgDlgHandler* handler_ = nullptr;
    int result_ = MoQueryResult::Cancel;
    bool firstLayout_ = true;
    bool* checkBoxFlag_ = nullptr;
    TCommonCustomForm* anchor_ = nullptr;
    TCommonCustomForm* owner_ = nullptr;  // of the Open in progress
    bool showing_ = false;
    MoOwnMessageDialog* previous_ = nullptr;
    // Last: the window leaves its global before the rest of it goes.
    MoInstancePointer<TMoMessageDialog> instance_;
};

// The one instance, or null.
extern TMoMessageDialog* gMessageDialog;
