/*
 * Holds recent notices in a fixed ring and shows those that pass the level filters in a list box.
 * AddNotice writes a ring slot, keeps the level counters in step and passes the slot to AddList,
 * which builds the row. Showing the window or changing a filter calls UpdateList, which empties
 * the list and refills it from the ring, so the list is only a view. The line total of the listed
 * rows is shared by adding, trimming and scrolling and has to match the rows at all times.
 */
#include "app/dialogs/TNoticeListDialog.h"

#include "app/foundation/MoStringTable.h"
#include "app/widgets/MoNoticeRowItem.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/StyleBook.h"
#include "platform/ui/Timer.h"

#include <algorithm>
#include <ctime>

MO_DEFINE_CLASS(TNoticeListDialog, MoDialog)

UnicodeString GetCurrentDateTimeText() {
    // tm_year counts from 1900 and tm_mon from 0, hence the two additions below.
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return Format(u"%d/%02d/%02d %02d:%02d:%02d", {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                                                   local.tm_hour, local.tm_min, local.tm_sec});
}

int GetLineSplitText(const UnicodeString& text, std::vector<UnicodeString>& lines) {
    // A CR LF pair first becomes two LFs and then one, so "a\r\nb" gives 2 lines. Two such pairs
    // in a row become four LFs and then two, so one empty line is left between the texts.
    UnicodeString joined = StringReplace(text, u"\r", u"\n", TReplaceFlag::ReplaceAll);
    joined = StringReplace(joined, u"\n\n", u"\n", TReplaceFlag::ReplaceAll);
    const UnicodeStringDynArray parts = SplitString(joined, u"\n");
    lines.assign(parts.begin(), parts.end());
    return static_cast<int>(lines.size());
}

TNoticeListDialog::TNoticeListDialog(TComponent* owner) : MoDialog(owner) {
    BindField(u"StyleBook1", StyleBook1);
    BindField(u"Background", Background);
    BindField(u"ListBoxNotice", ListBoxNotice);
    BindField(u"CheckBoxShowInfo", CheckBoxShowInfo);
    BindField(u"CheckBoxShowWarn", CheckBoxShowWarn);
    BindField(u"CheckBoxShowError", CheckBoxShowError);
    BindField(u"ButtonClear", ButtonClear);
    BindField(u"ButtonClose", ButtonClose);
    BindField(u"TimerListBoxScroll", TimerListBoxScroll);
    BindHandler(u"FormShow", &TNoticeListDialog::FormShow);
    BindHandler(u"FormClose", &TNoticeListDialog::FormClose);
    BindHandler(u"ButtonClearClick", &TNoticeListDialog::ButtonClearClick);
    BindHandler(u"ButtonCloseClick", &TNoticeListDialog::ButtonCloseClick);
    BindHandler(u"CheckBoxShowInfoChange", &TNoticeListDialog::CheckBoxShowInfoChange);
    BindHandler(u"CheckBoxShowWarnChange", &TNoticeListDialog::CheckBoxShowWarnChange);
    BindHandler(u"CheckBoxShowErrorChange", &TNoticeListDialog::CheckBoxShowErrorChange);
    BindHandler(u"TimerListBoxScrollTimer", &TNoticeListDialog::TimerListBoxScrollTimer);
    // The fields and handlers are bound by name before the resource is loaded; the controls used
    // below are null until then.
    LoadResource(u"NoticeListDialog");

    SetCaption(formatStringTableText(u"NoticeListDialogTitle"));
    ButtonClear->SetText(formatStringTableText(u"ButtonClear"));
    ButtonClose->SetText(formatStringTableText(u"ButtonClose"));
    CheckBoxShowInfo->SetText(formatStringTableText(u"NoticeListDialogCheckBoxShowInfo"));
    CheckBoxShowWarn->SetText(formatStringTableText(u"NoticeListDialogCheckBoxShowWarn"));
    CheckBoxShowError->SetText(formatStringTableText(u"NoticeListDialogCheckBoxShowError"));
}

TNoticeListDialog::~TNoticeListDialog() = default;

// A level outside the three counters is ignored instead of writing past the array.
void TNoticeListDialog::AddLevelCount(std::int32_t level, int delta) {
    if (level >= 0 && level < static_cast<int>(levelCounts_.size()))
        levelCounts_[level] += delta;
}

void TNoticeListDialog::ClearLevelCount() { levelCounts_.fill(0); }

int TNoticeListDialog::LevelCount(MoNotice::Level level) const {
    return level >= 0 && level < static_cast<int>(levelCounts_.size()) ? levelCounts_[level] : 0;
}

void TNoticeListDialog::AddNotice(const UnicodeString& text, MoNotice::Level level, const UnicodeString& link) {
    // The slot at end_ is the free one, so it can be filled after the indices have moved. With
    // start_ 0 and end_ 100, end_ wraps to 0 and meets start_; the notice in slot 0 is uncounted
    // and start_ becomes 1, which leaves 100 notices.
    MoNotice& slot = ring_[end_];
    end_ = (end_ + 1) % RingSize;
    if (end_ == start_) {
        // Full: the oldest notice goes.
        AddLevelCount(ring_[start_].level, -1);
        start_ = (start_ + 1) % RingSize;
    }
    slot.level = level;
    slot.time = GetCurrentDateTimeText();
    slot.text = text;
    slot.link = link;
    AddList(slot);
    AddLevelCount(level, 1);
    ScrollListToEnd(0);
}

MoNotice* TNoticeListDialog::GetLastNotice() {
    if (!HasNotice())
        return nullptr;
    // RingSize is added before the modulo so that end_ 0 leads to slot 100 and not to -1.
    return &ring_[(end_ + RingSize - 1) % RingSize];
}

// Reads the counters of the held notices, so a level hidden by its filter still counts. An empty
// ring gives Information.
MoNotice::Level TNoticeListDialog::GetHighestLevel() const {
    for (MoNotice::Level level : {MoNotice::Error, MoNotice::Warning})
        if (levelCounts_[level] > 0)
            return level;
    return MoNotice::Information;
}

void TNoticeListDialog::ClearNotice() {
    start_ = end_ = 0;
    ClearLevelCount();
    ListBoxNotice->Clear();
    totalLines_ = 0;
}

bool TNoticeListDialog::IsShow(const MoNotice& notice) const {
    switch (notice.level) {
    case MoNotice::Information: return CheckBoxShowInfo->IsChecked();
    case MoNotice::Warning: return CheckBoxShowWarn->IsChecked();
    case MoNotice::Error: return CheckBoxShowError->IsChecked();
    }
    return false;
}

void TNoticeListDialog::AddList(const MoNotice& notice) {
    if (!IsShow(notice))
        return;
    std::vector<UnicodeString> lines;
    // An empty text still takes one line, so its row never has zero height.
    const int lineCount = std::max(1, GetLineSplitText(notice.text, lines));
    auto* item = new TListBoxItem(ListBoxNotice);
    // The tag keeps the line count for the trimming below, which has to subtract exactly what this
    // row added.
    item->SetTag(lineCount);
    item->SetHeight(static_cast<float>(lineCount) * LineHeight);
    auto* row = new MoNotice::RowItem(item, 0, 0);
    row->SetParent(item);
    row->SetLabelColor(labelColor_);
    row->SetLinkLabelColor(linkLabelColor_);
    row->SetOnLinkLabelClick(onLinkLabelClick_);
    row->SetNotice(&notice);
    ListBoxNotice->AddObject(item);
    totalLines_ += lineCount;
    // Deleting an item also takes it out of the list box, which is what ends this loop. The tag is
    // read before the deletion.
    while (ListBoxNotice->Count() > MaxListItems) {
        TListBoxItem* first = ListBoxNotice->ListItems(0);
        totalLines_ -= static_cast<int>(first->Tag());
        delete first;
    }
}

// The total restarts at 0 because AddList counts every row it adds again.
void TNoticeListDialog::UpdateList() {
    ListBoxNotice->BeginUpdate();
    ListBoxNotice->Clear();
    totalLines_ = 0;
    for (int i = start_; i != end_; i = (i + 1) % RingSize)
        AddList(ring_[i]);
    ListBoxNotice->EndUpdate();
    if (HasNotice())
        ScrollListToEnd(0);
}

void TNoticeListDialog::ScrollListToEnd(int delayMs) {
    if (delayMs <= 0) {
        // The distance is the height of all listed lines, for example -280 for 10 lines, so it
        // reaches the end from any position.
        ListBoxNotice->ScrollBy(0, -LineHeight * static_cast<float>(totalLines_));
        return;
    }
    TimerListBoxScroll->SetInterval(static_cast<unsigned>(delayMs));
    TimerListBoxScroll->SetEnabled(true);
}

void TNoticeListDialog::TimerListBoxScrollTimer(TObject*) {
    // The timer is stopped first, so one request scrolls once.
    TimerListBoxScroll->SetEnabled(false);
    ListBoxNotice->ScrollBy(0, -LineHeight * static_cast<float>(totalLines_));
}

void TNoticeListDialog::FormShow(TObject* sender) {
    MoDialog::FormShow(sender);
    UpdateList();
    if (onShow_)
        onShow_(this);
    // UpdateList has already scrolled at once; this repeats it 50 ms later, after the show
    // callback has run.
    ScrollListToEnd(50);
}

void TNoticeListDialog::FormClose(TObject* sender, TCloseAction& action) {
    if (onClose_)
        onClose_(this);
    MoDialog::FormClose(sender, action);
}

void TNoticeListDialog::ButtonClearClick(TObject*) {
    ClearNotice();
    // The callback runs on the emptied list and gets the button as sender, while the show and
    // close callbacks get the window.
    if (onClear_)
        onClear_(ButtonClear);
}

void TNoticeListDialog::ButtonCloseClick(TObject*) { Close(); }

void TNoticeListDialog::CheckBoxShowInfoChange(TObject*) { UpdateList(); }
void TNoticeListDialog::CheckBoxShowWarnChange(TObject*) { UpdateList(); }
void TNoticeListDialog::CheckBoxShowErrorChange(TObject*) { UpdateList(); }
