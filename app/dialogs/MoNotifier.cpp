#include "app/dialogs/MoNotifier.h"

#include "app/dialogs/TNoticeListDialog.h"
#include "app/shell/MoWindowUtil.h"
#include "app/widgets/MoNoticeRowItem.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/Timer.h"

MoNotifier::MoNotifier(TComponent* owner, int x, int y) : TLayout(owner) {
    Position()->SetX(static_cast<float>(x));
    Position()->SetY(static_cast<float>(y));

    rectangle_ = new TRectangle(nullptr);
    rectangle_->SetBounds(0, 0, 480, 24);
    rectangle_->SetClipChildren(true);
    MoNotice::RowItem::SetSideMargins(rectangle_);
    rectangle_->SetParent(this);

    row_ = new MoNotice::RowItem(nullptr, 0, 0);
    row_->SetParent(rectangle_);

    button_ = new TSpeedButton(nullptr);
    button_->SetName(u"NoticeListButton");
    button_->SetBounds(rectangle_->Width(), 0, 24, 24);
    button_->SetClipChildren(true);
    MoNotice::RowItem::SetSideMargins(button_);
    button_->OnClick = TNotifyEvent(this, &MoNotifier::OnButtonClick);
    button_->SetParent(this);

    buttonImage_ = new TImage(nullptr);
    buttonImage_->SetAlign(TAlignLayout::Center);
    buttonImage_->SetHitTest(false);
    buttonImage_->SetParent(button_);

    badge_ = new TCircle(nullptr);
    badge_->SetBounds(button_->Width() - 8, 0, 8, 8);
    MoNotice::RowItem::SetSideMargins(badge_);
    badge_->SetHitTest(false);
    badge_->SetParent(button_);

    timer_ = new TTimer(nullptr);
    timer_->SetInterval(20);
    timer_->OnTimer = TNotifyEvent(this, &MoNotifier::OnTimerTimer);
    timer_->SetEnabled(true);

    dialog_ = new TNoticeListDialog(nullptr);
    dialog_->SetOnShowCallback(TNotifyEvent(this, &MoNotifier::OnNoticeListDialogShow));
    dialog_->SetOnCloseCallback(TNotifyEvent(this, &MoNotifier::OnNoticeListDialogClose));
    dialog_->SetOnClearCallback(TNotifyEvent(this, &MoNotifier::OnNoticeListDialogClear));

    SetSize(rectangle_->Width() + button_->Width(), 24);

    row_->SetLabelColor(TAlphaColorRec::Make(255, 255, 255, 255));
    row_->SetLinkLabelColor(TAlphaColorRec::Make(135, 206, 250, 255));
    row_->SetOnLinkLabelClick(nullptr);
    row_->SetNotice(UnicodeString(), UnicodeString(), MoNotice::Information, UnicodeString());
    UpdateCircle();
}

MoNotifier::~MoNotifier() {
    // The listener goes first: once it is unregistered no logging thread
    // can reach the queue or the controls below.
    listener_.reset();
    delete dialog_;
    delete timer_;
    delete badge_;
    delete buttonImage_;
    delete button_;
    delete row_;
    delete rectangle_;
    std::lock_guard lock(queueMutex_);
    queue_.clear();
}

void MoNotifier::PushNotice(const UnicodeString& message, MoNotice::Level level, const UnicodeString& link) {
    {
        std::lock_guard lock(queueMutex_);
        queue_.push_back({message, level, link});
    }
    timer_->Wake();
}

std::vector<MoNotifier::PushNoticeParam> MoNotifier::TakeQueued() {
    std::lock_guard lock(queueMutex_);
    std::vector<PushNoticeParam> taken;
    taken.swap(queue_);
    return taken;
}

void MoNotifier::SetLogCaptureEnable(bool on) {
    if (on && !listener_)
        listener_ = std::make_unique<LogListener>(this);
    else if (!on)
        listener_.reset();
}

void MoNotifier::SetRectangleStrokeColor(TAlphaColor color) { rectangle_->Stroke()->SetColor(color); }
void MoNotifier::SetRectangleFillColor(TAlphaColor color) { rectangle_->Fill()->SetColor(color); }
void MoNotifier::SetLabelColor(TAlphaColor color) { row_->SetLabelColor(color); }
void MoNotifier::SetDialogLabelColor(TAlphaColor color) { dialog_->SetLabelColor(color); }

void MoNotifier::SetLinkLabelColor(TAlphaColor color) {
    row_->SetLinkLabelColor(color);
    dialog_->SetLinkLabelColor(color);
}

void MoNotifier::SetOnLinkLabelClick(const TNotifyEvent& handler) {
    row_->SetOnLinkLabelClick(handler);
    dialog_->SetOnLinkLabelClick(handler);
}

void MoNotifier::SetButtonStyle(const UnicodeString& styleName) { button_->SetStyleLookup(styleName); }

void MoNotifier::SetButtonImage(const TBitmap* bitmap) {
    buttonImage_->SetBitmap(bitmap);
    if (bitmap)
        buttonImage_->SetSize(static_cast<float>(bitmap->Width()), static_cast<float>(bitmap->Height()));
}

void MoNotifier::SetButtonHint(TCommonCustomForm*, const UnicodeString& text) {
    button_->SetHint(text);
    button_->SetShowHint(true);
}

void MoNotifier::OnTimerTimer(TObject*) {
    busy_ = true;
    // Taken under the lock, listed outside it: listing may log, and a
    // logging thread holds the log's lock while it waits for this one.
    const std::vector<PushNoticeParam> taken = TakeQueued();
    for (const PushNoticeParam& notice : taken)
        dialog_->AddNotice(notice.message, notice.level, notice.link);
    if (dialog_->HasNotice()) {
        row_->SetNotice(dialog_->GetLastNotice());
        UpdateCircle();
    }
    // An idle window does not tick fifty times a second for nothing: the
    // timer rests until the next notice wakes it.
    if (taken.empty())
        timer_->Rest();
    busy_ = false;
}

void MoNotifier::UpdateCircle() { MoNotice::RowItem::SetLevelDesign(badge_, dialog_->GetHighestLevel()); }

void MoNotifier::OnButtonClick(TObject*) {
    // Closing (not only hiding) lets the dialog's close callback release
    // the button.
    if (dialog_->Visible())
        dialog_->Close();
    else
        MoShowWithKeyboard(dialog_);
}

void MoNotifier::OnNoticeListDialogShow(TObject*) { button_->SetIsPressed(true); }
void MoNotifier::OnNoticeListDialogClose(TObject*) { button_->SetIsPressed(false); }

void MoNotifier::OnNoticeListDialogClear(TObject*) {
    row_->SetText(UnicodeString());
    row_->SetTime(UnicodeString());
    row_->SetLevel(MoNotice::Information);
    row_->SetLink(UnicodeString());
    UpdateCircle();
}

MoNotifier::LogListener::~LogListener() {
    // Unregister before the notifier field goes: the log holds its lock
    // while it calls listeners, so no call is under way after this.
    stopListening();
    notifier_ = nullptr;
}

void MoNotifier::LogListener::OnCatchLog(MoLogLevel level, const UnicodeString& message) {
    MoNotifier* notifier = notifier_.load();
    if (!notifier || level == MoLogLevel::debug)
        return;
    const MoNotice::Level mapped = level == MoLogLevel::info      ? MoNotice::Information
                                   : level == MoLogLevel::warning ? MoNotice::Warning
                                                                  : MoNotice::Error;
    // The queue is locked: a line written while the timer drains it waits
    // for the lock instead of being dropped.
    notifier->PushNotice(message, mapped, UnicodeString());
}
