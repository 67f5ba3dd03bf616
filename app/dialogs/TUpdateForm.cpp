/*
 * Shows the result of an update check in a modal window with a version page and a news page. The
 * constructor does the work in order: it loads the form, runs the check, fills the version page
 * from the result and then builds the news list from the feed text the same check brought back.
 * The rows of ListBox2 and the entries of newsLinks are added in pairs and must keep the same
 * order, because a link is found by its row's index. Moving the mouse over a title selects its
 * row, so a click, a double click and Return can all go through OpenUrl, which reads the
 * selection.
 */
#include "app/dialogs/TUpdateForm.h"

#include "app/update/MoUpdateNews.h"
#include "app/dialogs/TUpdateSettingForm.h"
#include "app/foundation/MoFile.h"
#include "app/foundation/MoLog.h"
#include "app/foundation/MoMessage.h"
#include "app/foundation/MoPreferences.h"
#include "app/foundation/MoShellUtil.h"
#include "app/foundation/MoStringTable.h"
#include "app/imaging/MoBitmapResource.h"
#include "app/progress/TLoadProgressDlg.h"
#include "app/shell/MoDialogKeys.h"
#include "app/shell/MoWindowUtil.h"
#include "platform/os/MoUrl.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Keys.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Shapes.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/TabControl.h"

MO_DEFINE_CLASS(TUpdateForm, MoDialog)

namespace {

constexpr float kNewsRowHeight = 16;
// Dark blue, as the news titles' style draws them.
constexpr TAlphaColor kTitleColor = 0xFF6495ED;

// The label is owned by its row and goes with it. It fills the row but takes no mouse input, so
// clicks reach the row itself.
TLabel* statusLabel(TListBoxItem* item, const UnicodeString& text) {
    auto* label = new TLabel(item);
    label->SetParent(item);
    label->SetAlign(TAlignLayout::Client);
    label->SetHitTest(false);
    label->SetVertTextAlign(TTextAlign::Center);
    label->TextSettings()->SetTrimming(TTextTrimming::Character);
    label->TextSettings()->SetFontColor(0xFFFFFFFF);
    label->SetText(text);
    return label;
}

}  // namespace

// The form is made without an owner, so the unique_ptr alone deletes it, once the modal loop has
// returned.
void MoOpenUpdateForm(TCommonCustomForm* parent) {
    auto form = std::make_unique<TUpdateForm>(nullptr, false);
    MoSetModalDialogParent(form.get(), parent);
    MoShowModal(form.get());
}

TUpdateForm::TUpdateForm(TComponent* owner, bool) : MoDialog(owner) {
    // Fields and handlers are registered by name before LoadResource, which connects them; the
    // controls can be used only after that call.
    BindField(u"TabControl1", TabControl1);
    BindField(u"TabItem1", TabItem1);
    BindField(u"TabItem2", TabItem2);
    BindField(u"ListBox1", ListBox1);
    BindField(u"ListBox2", ListBox2);
    BindField(u"NewsPageLabel", NewsPageLabel);
    BindField(u"Button1", Button1);
    BindField(u"Button2", Button2);
    BindHandler(u"Button1Click", &TUpdateForm::Button1Click);
    BindHandler(u"Button2Click", &TUpdateForm::Button2Click);
    BindHandler(u"ListBox2DblClick", &TUpdateForm::ListBox2DblClick);
    BindHandler(u"ListBox2KeyDown", &TUpdateForm::ListBox2KeyDown);
    BindHandler(u"FormKeyDown", &TUpdateForm::FormKeyDown);
    LoadResource(u"UpdateForm");
    TLoadProgressDlg::SetMessage(UnicodeString());
    TLoadProgressDlg::Pump();
    // The check runs inside the constructor, so the window appears only when its result is known.
    // The pages below all read checkResult and must come after it.
    checkForUpdateWithProgress(checkResult);
    TabItem1->SetText(formatStringTableText(u"QDUpdate_New", {u""}));
    TabItem2->SetText(formatStringTableText(u"QDUpdate_News", {u""}));
    Button1->SetText(formatStringTableText(u"QDUpdate_Setting", {u""}));
    Button2->SetText(formatStringTableText(u"QDUpdate_Close", {u""}));
    NewsPageLabel->SetText(formatStringTableText(u"QDUpdate_NewsPageLabel", {u""}));
    // The version page is in front when there is an update or the check failed, so that its text
    // is seen. A check that went through and found nothing new brings the news to the front.
    TabControl1->SetTabIndex(0);
    if (checkResult.updateAvailable) {
        ShowNewVersionPage();
    } else {
        ShowVersionStatusPage();
        if (checkResult.checked) TabControl1->SetTabIndex(1);
    }
    // A feed that cannot be read was reported; the window still shows the
    // version page with an empty news list.
    LoadNews();
    MoCenterFormOnScreen(this);
}

TUpdateForm::~TUpdateForm() = default;

// Adds two rows, the text and a button to the download page. The button is made here and not in
// the form resource, so its handler is set directly instead of by name.
void TUpdateForm::ShowNewVersionPage() {
    auto* text = new TListBoxItem(ListBox1);
    statusLabel(text, formatStringTableText(u"VerCheck_ExistsNewVer2", {checkResult.latestVersion, u""}));
    ListBox1->AddObject(text);
    auto* row = new TListBoxItem(ListBox1);
    row->SetHeight(28);
    auto* button = new TButton(row);
    button->SetParent(row);
    button->SetAlign(TAlignLayout::Left);
    button->SetWidth(192);
    button->SetStyleLookup(u"MoNormalButtonStyle");
    button->SetText(formatStringTableText(u"VerCheck_Button", {u""}));
    button->OnClick = TNotifyEvent(this, &TUpdateForm::JumpButtonClick);
    ListBox1->AddObject(row);
}

void TUpdateForm::ShowVersionStatusPage() {
    UnicodeString text = formatStringTableText(u"VerCheck_Failed", {u""});
    // A message sent with the feed takes the place of the string table's text. Its key depends on
    // whether the check went through, and an empty message counts as none.
    const auto found = checkResult.messages.find(checkResult.checked ? u"NoUpdateMessage" : u"CheckFailMessage");
    if (found != checkResult.messages.end() && !found->second.IsEmpty()) text = found->second;
    auto* item = new TListBoxItem(ListBox1);
    statusLabel(item, text);
    ListBox1->AddObject(item);
}

// Returns false when the feed text cannot be parsed, after showing and logging the error; no row
// or link has been added by then, so the list and newsLinks are both empty.
bool TUpdateForm::LoadNews() {
    std::vector<MoNewsItem> items;
    MoNewsError error;
    if (!MoReadNewsItems(checkResult.feedText, items, error)) {
        const UnicodeString text = MoGetMessageDirect_(u"Message_ErrorFailedToParseQDUpdateInfoXml",
                                                       {error.status, error.offset, error.description});
        MoMessageDlg(text, MoMsgDlgType::Error, MoMsgDlgBtn::OK, 0, MoMsgDlgBtn::OK);
        writeLog(MoLogLevel::error, text, {gMoNoArgsId});
        return false;
    }
    for (const MoNewsItem& item : items) {
        // An item left out here gets neither a row nor a link, which keeps the two in step.
        if (!MoNewsItemListed(item)) continue;
        // A reference into the cache, so an icon loaded below is stored for later items of the
        // same category. If loading fails the slot stays empty: the row has no picture, and the
        // next such item tries again.
        std::shared_ptr<TBitmap>& icon = iconCache[item.category];
        const UnicodeString resource = MoNewsIconResource(item.category);
        // Only the program's own icons are looked up, never a name from the feed.
        if (!icon && !item.domain.empty() && !resource.IsEmpty()) {
            try {
                icon.reset(MoLoadBitmapResource(resource));
            } catch (const std::exception&) {
                icon.reset();
            }
        }
        // The link takes the index its row is about to get: the third listed item is newsLinks[2]
        // and row 2. Adding one without the other would make later rows open the wrong page.
        newsLinks.push_back(item.link);
        AddNewsRow(item.title, icon.get(), ConvertDate(item.pubDate));
    }
    return true;
}

// Builds the row from left to right: 40 for the picture, 80 for the date and the rest for the
// title, which so starts at 120. A null icon leaves its space blank, and the columns still line
// up.
void TUpdateForm::AddNewsRow(const UnicodeString& title, const TBitmap* icon, const std::string& dateText) {
    auto* item = new TListBoxItem(ListBox2);
    item->SetHeight(kNewsRowHeight);
    auto* image = new TImage(item);
    image->SetParent(item);
    image->SetAlign(TAlignLayout::Left);
    image->SetWidth(40);
    image->SetHitTest(false);
    if (icon) image->SetBitmap(icon);
    auto* date = new TLabel(item);
    date->SetParent(item);
    date->SetAlign(TAlignLayout::Left);
    date->SetWidth(80);
    date->SetHitTest(false);
    date->TextSettings()->SetFontColor(0xFFFFFFFF);
    date->SetText(UnicodeString::FromUtf8(dateText));
    auto* label = new TLabel(item);
    label->SetParent(item);
    label->SetAlign(TAlignLayout::Client);
    // Unlike the picture and the date, the title takes the mouse itself; without this its hover
    // and click handlers would not be called.
    label->SetHitTest(true);
    label->SetVertTextAlign(TTextAlign::Center);
    label->TextSettings()->SetTrimming(TTextTrimming::Character);
    label->SetWordWrap(false);
    label->TextSettings()->SetFontColor(kTitleColor);
    label->SetText(title);
    label->OnMouseEnter = TNotifyEvent(this, &TUpdateForm::Label1MouseEnter);
    label->OnMouseLeave = TNotifyEvent(this, &TUpdateForm::Label1MouseLeave);
    label->OnClick = TNotifyEvent(this, &TUpdateForm::Label1Click);
    ListBox2->AddObject(item);
}

std::string TUpdateForm::ConvertDate(const std::string& pubDate) const {
    return MoConvertFeedDate(pubDate, MoCurrentLanguage());
}

// Opens the link of the selected row. The index is -1 when nothing is selected, and is tested
// before the conversion to an unsigned type, where it would become a huge number.
void TUpdateForm::OpenUrl() {
    const int index = ListBox2->ItemIndex();
    if (index < 0 || index >= static_cast<int>(newsLinks.size())) return;
    const std::string& link = newsLinks[static_cast<std::size_t>(index)];
    // Only web pages: the feed comes from outside.
    MoUrlParts parts;
    if (!moParseUrl(link, parts) || (parts.scheme != "http" && parts.scheme != "https") || parts.host.empty()) return;
    openUrl(link.c_str());
}

void TUpdateForm::Button1Click(TObject*) { MoOpenUpdateSettingForm(this); }

void TUpdateForm::Button2Click(TObject*) { SetModalResult(mrClose); }

// The edition name is added in lower case, so "Pro" would give ?edition=pro. The address in the
// string table must not carry a query of its own, since the question mark is added here.
void TUpdateForm::JumpButtonClick(TObject*) {
    const std::string address = formatStringTableText(u"UrlMO5DownloadPage").ToUtf8() + "?edition=" +
                                LowerCase(UnicodeString::FromUtf8(MoGetBuildEditionName())).ToUtf8();
    openUrl(address.c_str());
}

// Serves the parts of a row beside the title, as the picture and the date let the mouse through;
// the title opens on a single click.
void TUpdateForm::ListBox2DblClick(TObject*) { OpenUrl(); }

void TUpdateForm::ListBox2KeyDown(TObject*, Word& key, char16_t&, TShiftState) {
    if (key == vkReturn) OpenUrl();
}

void TUpdateForm::Label1Click(TObject*) { OpenUrl(); }

// Selects the row under the mouse, found as the list item that is the label's parent. Label1Click
// depends on this: it passes no row on, and OpenUrl goes by the selection alone.
void TUpdateForm::Label1MouseEnter(TObject* sender) {
    auto* label = dynamic_cast<TLabel*>(sender);
    if (!label) return;
    for (int i = 0; i < ListBox2->Count(); ++i)
        if (label->Parent() == ListBox2->ListItems(i)) ListBox2->SetItemIndex(i);
    label->SetCursor(crHandPoint);
}

// Only the cursor is put back. The row stays selected, so Return still opens the title last
// pointed at.
void TUpdateForm::Label1MouseLeave(TObject* sender) {
    if (auto* label = dynamic_cast<TLabel*>(sender)) label->SetCursor(crDefault);
}

void TUpdateForm::FormKeyDown(TObject*, Word& key, char16_t& keyChar, TShiftState) {
    MoCloseByEscapeWhileModal(this, key, keyChar);
}
