#pragma once
// The load progress dialog that long jobs run under. A job runs on the
// user-interface thread once the dialog is shown and calls Pump now and
// then; any thread may queue a new message prefix. What is on screen is a
// MoProgressDialogView: the user-interface layer installs the real form,
// tests a recording one. Without a view the jobs still run.

#include "platform/rtl/UnicodeString.h"

#include <cstdint>

class MoProgressDialogView {
public:
    virtual ~MoProgressDialogView() = default;
    virtual void show(const UnicodeString& caption, bool modal) = 0;
    virtual void hide() = 0;
    virtual void setMessagePrefix(const UnicodeString& text) = 0;
    virtual void setMessage(const UnicodeString&) {}
    virtual void setVisible(bool) {}
    virtual void setProgressBarVisible(bool) {}
    virtual void setProgressRange(float, float) {}
    virtual void setProgressValue(float) {}
    // Lets the user interface handle its pending messages once.
    virtual void processMessages() = 0;
};

using TLoadProgressJob = void (*)(std::intptr_t argument);

class TLoadProgressDlg {
public:
    // Runs the job under the dialog. The caption is the given one, or the UI
    // text of "ProgressDialogCaptionLoading" / "ProgressDialogCaptionSaving".
    // Returns false without running the job when no GUI shell exists.
    static bool Execute(TLoadProgressJob job, std::intptr_t argument, bool loading, const UnicodeString& caption,
                        bool modal);
    // True while a job runs under Execute.
    static bool IsActive();
    // Applies the queued commands, at most every 200 ms, and lets the user
    // interface process its messages. Never blocks.
    static void Pump();
    // The queueing operations may be called from any thread; a change
    // replaces a queued one of its kind, and nothing happens when no dialog
    // exists. The text shown in front of the message line:
    static void SetMessagePrefix(const UnicodeString& text);
    // The message line; only the last 30 characters are kept.
    static void SetMessage(const UnicodeString& text);
    // Queues showing or hiding the window; returns whether it is shown now.
    static bool SetVisibility(bool visible);
    // Queues showing or hiding the bar; returns whether it is shown now.
    static bool ShowProgressBar(bool show);
    static void SetProgressRange(float minimum, float maximum);
    static void SetProgressValue(float value);
    // The latest prefix, queued or shown; empty when no dialog exists.
    static UnicodeString MessagePrefix();

    // Installs the view (not owned); returns the previous one.
    static MoProgressDialogView* SetView(MoProgressDialogView* view);
};
