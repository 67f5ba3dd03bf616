#pragma once
// The about box: the product picture, the program's version (selectable, to
// copy) and two links. A new window for each use, shown modally. It borrows
// the main window's splash-video player while it is shown and hands it back
// however it closes.

#include "app/foundation/MoInstancePointer.h"
#include "app/shell/MoDialog.h"

class TButton;
class TEdit;
class TImage;
class TLayout;
class TMediaPlayerControl;
class TStyleBook;
class TText;

class TAboutForm : public MoDialog {
    MO_DECLARE_CLASS(TAboutForm)
public:
    explicit TAboutForm(TComponent* owner);
    ~TAboutForm() override;

    // Creates the window, shows it modally and frees it.
    static void Execute();

    // The text of the version box: "Version : 6.5.0.1133".
    static UnicodeString VersionText();

    // Form resource fields.
    TStyleBook* StyleBook1 = nullptr;
    TImage* Image1 = nullptr;
    TLayout* HitLayout = nullptr;
    TMediaPlayerControl* SplashMediaPlayerControl = nullptr;
    TLayout* Layout1 = nullptr;
    TText* CopyrightDesc = nullptr;
    TEdit* VersionEdit = nullptr;
    TButton* Button1 = nullptr;

    void FormCreate(TObject* sender);
    void FormShow(TObject* sender);
    void FormClose(TObject* sender, TCloseAction& action);
    void FormKeyDown(TObject* sender, Word& key, char16_t& keyChar, TShiftState shift);
    void HomePageClick(TObject* sender);
    void CompanyPageClick(TObject* sender);

private:
    // Takes the player off the video control and stops it.
    void detachPlayer();
    // Whether this window still lives, for the deferred play.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    // Last: the window leaves its global before the rest of it goes.
    MoInstancePointer<TAboutForm> instance_;
};

// The about box from its construction to its destruction, else null.
extern TAboutForm* AboutForm;
