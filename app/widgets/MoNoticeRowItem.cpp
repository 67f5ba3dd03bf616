/*
 * Builds one row from a circle and two text labels, and routes each notice field to the part that
 * shows it. The setters write straight into those child controls, and the link lives in the
 * message label itself, so its hit-test state doubles as the "has a link" flag that the hover
 * handlers rely on. SetLink is also where the stored label colours reach the screen.
 */
#include "app/widgets/MoNoticeRowItem.h"

void MoNotice::RowItem::SetSideMargins(TControl* control) {
    control->Margins()->SetLeft(4);
    control->Margins()->SetTop(4);
    control->Margins()->SetBottom(4);
}

MoNotice::RowItem::LevelDesign MoNotice::RowItem::DesignOf(std::int32_t level) {
    switch (level) {
    case Warning: return {TAlphaColorRec::Make(0, 0, 0, 255), TAlphaColorRec::Make(255, 255, 0, 255)};
    case Error: return {TAlphaColorRec::Make(0, 0, 0, 255), TAlphaColorRec::Make(255, 127, 80, 255)};
    // Zero alpha hides the circle without removing it from the layout, so the time and message
    // keep the same offset at every level.
    default: return {TAlphaColorRec::Make(0, 0, 0, 0), TAlphaColorRec::Make(0, 0, 0, 0)};
    }
}

void MoNotice::RowItem::SetLevelDesign(TShape* mark, std::int32_t level) {
    if (!mark)
        return;
    const LevelDesign design = DesignOf(level);
    mark->Stroke()->SetColor(design.stroke);
    mark->Fill()->SetColor(design.fill);
}

MoNotice::RowItem::RowItem(TComponent* owner, int x, int y) : TLayout(owner) {
    SetAlign(TAlignLayout::Client);
    Position()->SetX(static_cast<float>(x));
    Position()->SetY(static_cast<float>(y));

    // The parts are created without an owner, so the destructor deletes them; SetParent only
    // places them in the row.
    levelMark_ = new TCircle(nullptr);
    levelMark_->SetSize(16, 16);
    levelMark_->SetAlign(TAlignLayout::MostLeft);
    SetSideMargins(levelMark_);
    levelMark_->SetHitTest(false);
    levelMark_->SetParent(this);

    timeLabel_ = new TText(nullptr);
    timeLabel_->SetSize(128, 16);
    timeLabel_->SetAlign(TAlignLayout::Left);
    timeLabel_->SetHorzTextAlign(TTextAlign::Center);
    timeLabel_->TextSettings()->SetTrimming(TTextTrimming::Character);
    timeLabel_->SetWordWrap(false);
    timeLabel_->SetHitTest(false);
    SetSideMargins(timeLabel_);
    timeLabel_->SetParent(this);

    messageLabel_ = new TText(nullptr);
    messageLabel_->SetAlign(TAlignLayout::Client);
    messageLabel_->SetHorzTextAlign(TTextAlign::Leading);
    messageLabel_->TextSettings()->SetTrimming(TTextTrimming::Character);
    messageLabel_->SetWordWrap(false);
    SetSideMargins(messageLabel_);
    messageLabel_->OnMouseEnter = TNotifyEvent(this, &RowItem::OnLabelMouseEnter);
    messageLabel_->OnMouseLeave = TNotifyEvent(this, &RowItem::OnLabelMouseLeave);
    messageLabel_->OnClick = TNotifyEvent(this, &RowItem::OnLabelClick);
    messageLabel_->SetParent(this);

    SetLevel(Information);
    // Gives both labels their first colours, which nothing else in the constructor sets.
    SetLink(UnicodeString());
}

MoNotice::RowItem::~RowItem() {
    delete timeLabel_;
    delete messageLabel_;
    delete levelMark_;
}

void MoNotice::RowItem::SetLevel(MoNotice::Level level) { SetLevelDesign(levelMark_, level); }

void MoNotice::RowItem::SetTime(const UnicodeString& time) { timeLabel_->SetText(time); }

void MoNotice::RowItem::SetText(const UnicodeString& text) { messageLabel_->SetText(text); }

// A colour stored by SetLabelColor or SetLinkLabelColor shows only after the next call here, so
// set colours before the link or notice.
void MoNotice::RowItem::SetLink(const UnicodeString& link) {
    messageLabel_->SetTagString(link);
    const bool linked = !link.IsEmpty();
    messageLabel_->SetHitTest(linked);
    messageLabel_->SetCursor(linked ? crHandPoint : crDefault);
    messageLabel_->SetColor(linked ? linkLabelColor_ : labelColor_);
    timeLabel_->SetColor(labelColor_);
    // A link cleared while the pointer is over the label would otherwise leave its underline
    // behind.
    if (!linked)
        messageLabel_->Font()->SetStyle(0);
}

// Every field is overwritten, so a reused row keeps no link from its previous notice.
void MoNotice::RowItem::SetNotice(const UnicodeString& message, const UnicodeString& time, MoNotice::Level level,
                                  const UnicodeString& link) {
    SetLevel(level);
    SetTime(time);
    SetText(message);
    SetLink(link);
}

// A null notice leaves the row's current contents in place.
void MoNotice::RowItem::SetNotice(const MoNotice* notice) {
    if (notice)
        SetNotice(notice->text, notice->time, notice->level, notice->link);
}

void MoNotice::RowItem::OnLabelMouseEnter(TObject*) {
    if (messageLabel_->HitTest())
        messageLabel_->Font()->SetStyle(fsUnderline);
}

void MoNotice::RowItem::OnLabelMouseLeave(TObject*) { messageLabel_->Font()->SetStyle(0); }

void MoNotice::RowItem::OnLabelClick(TObject*) {
    // Checked on each click, so the handler may be set or replaced after construction; with none,
    // the click does nothing.
    if (onLinkLabelClick_)
        onLinkLabelClick_(messageLabel_);
}
