/*
 * Shows message boxes on a reusable form. Open passes the request to the presenter, which comes
 * back through ShowRequest; that fills in the texts, icon, buttons and check box, sizes and places
 * the form and runs it modally. A button or key ends in press, which records the result and asks
 * the handler, and FormClose then strips what belonged to that box. The buttons live in a map
 * keyed by their bit, so its ascending order is also the order on screen, for the arrow keys and
 * for access keys.
 */
#include "app/dialogs/MoMessageDialog.h"

#include "app/foundation/MoLog.h"
#include "app/foundation/MoScopedValue.h"
#include "app/foundation/MoStringTable.h"
#include "app/imaging/MoBitmapResource.h"
#include "app/shell/MoWindowUtil.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Keys.h"
#include "platform/ui/Shapes.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/StyleBook.h"

#include <cmath>
#include <exception>

MO_DEFINE_CLASS(TMoMessageDialog, MoDialog)

TMoMessageDialog* gMessageDialog = nullptr;

namespace {

struct TypeInfo {
    MoMsgDlgType type;
    const char16_t* captionId;
    const char16_t* icon;
};

// The rows must stay in the order of the enumerators' numbers, 0 to 4, because ShowRequest indexes
// the table by the type to find the caption.
const TypeInfo kTypes[] = {
    {MoMsgDlgType::Warning, u"Warning", u"console_icon_warning_32x32"},
    {MoMsgDlgType::Error, u"Error", u"console_icon_error_32x32"},
    {MoMsgDlgType::Information, u"Information", u"console_icon_info_32x32"},
    {MoMsgDlgType::Confirmation, u"Confirmation", u"dialog_icon_confirm_32x32"},
    {MoMsgDlgType::Custom, u"Information", u"console_icon_info_32x32"},
};

// The buttons' access keys, bits 0 to 15 in ascending order: Yes, No, OK,
// Cancel, Abort, Retry, Ignore, All, Yes to All, No to All, Help, Close and
// the four extra buttons.
constexpr char16_t kAccelerators[16] = {u'y', u'n', u'o', u'c', u'a', u'r', u'i', u'a',
                                        u'e', u'o', u'h', u'c', u'1', u'2', u'3', u'4'};

// Bit 31 makes no button: the loop in buildButtons ends at 30, and the mask of its empty-set test,
// 0x7FFFFFFF, leaves that bit out as well.
constexpr int kHighestBit = 30;
// Bits 3, 1 and 11, the places of Cancel, No and Close in the access key table; FormKeyDown tries
// them in this order for Escape.
constexpr std::uint32_t kCancelBit = 0x8;
constexpr std::uint32_t kNoBit = 0x2;
constexpr std::uint32_t kCloseBit = 0x800;
constexpr std::uint32_t kFirstExtraBit = 0x1000;
constexpr std::uint32_t kLastExtraBit = 0x8000;

// Bits 16 to 30 have no access key and give 0. Some keys serve two bits, such as c for Cancel and
// Close; if both are shown, the lower bit answers because FormKeyDown searches in ascending order.
char16_t acceleratorOf(std::uint32_t bit) {
    for (int i = 0; i < 16; ++i)
        if (bit == (1u << i)) return kAccelerators[i];
    return 0;
}

// Measures with the button's own effective font on the canvas of a one-pixel bitmap, so nothing
// has to be painted first.
float textWidthOf(TButton* button, const UnicodeString& text) {
    TBitmap scratch(1, 1);
    TCanvas* canvas = MoBitmapCanvas(scratch);
    const TFont font = button->EffectiveFont();
    canvas->Font()->Assign(&font);
    return canvas->TextWidth(text);
}

} // namespace

TMoMessageDialog::TMoMessageDialog(TComponent* owner) : MoDialog(owner) {
    build();
    // The dialog registered before is remembered so that the destructor can put it back.
    previous_ = MoSetOwnMessageDialog(this);
    instance_.Point(gMessageDialog, this);
}

// Registers nothing: the program's dialog and gMessageDialog keep pointing at the long-lived
// instance while this window comes and goes.
TMoMessageDialog::TMoMessageDialog(TComponent* owner, ForOneBox) : MoDialog(owner) { build(); }

// Fields and handlers are bound by name before LoadResource, because the resource refers to them
// by those names.
void TMoMessageDialog::build() {
    BindField(u"StyleBook1", StyleBook1);
    BindField(u"LayoutText", LayoutText);
    BindField(u"IconImage", IconImage);
    BindField(u"Memo", Memo);
    BindField(u"CheckBox1", CheckBox1);
    BindField(u"LayoutButtons", LayoutButtons);
    BindField(u"Button", Button);
    BindHandler(u"ButtonClick", &TMoMessageDialog::ButtonClick);
    BindHandler(u"FormClose", &TMoMessageDialog::FormClose);
    BindHandler(u"FormActivate", &TMoMessageDialog::FormActivate);
    BindHandler(u"FormKeyDown", &TMoMessageDialog::FormKeyDown);
    BindHandler(u"FormResize", &TMoMessageDialog::FormResize);
    BindHandler(u"FormShow", &TMoMessageDialog::FormShow);
    BindHandler(u"MemoKeyDown", &TMoMessageDialog::MemoKeyDown);
    BindHandler(u"MemoPaint", &TMoMessageDialog::MemoPaint);
    BindHandler(u"CheckBox1Change", &TMoMessageDialog::CheckBox1Change);
    LoadResource(u"MessageDialog");

    for (const TypeInfo& info : kTypes) {
        // Caught per icon, so one failure does not stop the others from loading.
        try {
            icons_[info.type].reset(MoLoadBitmapResource(info.icon));
        } catch (const std::exception& e) {
            // A box without its icon still says what it has to say.
            writeLog(MoLogLevel::warning, UnicodeString(u"Message dialog icon missing: ") + e.what());
        }
    }
}

TMoMessageDialog::~TMoMessageDialog() {
    // A window made for one box was never registered, so it must leave the registration alone.
    if (MoGetOwnMessageDialog() == this) MoSetOwnMessageDialog(previous_);
    // The image lets go of the icon while icons_ still exists; members are destroyed before the
    // base form.
    IconImage->SetBitmap(nullptr);
}

int TMoMessageDialog::Open(MoMsgDlgType type, const UnicodeString& title, const UnicodeString& text,
                           MoMsgDlgBtn buttons, MoMsgDlgBtn defaultButton,
                           const std::vector<UnicodeString>* customCaptions, MoMsgDlgHandler* handler,
                           void* owner) {
    // The presenter's call has no owner argument, so the owner reaches ShowRequest through this
    // member. Restore puts the outer value back on return or exception, which keeps nested calls
    // apart. The void pointer must have been made from a TCommonCustomForm pointer, as the cast
    // checks nothing.
    TCommonCustomForm* outerOwner = owner_;
    owner_ = static_cast<TCommonCustomForm*>(owner);
    struct Restore {
        TCommonCustomForm*& owner;
        TCommonCustomForm* outer;
        ~Restore() { owner = outer; }
    } restore{owner_, outerOwner};
    return MoPresentOwnDialogRequest(type, title, text, buttons, defaultButton, customCaptions, handler);
}

void TMoMessageDialog::setCheckBox(const UnicodeString& caption, bool* flag) {
    // It travels with the next box through the presenter.
    MoSetNextMessageCheckBox(caption, flag);
}

void TMoMessageDialog::bindCheckBox(const UnicodeString& caption, bool* flag) {
    CheckBox1->SetText(caption);
    checkBoxFlag_ = nullptr;  // setting the state below is no change of the user's
    CheckBox1->SetVisible(true);
    CheckBox1->SetEnabled(true);
    CheckBox1->SetIsChecked(flag && *flag);
    // Bound last. The flag must outlive the showing, since CheckBox1Change writes through it until
    // FormClose clears it.
    checkBoxFlag_ = flag;
}

TButton* TMoMessageDialog::ButtonOf(MoMsgDlgBtn bit) const {
    auto it = buttons_.find(static_cast<std::uint32_t>(bit));
    return it == buttons_.end() ? nullptr : it->second;
}

void TMoMessageDialog::buildButtons(std::uint32_t buttons, const std::vector<UnicodeString>& customCaptions) {
    // The last showing's buttons are destroyed only now: doing so in FormClose could free a button
    // whose click is still being handled.
    released_.clear();
    // A box needs a way out: an empty set shows OK.
    if ((buttons & ((1u << (kHighestBit + 1)) - 1)) == 0) buttons = static_cast<std::uint32_t>(MoMsgDlgBtn::OK);
    int count = 0;
    std::size_t extraCount = 0;
    for (int index = 0; index <= kHighestBit; ++index) {
        const std::uint32_t bit = 1u << index;
        if (!(buttons & bit)) continue;
        auto* button = new TButton(nullptr);
        // Each button copies style, bounds and click handler from the template Button; the tag
        // carries the bit by which ButtonClick tells them apart.
        button->SetStyleLookup(Button->StyleLookup());
        button->SetBounds(Button->Position()->X(), Button->Position()->Y(), Button->Width(), Button->Height());
        button->SetText(Button->Text());
        LayoutButtons->AddObject(button);
        button->SetVisible(true);
        button->SetEnabled(true);
        button->OnClick = Button->OnClick;
        button->SetTag(static_cast<std::intptr_t>(bit));
        button->SetTabStop(true);
        button->SetTabOrder(count + 1);
        buttons_[bit] = button;
        // Captions are counted by the extra bits present, not by bit number: with 0x1000 and
        // 0x4000 set, the first string goes to 0x1000 and the second to 0x4000.
        if (bit >= kFirstExtraBit && bit <= kLastExtraBit) {
            // An extra bit without its string keeps the template's caption.
            if (extraCount < customCaptions.size()) {
                const UnicodeString& caption = customCaptions[extraCount];
                button->SetText(caption);
                // The button only ever grows: a text 70.6 wide needs 82, so a template width of 80
                // becomes 82 and one of 90 stays.
                const float needed = std::trunc(textWidthOf(button, caption) + 12);
                if (needed > button->Width()) button->SetWidth(needed);
                ++extraCount;
            }
        } else {
            // A standard button shows its access key after the text, as "(Y)" for bit 0; its width
            // stays the template's.
            const char16_t* textId = MoButtonCaptionOf(static_cast<MoMsgDlgBtn>(bit)).textId;
            UnicodeString caption = textId ? formatStringTableText(textId) : UnicodeString(u"???");
            if (const char16_t accelerator = acceleratorOf(bit))
                caption += UnicodeString(u"(") + UpperCase(UnicodeString(accelerator)) + u")";
            button->SetText(caption);
        }
        ++count;
    }
}

int TMoMessageDialog::ShowRequest(const MoMessageRequest& request, MoMsgDlgHandler* handler) {
    if (showing_) {
        // Asked for while this box is open (by its handler, or by work its
        // run lets in): this one keeps its texts and buttons, and stays.
        TMoMessageDialog own(nullptr, ForOneBox{});
        own.owner_ = owner_;
        return own.ShowRequest(request, handler);
    }
    // Borrowed, not owned: the handler must stay valid until the box has closed.
    handler_ = handler;
    // What is returned if the box closes without a press.
    result_ = MoQueryResult::Cancel;

    const int typeIndex = static_cast<int>(request.type);
    if (!request.title.IsEmpty())
        SetCaption(request.title);
    else if (typeIndex >= 0 && typeIndex <= 4)
        SetCaption(formatStringTableText(kTypes[typeIndex].captionId));

    // Wrapping is off while the text is set, so that resize measures the full length of its lines.
    Memo->SetWordWrap(false);
    Memo->SetText(UnicodeString());
    Memo->SetText(request.text);
    Memo->SetSelLength(0);
    Memo->SetSelStart(0);

    auto icon = icons_.find(request.type);
    IconImage->SetBitmap(icon != icons_.end() ? icon->second.get() : nullptr);
    // A failed load leaves an entry with a null bitmap in the map, so finding the entry is not
    // enough.
    if (icon != icons_.end() && icon->second) {
        TBitmap* scaled = IconImage->MultiResBitmap(2);
        scaled->Assign(icon->second.get());
        scaled->SetBitmapScale(2);
    }

    buildButtons(static_cast<std::uint32_t>(request.buttons), request.customCaptions);
    if (request.checkBox) bindCheckBox(request.checkBoxText, request.checkBox);
    resize(true);

    SetFocused(nullptr);
    const auto defaultBits = static_cast<std::uint32_t>(request.defaultButton);
    // No default focuses the first button, the one with the lowest bit. NoFocus, or a default that
    // is not among the buttons, leaves the focus empty.
    if (defaultBits == 0) {
        if (!buttons_.empty()) buttons_.begin()->second->SetFocus();
    } else if (defaultBits != static_cast<std::uint32_t>(MoMsgDlgBtn::NoFocus)) {
        if (TButton* button = ButtonOf(request.defaultButton)) button->SetFocus();
    }

    // A visible modal form on top wins over the owner, and the owner over the main form. This must
    // be settled before initPos reads the anchor.
    anchor_ = owner_ ? owner_ : (Application ? Application->MainForm() : nullptr);
    if (TCommonCustomForm* top = MoGetTopModalForm(); top && top != this && top->Visible()) anchor_ = top;
    initPos();
    // From here on a further request gets a window of its own.
    const MoScopedValue<bool> open(&showing_, true);
    MoShowModal(this);
    return result_;
}

void TMoMessageDialog::resize(bool) {
    const TSizeF screen = Screen ? Screen->Size() : TSizeF{1920, 1080};
    int width = ClientWidth();
    // The form changes by the difference between the content and the memo: a client width of 400
    // with a memo of 300 and content of 350 gives 450.
    width = static_cast<int>(width + (Memo->ContentSize().cx - Memo->Width()));
    // 16 for the margin plus 8 beside each button: two buttons of 80 make 192.
    float total = 16;
    for (const auto& [bit, button] : buttons_) total += button->Width() + 8;
    if (width < total) width = static_cast<int>(total);
    width += 16;
    width += 16;
    width = std::max(width, 256);
    // The screen limit comes after the minimum and so has the last word.
    width = std::min(width, static_cast<int>(screen.cx) - 100);
    SetClientWidth(width);

    // Lines the buttons up at the right: width 256 and total 192 start at 72, the second button
    // follows at 160 and ends at 240, 16 short of the width.
    float x = std::trunc(width - total + 8);
    for (const auto& [bit, button] : buttons_) {
        button->Position()->SetX(x);
        x = std::trunc(x + button->Width() + 8);
    }

    int height = ClientHeight();
    height = static_cast<int>(height + (Memo->ContentSize().cy - Memo->Height()));
    height = std::max(height, 128);
    bool cut = false;
    // On a screen 1080 high the client height stops at 880.
    if (height > static_cast<int>(screen.cy) - 200) {
        height = static_cast<int>(screen.cy) - 200;
        cut = true;
    }
    SetClientHeight(height);
    // Wrapping may come on only after both sizes were taken from the unwrapped text; it stays off
    // during the first layout and when the height was cut.
    Memo->SetWordWrap(!firstLayout_ && !cut);
}

void TMoMessageDialog::initPos() {
    TCommonCustomForm* anchor = anchor_;
    // Without an anchor, as after FormClose, the form stays where it is.
    if (!anchor) return;
    float left = static_cast<float>(anchor->Left()), top = static_cast<float>(anchor->Top());
    float width = static_cast<float>(anchor->Width()), height = static_cast<float>(anchor->Height());
    // A hidden anchor's place means nothing to the user, so the screen takes its part: on 1920 by
    // 1080 a box of 400 by 200 goes to 760, 440.
    if (!anchor->Visible()) {
        const TSizeF screen = Screen ? Screen->Size() : TSizeF{0, 0};
        left = top = 0;
        width = screen.cx != 0 ? screen.cx : static_cast<float>(Width());
        height = screen.cy != 0 ? screen.cy : static_cast<float>(Height());
    }
    const float x = left + (width - static_cast<float>(Width())) * 0.5f;
    const float y = top + (height - static_cast<float>(Height())) * 0.5f;
    float outX = x, outY = y;
    MoClampWindowPosToScreen(anchor, x, y, static_cast<float>(Width()), static_cast<float>(Height()), outX, outY);
    SetBounds(static_cast<int>(outX), static_cast<int>(outY), Width(), Height());
}

// A handler that returns false keeps the box open. The modal result is mrOk for whichever button
// was pressed, because ShowRequest returns result_ and not the modal result.
void TMoMessageDialog::press(std::uint32_t bit) {
    result_ = MoQueryResultOf(static_cast<MoMsgDlgBtn>(bit));
    if (handler_ && !(*handler_)(static_cast<MoMsgDlgBtn>(bit))) return;
    SetModalResult(mrOk);
}

void TMoMessageDialog::ButtonClick(TObject* sender) {
    if (auto* button = dynamic_cast<TButton*>(sender)) press(static_cast<std::uint32_t>(button->Tag()));
}

void TMoMessageDialog::FormClose(TObject*, TCloseAction&) {
    for (auto& [bit, button] : buttons_) {
        // The buttons have no owner, only a parent. Detaching them leaves released_ as the one
        // place that destroys them.
        button->SetParent(nullptr);
        released_.emplace_back(button);
    }
    buttons_.clear();
    // Cleared before the check box is reset, so that the reset cannot write to the caller's flag.
    checkBoxFlag_ = nullptr;
    CheckBox1->SetText(UnicodeString());
    CheckBox1->SetVisible(false);
    CheckBox1->SetEnabled(false);
    anchor_ = nullptr;
}

void TMoMessageDialog::FormActivate(TObject*) {
    if (TCommonCustomForm* top = MoGetTopModalForm(); top && top != this && top->Visible())
        MoSetModalDialogParentMassage(this, top);
}

void TMoMessageDialog::FormKeyDown(TObject*, Word& key, char16_t& keyChar, TShiftState) {
    if (FormState() == 0) return;
    // Called before press, so the key is already spent when the handler runs.
    auto consume = [&] {
        key = 0;
        keyChar = 0;
    };
    // Escape answers as the box's way out: Cancel, else No, else Close.
    if (key == vkEscape) {
        for (std::uint32_t bit : {kCancelBit, kNoBit, kCloseBit})
            if (buttons_.count(bit)) {
                consume();
                press(bit);
                return;
            }
    }
    // Access keys work without Alt and match lower case only; while the memo has the focus,
    // characters are left to it.
    if (!Memo->IsFocused() && keyChar != 0) {
        for (const auto& [bit, button] : buttons_) {
            if (acceleratorOf(bit) == keyChar) {
                consume();
                press(bit);
                return;
            }
        }
    }
    // Left and Right move the focus along the buttons; other keys go on (an
    // Escape the buttons do not answer closes the box as without a press).
    if (buttons_.empty() || (key != vkLeft && key != vkRight)) return;
    auto focused = buttons_.end();
    for (auto it = buttons_.begin(); it != buttons_.end(); ++it)
        if (it->second->IsFocused()) {
            focused = it;
            break;
        }
    // With no button focused, Left goes to the last and Right to the first. Left on the first
    // button stays there and eats the key; Right on the last finds no target and lets the key go
    // on.
    auto target = focused;
    if (key == vkLeft) {
        if (focused == buttons_.end()) target = std::prev(buttons_.end());
        else if (focused != buttons_.begin()) target = std::prev(focused);
    } else if (key == vkRight) {
        target = focused == buttons_.end() ? buttons_.begin() : std::next(focused);
    }
    if (target != buttons_.end()) {
        target->second->SetFocus();
        consume();
    }
}

void TMoMessageDialog::MemoKeyDown(TObject*, Word& key, char16_t& keyChar, TShiftState shift) {
    // The memo's KeyDown can raise this same event again; the mark makes that inner call return at
    // once instead of recursing.
    static bool handling = false;
    if (handling || (key != vkLeft && key != vkUp && key != vkRight && key != vkDown)) return;
    handling = true;
    // The text area moves through the text; the form must not see the key.
    Memo->KeyDown(key, keyChar, shift);
    handling = false;
    // Cleared so that FormKeyDown does not also move the button focus on Left and Right.
    key = 0;
    keyChar = 0;
}

void TMoMessageDialog::MemoPaint(TObject*, TCanvas*, const TRectF&) {
    // The layout is repeated once at the first paint, when the memo has been laid out in a real
    // window. The mark falls last because resize reads it to keep wrapping off.
    if (!firstLayout_) return;
    resize(true);
    initPos();
    firstLayout_ = false;
}

void TMoMessageDialog::CheckBox1Change(TObject*) {
    // Null while bindCheckBox sets the starting state and between showings, so those changes are
    // written nowhere.
    if (checkBoxFlag_) *checkBoxFlag_ = CheckBox1->IsChecked();
}

void TMoMessageDialog::workaroundWindowMoving() {
    const int width = ClientWidth(), height = ClientHeight();
    // Zero size and a position at the screen's lower right corner keep the brief showing out of
    // sight.
    SetClientWidth(0);
    SetClientHeight(0);
    const TSizeF screen = Screen ? Screen->Size() : TSizeF{0, 0};
    SetLeft(static_cast<int>(screen.cx));
    SetTop(static_cast<int>(screen.cy));
    Show();
    Close();
    // The size is put back because resize works from the current client size; the position is left
    // for initPos to set at the next box.
    SetClientWidth(width);
    SetClientHeight(height);
    // A paint during the hidden showing may have used up the first layout, so it is armed again
    // for the first real box.
    firstLayout_ = true;
}
