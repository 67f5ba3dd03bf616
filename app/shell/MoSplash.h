#pragma once
// The splash window: a borderless picture with a short video, shown while
// the main window builds itself. MoSplashManager holds the one splash job;
// the main window starts it, waits while it plays and ends it. The video's
// player is the main window's: the splash and the about box borrow it.

#include "app/foundation/MoInstancePointer.h"
#include "platform/ui/Forms.h"

class TImage;
class TLayout;
class TMediaPlayer;
class TMediaPlayerControl;
class TText;
class TTimer;

class TSplashForm : public TForm {
    MO_DECLARE_CLASS(TSplashForm)
public:
    explicit TSplashForm(TComponent* owner);
    ~TSplashForm() override;

    TTimer* Timer1 = nullptr;
    TImage* Image1 = nullptr;
    TText* NoticeDesc = nullptr;
    TLayout* HitLayout = nullptr;
    TMediaPlayerControl* SplashMediaPlayerControl = nullptr;

    bool skipRequested = false;
    bool shown = false;
    int designWidth = 0;
    int designHeight = 0;

    void FormCreate(TObject* Sender);
    void FormDestroy(TObject* Sender);
    void FormShow(TObject* Sender);
    void FormHide(TObject* Sender);
    void FormMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, float X, float Y);
    void Image1MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, float X, float Y);
    void FormDeactivate(TObject* Sender);
    void Timer1Timer(TObject* Sender);
    void HitLayoutClick(TObject* Sender);

private:
    // Last: the window leaves its global before the rest of it goes.
    MoInstancePointer<TSplashForm> instance_;
};

// The splash window while it exists, else null.
extern TSplashForm* SplashForm;

class MoSplashManager {
public:
    // Creates the job with the player (borrowed: it stays the caller's) and
    // the window, centred and hidden, the player stopped. The player is the
    // one player() gives from now on, also once the job ended.
    static void start(TMediaPlayer* player);
    // The player last given to start, until withdrawPlayer; else null.
    static TMediaPlayer* player();
    // Ends the job and forgets the player; its owner calls it before it
    // frees the player.
    static void withdrawPlayer();
    // Shows the window and starts the video when the player has media.
    static void play();
    // Whether the video still plays: false without a job, a window or
    // media, and once a click skipped it.
    static bool isPlaying();
    // A click on the window skips the video from now on (hand cursor).
    static void setSkippable(bool skippable);
    // Stops the video, closes the window and ends the job; again: nothing.
    static void end();
};
