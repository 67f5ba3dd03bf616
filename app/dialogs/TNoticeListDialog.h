#pragma once
// The notice list: a tool window listing the latest notices (at most 100,
// newest at the bottom) with their level mark, time, text and link, three
// level filters, Clear and Close. The notifier of the main window owns it,
// adds every notice it receives and reads the newest one and the highest
// level back. Everything here runs on the user-interface thread.

#include "app/shell/MoDialog.h"
#include "app/widgets/MoNotice.h"

#include <array>
#include <cstdint>
#include <vector>

class TButton;
class TCheckBox;
class TListBox;
class TRectangle;
class TStyleBook;
class TTimer;

// The local time now as "%d/%02d/%02d %02d:%02d:%02d".
UnicodeString GetCurrentDateTimeText();
// The lines of a text (CR as LF, a doubled LF as one); returns their number.
int GetLineSplitText(const UnicodeString& text, std::vector<UnicodeString>& lines);

class TNoticeListDialog : public MoDialog {
    MO_DECLARE_CLASS(TNoticeListDialog)
public:
    static constexpr int RingSize = 101;     // one slot stays free: 100 notices
    static constexpr int MaxListItems = 101;
    static constexpr float LineHeight = 28;

    explicit TNoticeListDialog(TComponent* owner);
    ~TNoticeListDialog() override;

    void SetOnShowCallback(const TNotifyEvent& callback) { onShow_ = callback; }
    void SetOnCloseCallback(const TNotifyEvent& callback) { onClose_ = callback; }
    void SetOnClearCallback(const TNotifyEvent& callback) { onClear_ = callback; }
    void SetLabelColor(TAlphaColor color) { labelColor_ = color; }
    void SetLinkLabelColor(TAlphaColor color) { linkLabelColor_ = color; }
    void SetOnLinkLabelClick(const TNotifyEvent& handler) { onLinkLabelClick_ = handler; }

    void AddNotice(const UnicodeString& text, MoNotice::Level level, const UnicodeString& link);
    MoNotice* GetLastNotice();
    bool HasNotice() const { return start_ != end_; }
    MoNotice::Level GetHighestLevel() const;
    void ClearNotice();

    // Notices held, oldest first, and the counter of one level.
    int NoticeCount() const { return (end_ - start_ + RingSize) % RingSize; }
    int LevelCount(MoNotice::Level level) const;
    int TotalLines() const { return totalLines_; }

    // Form resource fields.
    TStyleBook* StyleBook1 = nullptr;
    TRectangle* Background = nullptr;
    TListBox* ListBoxNotice = nullptr;
    TCheckBox* CheckBoxShowInfo = nullptr;
    TCheckBox* CheckBoxShowWarn = nullptr;
    TCheckBox* CheckBoxShowError = nullptr;
    TButton* ButtonClear = nullptr;
    TButton* ButtonClose = nullptr;
    TTimer* TimerListBoxScroll = nullptr;

    void FormShow(TObject* sender);
    void FormClose(TObject* sender, TCloseAction& action);
    void ButtonClearClick(TObject* sender);
    void ButtonCloseClick(TObject* sender);
    void CheckBoxShowInfoChange(TObject* sender);
    void CheckBoxShowWarnChange(TObject* sender);
    void CheckBoxShowErrorChange(TObject* sender);
    void TimerListBoxScrollTimer(TObject* sender);

private:
    void AddLevelCount(std::int32_t level, int delta);
    void ClearLevelCount();
    bool IsShow(const MoNotice& notice) const;
    void AddList(const MoNotice& notice);
    void UpdateList();
    void ScrollListToEnd(int delayMs);

    std::array<MoNotice, RingSize> ring_;
    int start_ = 0;
    int end_ = 0;
    std::array<int, 3> levelCounts_{};
    int totalLines_ = 0;
    TNotifyEvent onShow_, onClose_, onClear_;
    TAlphaColor labelColor_ = 0xFFFFFFFF;
    TAlphaColor linkLabelColor_ = 0xFF87CEFA;
    TNotifyEvent onLinkLabelClick_;
};
