#include "app/shell/MoSplash.h"

#include "app/foundation/MoAppVersion.h"
#include "app/foundation/MoLog.h"
#include "app/imaging/MoBitmapResource.h"
#include "app/shell/MoWindowUtil.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Media.h"
#include "platform/ui/Platform.h"
#include "platform/ui/Shapes.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/Timer.h"

#include <algorithm>
#include <memory>

MO_DEFINE_CLASS(TSplashForm, TForm)

TSplashForm* SplashForm = nullptr;

namespace {

// The splash job: no thread of its own, the video plays in the player.
class SplashThread {
public:
    enum class State { created, ready, playing };

    explicit SplashThread(TMediaPlayer* player) : player(player) {}

    State state = State::created;
    TMediaPlayer* player = nullptr;
    bool skippable = false;
};

constexpr int kSplashDrawnWaitMs = 300;

std::unique_ptr<SplashThread> gSplash;
// The main window's player, lent to the splash and the about box.
TMediaPlayer* gLentPlayer = nullptr;

void setSplashCursor(TCursor cursor) {
    if (!SplashForm) return;
    SplashForm->SetCursor(cursor);
    SplashForm->Image1->SetCursor(cursor);
    SplashForm->SplashMediaPlayerControl->SetCursor(cursor);
}

}  // namespace

TSplashForm::TSplashForm(TComponent* owner) : TForm(owner) {
    instance_.Point(SplashForm, this);
    BindField(u"Timer1", Timer1);
    BindField(u"Image1", Image1);
    BindField(u"NoticeDesc", NoticeDesc);
    BindField(u"HitLayout", HitLayout);
    BindField(u"SplashMediaPlayerControl", SplashMediaPlayerControl);
    BindHandler(u"FormCreate", &TSplashForm::FormCreate);
    BindHandler(u"FormDestroy", &TSplashForm::FormDestroy);
    BindHandler(u"FormShow", &TSplashForm::FormShow);
    BindHandler(u"FormHide", &TSplashForm::FormHide);
    BindHandler(u"FormMouseDown", &TSplashForm::FormMouseDown);
    BindHandler(u"Image1MouseDown", &TSplashForm::Image1MouseDown);
    BindHandler(u"FormDeactivate", &TSplashForm::FormDeactivate);
    BindHandler(u"Timer1Timer", &TSplashForm::Timer1Timer);
    BindHandler(u"HitLayoutClick", &TSplashForm::HitLayoutClick);
    LoadResource(u"SplashForm");
}

TSplashForm::~TSplashForm() = default;

void TSplashForm::FormCreate(TObject*) {
    SplashMediaPlayerControl->SetHitTest(true);
    SplashMediaPlayerControl->OnMouseDown = TMouseEvent(this, &TSplashForm::FormMouseDown);
    SplashMediaPlayerControl->OnClick = TNotifyEvent(this, &TSplashForm::HitLayoutClick);
    designWidth = Image1->Bitmap()->Width();
    designHeight = Image1->Bitmap()->Height();
    // The double-size picture is drawn at the design size on a scale-2
    // screen; elsewhere the form's own picture is the plain one, already
    // decoded with the form.
    if (MoGetScreenScale() > 1.0f) {
        std::unique_ptr<TBitmap> picture(MoLoadBitmapResource(u"SplashImage2x"));
        picture->SetBitmapScale(2);
        Image1->SetBitmap(picture.get());
    }
    NoticeDesc->SetText(u"Version " + getAppVersionText(true));
    SetWidth(std::max(designWidth, 100));
    SetHeight(std::max(designHeight, 100));
    MoSetFloatingWindowLevel(this);
}

void TSplashForm::FormDestroy(TObject*) {}

void TSplashForm::FormShow(TObject*) { shown = true; }

void TSplashForm::FormHide(TObject*) {}

void TSplashForm::FormMouseDown(TObject*, TMouseButton, TShiftState, float, float) {
    if (Cursor() == crHandPoint) skipRequested = true;
}

void TSplashForm::Image1MouseDown(TObject* sender, TMouseButton button, TShiftState shift, float x, float y) {
    FormMouseDown(sender, button, shift, x, y);
}

// Another window taking the focus skips a splash that may be skipped.
void TSplashForm::FormDeactivate(TObject*) {
    if (gSplash && gSplash->skippable) MoSplashManager::end();
}

void TSplashForm::Timer1Timer(TObject*) {}

void TSplashForm::HitLayoutClick(TObject*) {}

void MoSplashManager::start(TMediaPlayer* player) {
    end();
    gLentPlayer = player;
    gSplash = std::make_unique<SplashThread>(player);
    auto* form = new TSplashForm(nullptr);
    MoCenterFormOnScreen(form);
    if (gSplash->player) gSplash->player->Stop();
    gSplash->state = SplashThread::State::ready;
}

void MoSplashManager::play() {
    if (!gSplash || !SplashForm) return;
    SplashForm->Show();
    // Drawn before the caller goes on without running the events (the main
    // window builds itself after this); a window manager that never shows
    // it holds the start no longer than the bound.
    if (SplashForm->WaitUntilDrawn(kSplashDrawnWaitMs))
        writeLog(MoLogLevel::info, u"  splash drawn");
    else
        writeLog(MoLogLevel::warning, u"  splash not drawn within %d ms", {kSplashDrawnWaitMs});
    SplashForm->SplashMediaPlayerControl->SetMediaPlayer(gSplash->player);
    if (gSplash->player && gSplash->player->HasMedia()) {
        gSplash->player->SetCurrentTime(0);
        gSplash->player->Play();
    }
    gSplash->state = SplashThread::State::playing;
}

bool MoSplashManager::isPlaying() {
    if (!gSplash || !SplashForm || gSplash->state != SplashThread::State::playing || !gSplash->player ||
        !gSplash->player->HasMedia())
        return false;
    if (gSplash->skippable && SplashForm->skipRequested) {
        setSplashCursor(crAppStart);
        return false;
    }
    return gSplash->player->CurrentTime() < gSplash->player->Duration();
}

void MoSplashManager::setSkippable(bool skippable) {
    if (!gSplash || !SplashForm) return;
    gSplash->skippable = skippable;
    setSplashCursor(skippable ? crHandPoint : crDefault);
    SplashForm->Activate();
}

void MoSplashManager::end() {
    if (!gSplash) return;
    // Taken out first: closing the window may deactivate it, which ends again.
    std::unique_ptr<SplashThread> job = std::move(gSplash);
    if (job->player) job->player->Stop();
    if (SplashForm) {
        setSplashCursor(crAppStart);
        TSplashForm* form = SplashForm;
        form->SplashMediaPlayerControl->SetMediaPlayer(nullptr);
        form->Close();
        form->Release();
    }
}

TMediaPlayer* MoSplashManager::player() { return gLentPlayer; }

void MoSplashManager::withdrawPlayer() {
    end();
    gLentPlayer = nullptr;
}
