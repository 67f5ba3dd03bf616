#pragma once
// The row that shows one notice: a level mark, the time and the message.
// A message with a link is hit-testable, drawn in the link colour, shows a
// hand cursor and an underline while hovered, and calls the link handler
// with the message label as sender (its TagString holds the link text).

#include "app/widgets/MoNotice.h"
#include "platform/ui/Shapes.h"

#include <cstdint>

class MoNotice::RowItem : public TLayout {
public:
    struct LevelDesign {
        TAlphaColor stroke;
        TAlphaColor fill;
    };
    // Invisible for information (and unknown levels), yellow for warnings,
    // coral for errors, outlined in black.
    static LevelDesign DesignOf(std::int32_t level);
    static void SetLevelDesign(TShape* mark, std::int32_t level);
    // The 4-pixel left, top and bottom margins of the bar's and rows' parts.
    static void SetSideMargins(TControl* control);

    RowItem(TComponent* owner, int x, int y);
    ~RowItem() override;

    void SetLevel(MoNotice::Level level);
    void SetTime(const UnicodeString& time);
    void SetText(const UnicodeString& text);
    void SetLink(const UnicodeString& link);
    void SetNotice(const UnicodeString& message, const UnicodeString& time, MoNotice::Level level,
                   const UnicodeString& link);
    void SetNotice(const MoNotice* notice);
    void SetLabelColor(TAlphaColor color) { labelColor_ = color; }
    void SetLinkLabelColor(TAlphaColor color) { linkLabelColor_ = color; }
    void SetOnLinkLabelClick(const TNotifyEvent& handler) { onLinkLabelClick_ = handler; }

    TCircle* LevelMark() const { return levelMark_; }
    TText* TimeLabel() const { return timeLabel_; }
    TText* MessageLabel() const { return messageLabel_; }

    void OnLabelMouseEnter(TObject* sender);
    void OnLabelMouseLeave(TObject* sender);
    void OnLabelClick(TObject* sender);

private:
    TCircle* levelMark_ = nullptr;
    TText* timeLabel_ = nullptr;
    TText* messageLabel_ = nullptr;
    TAlphaColor labelColor_ = TAlphaColorRec::Make(255, 255, 255, 255);
    TAlphaColor linkLabelColor_ = TAlphaColorRec::Make(135, 206, 250, 255);
    TNotifyEvent onLinkLabelClick_;
};
