#pragma once
// The notifier bar of the main window: the newest notice in a row, and a
// button that opens the notice list, with a badge coloured by the highest
// level listed. Log lines of level information, warning and error written
// on any thread become notices; a 20 ms timer on the user-interface thread
// moves them into the list. The queue between them is locked and drops
// nothing. The timer rests while nothing comes: a notice wakes it.

#include "app/foundation/MoLogCapture.h"
#include "app/widgets/MoNotice.h"
#include "platform/ui/Shapes.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

class TCommonCustomForm;
class TNoticeListDialog;
class TSpeedButton;
class TTimer;

class MoNotifier : public TLayout {
public:
    struct PushNoticeParam {
        UnicodeString message;
        MoNotice::Level level = MoNotice::Information;
        UnicodeString link;
    };

    // Feeds the notifier with the log's lines.
    class LogListener : public MoLogListener {
    public:
        explicit LogListener(MoNotifier* notifier) : notifier_(notifier) {}
        ~LogListener() override;
        void OnCatchLog(MoLogLevel level, const UnicodeString& message) override;

    private:
        std::atomic<MoNotifier*> notifier_;
    };

    MoNotifier(TComponent* owner, int x, int y);
    ~MoNotifier() override;

    // Any thread.
    void PushNotice(const UnicodeString& message, MoNotice::Level level, const UnicodeString& link);
    // User-interface thread.
    void SetLogCaptureEnable(bool on);
    bool IsLogCaptureEnabled() const { return static_cast<bool>(listener_); }
    bool IsBusy() const { return busy_.load(); }
    // The queued notices in order, emptying the queue.
    std::vector<PushNoticeParam> TakeQueued();

    void SetRectangleStrokeColor(TAlphaColor color);
    void SetRectangleFillColor(TAlphaColor color);
    void SetLabelColor(TAlphaColor color);
    void SetDialogLabelColor(TAlphaColor color);
    void SetLinkLabelColor(TAlphaColor color);
    void SetOnLinkLabelClick(const TNotifyEvent& handler);
    void SetButtonStyle(const UnicodeString& styleName);
    void SetButtonImage(const TBitmap* bitmap);
    void SetButtonHint(TCommonCustomForm* form, const UnicodeString& text);

    void OnTimerTimer(TObject* sender);
    void OnButtonClick(TObject* sender);
    void OnNoticeListDialogShow(TObject* sender);
    void OnNoticeListDialogClose(TObject* sender);
    void OnNoticeListDialogClear(TObject* sender);
    void UpdateCircle();

    TRectangle* Rectangle() const { return rectangle_; }
    MoNotice::RowItem* Row() const { return row_; }
    TSpeedButton* Button() const { return button_; }
    TImage* ButtonImage() const { return buttonImage_; }
    TCircle* Badge() const { return badge_; }
    TTimer* Timer() const { return timer_; }
    TNoticeListDialog* Dialog() const { return dialog_; }

private:
    std::atomic<bool> busy_{false};
    std::mutex queueMutex_;
    std::vector<PushNoticeParam> queue_;
    std::unique_ptr<LogListener> listener_;
    TRectangle* rectangle_ = nullptr;
    MoNotice::RowItem* row_ = nullptr;
    TSpeedButton* button_ = nullptr;
    TImage* buttonImage_ = nullptr;
    TCircle* badge_ = nullptr;
    TTimer* timer_ = nullptr;
    TNoticeListDialog* dialog_ = nullptr;
};
