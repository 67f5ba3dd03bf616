/*
 * Builds a window from a named form resource, fits it to its picture and runs it modally on a
 * media player it does not own. Execute creates the window; FormCreate sizes it and fills in its
 * texts, FormShow attaches the player and queues the start of the video, and FormClose detaches
 * it. The destructor detaches it as well, for a window that is freed without being closed. Code
 * that runs later than FormShow has to allow for both cases: the player already taken away, or the
 * window already gone.
 */
#include "app/dialogs/TAboutForm.h"

#include "app/editing/MoControllerHosts.h"
#include "app/foundation/MoAppVersion.h"
#include "app/foundation/MoFile.h"
#include "app/foundation/MoLog.h"
#include "app/foundation/MoStringTable.h"
#include "app/imaging/MoBitmapResource.h"
#include "app/shell/MoDialogKeys.h"
#include "app/shell/MoSplash.h"
#include "app/shell/MoWindowUtil.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Media.h"
#include "platform/ui/Platform.h"
#include "platform/ui/Shapes.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/StyleBook.h"

#include <memory>

MO_DEFINE_CLASS(TAboutForm, MoDialog)

TAboutForm* AboutForm = nullptr;

namespace {

// Looks the address up in the string table by its id. The temporary UTF-8 string lives until
// openUrl returns, so the pointer must not be kept beyond the call.
void openTextAddress(const char16_t* id) { openUrl(formatStringTableText(id).ToUtf8().c_str()); }

}  // namespace

TAboutForm::TAboutForm(TComponent* owner) : MoDialog(owner, EndKeys::dialog) {
    BindField(u"StyleBook1", StyleBook1);
    BindField(u"Image1", Image1);
    BindField(u"HitLayout", HitLayout);
    BindField(u"SplashMediaPlayerControl", SplashMediaPlayerControl);
    BindField(u"Layout1", Layout1);
    BindField(u"CopyrightDesc", CopyrightDesc);
    BindField(u"VersionEdit", VersionEdit);
    BindField(u"Button1", Button1);
    BindHandler(u"FormCreate", &TAboutForm::FormCreate);
    BindHandler(u"FormShow", &TAboutForm::FormShow);
    BindHandler(u"FormClose", &TAboutForm::FormClose);
    BindHandler(u"FormKeyDown", &TAboutForm::FormKeyDown);
    BindHandler(u"HomePageClick", &TAboutForm::HomePageClick);
    BindHandler(u"CompanyPageClick", &TAboutForm::CompanyPageClick);
    LoadResource(u"AboutForm");
    // Set after the load, so code that runs while the resource loads does not find this window
    // through AboutForm.
    instance_.Point(AboutForm, this);
}

TAboutForm::~TAboutForm() {
    *alive_ = false;
    // Does nothing after a normal close, because FormClose has already left the control without a
    // player.
    detachPlayer();
}

void TAboutForm::Execute() {
    // Created without an owner, so the unique_ptr alone frees the window, also when the modal run
    // ends in an exception.
    std::unique_ptr<TAboutForm> form(new TAboutForm(nullptr));
    MoShowModal(form.get());
}

UnicodeString TAboutForm::VersionText() {
    UnicodeString text = u"Version : " + getAppVersionText(true);
    // A beta build shows, for example, "Version : 6.5.0.1133 beta".
    if (MoIsBetaBuild()) text += u" beta";
    return text;
}

void TAboutForm::FormCreate(TObject*) {
    SplashMediaPlayerControl->SetHitTest(false);
    // Measured before the picture is replaced below, so the window follows the bitmap of the form
    // resource and not the double-size one. A 600 by 400 bitmap gives a client area of 600 by 450.
    SetClientWidth(static_cast<int>(Image1->Bitmap()->Width()));
    SetClientHeight(static_cast<int>(Image1->Bitmap()->Height()) + 50);
    SetCaption(formatStringTableText(Caption()));
    VersionEdit->SetText(VersionText());
    if (MoGetScreenScale() > 1.0f) {
        std::unique_ptr<TBitmap> picture(MoLoadBitmapResource(u"SplashImage2x"));
        picture->SetBitmapScale(2);
        Image1->SetBitmap(picture.get());
    } else {
        std::unique_ptr<TBitmap> picture(MoLoadBitmapResource(u"SplashImage"));
        Image1->SetBitmap(picture.get());
    }
    CopyrightDesc->SetText(formatStringTableText(CopyrightDesc->Text()));
    MoCenterFormOnScreen(this);
}

// With media the video plays over the picture from its start, one turn of
// the main window's queue later; without, the still picture shows.
void TAboutForm::FormShow(TObject* sender) {
    MoDialog::FormShow(sender);
    TMediaPlayer* player = MoSplashManager::player();
    SplashMediaPlayerControl->SetMediaPlayer(player);
    if (!player || !player->HasMedia()) {
        SplashMediaPlayerControl->SetVisible(false);
        return;
    }
    player->SetCurrentTime(0);
    player->Stop();
    // The queued call can run after the window is freed. The weak pointer expires together with
    // alive_, and the call tests it before it touches any member through this.
    std::weak_ptr<bool> alive = alive_;
    MoPostTimerProc(
        [alive, this] {
            if (alive.expired()) return true;
            // Asked of the control again instead of captured: if the window has closed but still
            // exists, FormClose has cleared the player and nothing starts to play.
            TMediaPlayer* shown = SplashMediaPlayerControl->MediaPlayer();
            if (shown) {
                shown->SetCurrentTime(0);
                shown->Play();
            }
            return true;
        },
        false, 0);
    SplashMediaPlayerControl->SetHitTest(true);
    SplashMediaPlayerControl->OnClick = TNotifyEvent(this, &TAboutForm::HomePageClick);
    SplashMediaPlayerControl->SetVisible(true);
    SplashMediaPlayerControl->SetCursor(crHandPoint);
}

// Every way out hands the player back: OK, the close box, Escape, Return.
void TAboutForm::FormClose(TObject* sender, TCloseAction& action) {
    detachPlayer();
    MoDialog::FormClose(sender, action);
}

// Return closes the box as Escape does.
void TAboutForm::FormKeyDown(TObject*, Word& key, char16_t& keyChar, TShiftState) {
    MoCancelOrAcceptByKey(this, key, keyChar, [this] { Close(); });
}

void TAboutForm::HomePageClick(TObject*) { openTextAddress(u"UrlHomePage"); }

void TAboutForm::CompanyPageClick(TObject*) { openTextAddress(u"UrlCompanyPage"); }

// Can be called repeatedly: once the control has no player it returns early. The player is stopped
// before it is released, since nothing here can reach it through the control afterwards.
void TAboutForm::detachPlayer() {
    TMediaPlayer* player = SplashMediaPlayerControl ? SplashMediaPlayerControl->MediaPlayer() : nullptr;
    if (!player) return;
    player->Stop();
    SplashMediaPlayerControl->SetMediaPlayer(nullptr);
}
