#pragma once
// The load progress dialog that long jobs run under. A job runs on the
// user-interface thread once the dialog is shown and calls Pump now and
// then; any thread may queue changes of the bar and the message line. What
// is on screen is a MoProgressDialogView: the dialogs library installs the
// real form, tests a recording one. Without a view the jobs still run.

#include "platform/rtl/UnicodeString.h"

#include <cstdint>
#include <functional>

class MoProgressDialogView {
public:
    virtual ~MoProgressDialogView() = default;
    // Shows the dialog with the caption, runs the job once it is up and
    // closes again; returns after the close. A job that throws closes the
    // dialog too, and its exception goes on to the caller. The default
    // shows, runs and hides.
    virtual void run(const UnicodeString& caption, bool modal, const std::function<void()>& job);
    virtual void show(const UnicodeString& caption, bool modal) {}
    virtual void hide() {}
    // One batch of queued changes, applied in this order by Pump.
    virtual void setProgressBarVisible(bool) {}
    virtual void setProgressRange(float, float) {}
    virtual void setMessage(const UnicodeString&) {}
    virtual void setMessagePrefix(const UnicodeString&) {}
    virtual void setProgressValue(float) {}
    // The batch is complete (the form repaints).
    virtual void applied() {}
    // Shows or hides the whole window at once.
    virtual void setVisible(bool) {}
    // Sets the window caption at once.
    virtual void setCaption(const UnicodeString&) {}
    // Lets the user interface handle its pending messages once.
    virtual void processMessages() {}
};

using TLoadProgressJob = void (*)(std::intptr_t argument);

class TLoadProgressDlg {
public:
    // Runs the job under the dialog. The caption is the given one, or the UI
    // text of "ProgressDialogCaptionLoading" / "ProgressDialogCaptionSaving".
    // Returns false without running the job when no GUI shell exists. What
    // the job throws reaches the caller after the dialog has closed.
    static bool Execute(TLoadProgressJob job, std::intptr_t argument, bool loading, const UnicodeString& caption,
                        bool modal);
    // True while a job runs under Execute. Any thread may ask.
    static bool IsActive();
    // Applies the queued changes, at most every 200 ms, and lets the user
    // interface process its messages; nothing at all while nothing is
    // queued. Never blocks. User-interface thread only.
    static void Pump();
    // The queueing operations may be called from any thread; a change
    // replaces a queued one of its kind, and nothing happens when no dialog
    // exists. The text shown in front of the message line:
    static void SetMessagePrefix(const UnicodeString& text);
    // The message line; only the last 30 characters are kept.
    static void SetMessage(const UnicodeString& text);
    // Queues showing or hiding the bar; returns whether it is shown now
    // (before the queued change).
    static bool ShowProgressBar(bool show);
    static void SetProgressRange(float minimum, float maximum);
    static void SetProgressValue(float value);
    // The latest prefix, queued or shown; empty when no dialog exists.
    static UnicodeString MessagePrefix();
    // Shows or hides the whole window at once; returns whether it was
    // shown. False without effect when no dialog exists. User-interface
    // thread only.
    static bool SetVisibility(bool visible);

    // Sets the window caption at once (not queued); nothing without a dialog.
    static void SetCaption(const UnicodeString& caption);
    // Installs the view (not owned); returns the previous one.
    static MoProgressDialogView* SetView(MoProgressDialogView* view);
    // The millisecond clock Pump measures with (MoGetTickCount unless a
    // test installs its own); returns the previous one.
    static std::uint32_t (*SetTickSource(std::uint32_t (*tick)()))();
};

// While one lives, the running dialog is out of reach: the progress calls
// of work run inside it (loading and saving) find no dialog and do nothing.
class MoProgressDlgDetachSection {
public:
    MoProgressDlgDetachSection();
    ~MoProgressDlgDetachSection();
    MoProgressDlgDetachSection(const MoProgressDlgDetachSection&) = delete;
    MoProgressDlgDetachSection& operator=(const MoProgressDlgDetachSection&) = delete;

private:
    void* detached_;
};

// Shows or hides the progress window while it lives, then restores it.
class MoProgressDlgShowSection {
public:
    explicit MoProgressDlgShowSection(bool visible);
    ~MoProgressDlgShowSection();
    MoProgressDlgShowSection(const MoProgressDlgShowSection&) = delete;
    MoProgressDlgShowSection& operator=(const MoProgressDlgShowSection&) = delete;

private:
    bool previous_;
};

// Shows or hides the progress bar while it lives, then restores it and lets
// the window show the change.
class MoProgressBarShowSection {
public:
    explicit MoProgressBarShowSection(bool visible);
    ~MoProgressBarShowSection();
    MoProgressBarShowSection(const MoProgressBarShowSection&) = delete;
    MoProgressBarShowSection& operator=(const MoProgressBarShowSection&) = delete;

private:
    bool previous_;
};
