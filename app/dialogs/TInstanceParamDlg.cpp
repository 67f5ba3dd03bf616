/*
 * Edits how an instance plays its animation: start and end label with offsets, play count, speed
 * and flags. Open loads the controls while ready_ is false; after that the change handlers write
 * straight into the caller's value through value_. updateFrames turns label plus offset into the
 * two frame numbers, renews the offset ranges and shows Label1 when the start is not before the
 * end. FormClose writes the fields once more whatever the modal result is, so closing the dialog
 * never discards an edit.
 */
#include "app/dialogs/TInstanceParamDlg.h"

#include "app/foundation/MoScopedValue.h"
#include "app/foundation/MoStringTable.h"
#include "app/model/MoAnimationSettings.h"
#include "app/model/MoAnime.h"
#include "app/model/MoInstanceAttr.h"
#include "app/shell/MoDialogKeys.h"
#include "app/widgets/MoNumberBox.h"
#include "app/shell/MoWindowUtil.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Keys.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Platform.h"
#include "platform/ui/Shapes.h"
#include "platform/ui/StdCtrls.h"

#include <cmath>
#include <memory>

MO_DEFINE_CLASS(TInstanceParamDlg, MoDialog)

namespace {

// Cuts toward zero: 2.9 gives 2 and -2.9 gives -2.
int whole(double value) { return static_cast<int>(std::trunc(value)); }

// The item of that text, or -1.
int indexOfText(TPopupBox* box, const UnicodeString& text) {
    // The first match wins. Open adds the fixed items before the labels, so a label that is itself
    // named _start resolves to the fixed item.
    for (int i = 0; i < box->Items()->Count(); ++i)
        if (box->Items()->Strings(i) == text) return i;
    return -1;
}

// Gives an empty string when no item is selected.
UnicodeString selectedLabel(TPopupBox* box) {
    const int index = box->ItemIndex();
    return index >= 0 && index < box->Items()->Count() ? box->Items()->Strings(index) : UnicodeString();
}

}  // namespace

TInstanceParamDlg::TInstanceParamDlg(TComponent* owner, const MoKeyEditRequest& request)
    : MoDialog(owner), request_(request) {
    BindField(u"Text2", Text2);
    BindField(u"pop_startlabel", pop_startlabel);
    BindField(u"edit_startoffset", edit_startoffset);
    BindField(u"Text3", Text3);
    BindField(u"pop_endlabel", pop_endlabel);
    BindField(u"edit_endoffset", edit_endoffset);
    BindField(u"Text6", Text6);
    BindField(u"GroupBox1", GroupBox1);
    BindField(u"Text4", Text4);
    BindField(u"edit_numPlay", edit_numPlay);
    BindField(u"chk_infinitLoop", chk_infinitLoop);
    BindField(u"chk_reverse", chk_reverse);
    BindField(u"chk_pingpong", chk_pingpong);
    BindField(u"chk_independent", chk_independent);
    BindField(u"Label1", Label1);
    BindHandler(u"FormCreate", &TInstanceParamDlg::FormCreate);
    BindHandler(u"FormShow", &TInstanceParamDlg::FormShow);
    BindHandler(u"FormClose", &TInstanceParamDlg::FormClose);
    BindHandler(u"FormKeyDown", &TInstanceParamDlg::FormKeyDown);
    BindHandler(u"pop_startlabelChange", &TInstanceParamDlg::pop_startlabelChange);
    BindHandler(u"pop_endlabelChange", &TInstanceParamDlg::pop_endlabelChange);
    BindHandler(u"edit_startoffset_Change", &TInstanceParamDlg::edit_startoffset_Change);
    BindHandler(u"edit_endoffset_Change", &TInstanceParamDlg::edit_endoffset_Change);
    BindHandler(u"edit_numPlay_Change", &TInstanceParamDlg::edit_numPlay_Change);
    BindHandler(u"edit_speed_Change", &TInstanceParamDlg::edit_speed_Change);
    BindHandler(u"chk_infinitLoopChange", &TInstanceParamDlg::chk_infinitLoopChange);
    BindHandler(u"chk_reverseChange", &TInstanceParamDlg::chk_reverseChange);
    BindHandler(u"chk_pingpongChange", &TInstanceParamDlg::chk_pingpongChange);
    BindHandler(u"chk_independentChange", &TInstanceParamDlg::chk_independentChange);
    BindHandler(u"edit_startoffsetEnter", &TInstanceParamDlg::edit_startoffsetEnter);
    BindHandler(u"edit_endoffsetEnter", &TInstanceParamDlg::edit_endoffsetEnter);
    BindHandler(u"edit_startoffsetKeyDown", &TInstanceParamDlg::edit_startoffsetKeyDown);
    BindHandler(u"edit_endoffsetKeyDown", &TInstanceParamDlg::edit_endoffsetKeyDown);
    LoadResource(u"InstanceParamDlg");
    SetCaption(formatStringTableText(u"InstanceParamTitle"));
    // The texts loaded from the resource serve as the string table keys, so this has to follow
    // LoadResource and must run only once: a second pass would look up the finished texts.
    for (TText* text : {Text2, Text3, Text6, Text4}) text->SetText(formatStringTableText(text->Text()));
    for (TTextControl* control : std::initializer_list<TTextControl*>{GroupBox1, chk_infinitLoop, chk_reverse,
                                                                      chk_pingpong, chk_independent, Label1})
        control->SetText(formatStringTableText(control->Text()));
}

TInstanceParamDlg::~TInstanceParamDlg() = default;

void TInstanceParamDlg::FormCreate(TObject*) {
    // The program's own boxes in the designed ones' places.
    auto replace = [this](const char16_t* name) {
        return MoReplaceTNumberBoxToMoNumberBox(dynamic_cast<TNumberBox*>(FindComponent(name)), true, nullptr, 1);
    };
    // These two boxes and edit_speed have no BindField in the constructor. They are set here,
    // which must have happened before Open fills them.
    NumberBox1 = replace(u"NumberBox1");
    NumberBox2 = replace(u"NumberBox2");
    edit_speed = MoReplaceTSpinBoxToMoSpinBox(dynamic_cast<TSpinBox*>(FindComponent(u"edit_speed")), true, nullptr);
}

void TInstanceParamDlg::Open(MoInstanceAttr* value, MoAnime* anime) {
    if (!anime) return;
    // Filling the controls can fire their change handlers. While ready_ is false those return at
    // once, so half-loaded fields do not overwrite the value.
    ready_ = false;
    anime_ = anime;
    // endFrame is the last frame itself: 59 means 60 frames, 0 to 59.
    frameCount_ = anime->settings.endFrame + 1;
    const TPointF mouse = MoGetMousePos();
    // Puts the window's lower right corner at the pointer: with the mouse at 800, 600, a window of
    // 300 by 200 opens at 500, 400.
    SetLeft(static_cast<int>(mouse.X - static_cast<float>(Width())));
    SetTop(static_cast<int>(mouse.Y - static_cast<float>(Height())));
    value_ = value;
    // Without a value ready_ stays false, so the handlers do nothing, and FormClose writes
    // nothing.
    if (!value_) return;
    edit_numPlay->SetValue(value_->loopNum);
    chk_reverse->SetIsChecked(value_->reverse);
    chk_infinitLoop->SetIsChecked(value_->infinity);
    chk_pingpong->SetIsChecked(value_->pingpong);
    chk_independent->SetIsChecked(value_->independent);

    pop_startlabel->Items()->Clear();
    pop_startlabel->Items()->Add(u"_start");
    pop_endlabel->Items()->Clear();
    // The end list has one fixed item more than the start list: the first label is item 1 there
    // and item 2 here.
    pop_endlabel->Items()->Add(u"_start");
    pop_endlabel->Items()->Add(u"_end");
    for (const MoLabel* label : anime->labels) {
        pop_startlabel->Items()->Add(label->name);
        pop_endlabel->Items()->Add(label->name);
    }
    // Without labels, _start is the only choice.
    pop_startlabel->SetEnabled(!anime->labels.empty());
    int start = indexOfText(pop_startlabel, value_->startLabel);
    // A start label the animation does not have falls back to item 0. The value is changed right
    // here, even if the user then edits nothing.
    if (start < 0) {
        start = 0;
        value_->startLabel = u"_start";
    }
    pop_startlabel->SetItemIndex(start);
    int end = indexOfText(pop_endlabel, value_->endLabel);
    // Item 1 of the end list is _end.
    if (end < 0) {
        end = 1;
        value_->endLabel = u"_end";
    }
    pop_endlabel->SetItemIndex(end);

    // Needs the labels settled above, and comes before the offsets are set, which could otherwise
    // be held to limits that do not fit this animation.
    setOffsetRanges();
    edit_startoffset->SetValue(value_->startOffset);
    edit_endoffset->SetValue(value_->endOffset);
    edit_speed->SetValue(value_->speed);
    // Has to be set before updateFrames, which returns at once while it is false.
    ready_ = true;
    updateFrames();
    edit_numPlay->SetEnabled(!value_->infinity);
}

void TInstanceParamDlg::Edit(MoInstanceAttr& value, MoAnime* anime, const MoKeyEditRequest& request) {
    std::unique_ptr<TInstanceParamDlg> dialog(new TInstanceParamDlg(Application->MainForm(), request));
    // The dialog works on the value in place, so the modal result is not needed. The value and the
    // animation must live until the dialog is gone.
    dialog->Open(&value, anime);
    MoShowModal(dialog.get());
}

// The offsets keep label frame plus offset within the animation.
void TInstanceParamDlg::setOffsetRanges() {
    if (!anime_ || !value_) return;
    const int s = anime_->labelToFrame(value_->startLabel, 0);
    const int e = anime_->labelToFrame(value_->endLabel, 0);
    // With 60 frames and a label at frame 20, the offset may run from -20 (frame 0) to 39 (frame
    // 59).
    const int last = frameCount_ - 1;
    edit_startoffset->SetMin(-s);
    edit_startoffset->SetMax(last - s);
    edit_endoffset->SetMin(-e);
    edit_endoffset->SetMax(last - e);
}

void TInstanceParamDlg::updateFrames() {
    if (!ready_ || !anime_ || !value_) return;
    {
        // Keeps the handlers quiet while the boxes are filled; ready_ is true again after this
        // block.
        MoScopedValue<bool> quiet(&ready_, false);
        // The limits are opened before the new frames go in, so that neither is clipped to the
        // range of an earlier call. 2147483648 lies one above the largest int, so no frame number
        // reaches it.
        for (MoNumberBox* box : {NumberBox1, NumberBox2}) {
            box->SetMin(0);
            box->SetMax(2147483648.0);
        }
        const int start = anime_->labelToFrame(value_->startLabel, value_->startOffset);
        const int end = anime_->labelToFrame(value_->endLabel, value_->endOffset);
        NumberBox1->SetValue(start);
        NumberBox2->SetValue(end);
        for (MoNumberBox* box : {NumberBox1, NumberBox2}) box->SetMax(frameCount_);
    }
    // A new label can leave the old offset out of range: with 60 frames, moving from a label at 20
    // to one at 50 lowers the largest offset from 39 to 9. If the field clips its value, its
    // change handler may write the new offset into value_, so the frames are worked out again
    // below.
    setOffsetRanges();
    const int start = anime_->labelToFrame(value_->startLabel, value_->startOffset);
    const int end = anime_->labelToFrame(value_->endLabel, value_->endOffset);
    // Equal frames count too: start 10 with end 10 shows the label.
    Label1->SetVisible(start >= end);
}

void TInstanceParamDlg::pop_startlabelChange(TObject*) {
    if (!ready_) return;
    // Stored first, because updateFrames reads the label from the value for the frames and for the
    // new offset limits.
    value_->startLabel = selectedLabel(pop_startlabel);
    updateFrames();
}

void TInstanceParamDlg::pop_endlabelChange(TObject*) {
    if (!ready_) return;
    value_->endLabel = selectedLabel(pop_endlabel);
    updateFrames();
}

void TInstanceParamDlg::edit_startoffset_Change(TObject*) {
    if (!ready_) return;
    value_->startOffset = whole(edit_startoffset->Value());
    updateFrames();
}

void TInstanceParamDlg::edit_endoffset_Change(TObject*) {
    if (!ready_) return;
    value_->endOffset = whole(edit_endoffset->Value());
    updateFrames();
}

void TInstanceParamDlg::edit_numPlay_Change(TObject*) {
    if (!ready_) return;
    value_->loopNum = whole(edit_numPlay->Value());
    updateFrames();
}

void TInstanceParamDlg::edit_speed_Change(TObject*) {
    if (!ready_) return;
    value_->speed = static_cast<float>(edit_speed->Value());
    updateFrames();
}

void TInstanceParamDlg::chk_infinitLoopChange(TObject*) {
    if (!ready_) return;
    value_->infinity = chk_infinitLoop->IsChecked();
    // Only the field is disabled. loopNum keeps its number, so switching the endless loop off
    // brings the old play count back.
    edit_numPlay->SetEnabled(!value_->infinity);
}

void TInstanceParamDlg::chk_reverseChange(TObject*) {
    // The flags have no part in the frame numbers, so no updateFrames follows here or in the next
    // two handlers.
    if (ready_) value_->reverse = chk_reverse->IsChecked();
}

void TInstanceParamDlg::chk_pingpongChange(TObject*) {
    if (ready_) value_->pingpong = chk_pingpong->IsChecked();
}

void TInstanceParamDlg::chk_independentChange(TObject*) {
    if (ready_) value_->independent = chk_independent->IsChecked();
}

// Entering an offset field stores its present number again, which also renews the frames and the
// offset ranges.
void TInstanceParamDlg::edit_startoffsetEnter(TObject*) { edit_startoffset_Change(edit_startoffset); }

void TInstanceParamDlg::edit_endoffsetEnter(TObject*) { edit_endoffset_Change(edit_endoffset); }

void TInstanceParamDlg::offsetKeyDown(TSpinBox* field, TSpinBox* other, Word& key) {
    if (key != vkReturn || !ready_) return;
    // Leaving the field commits what it holds.
    other->SetFocus();
    // Called directly as well, so that the commit does not depend on the focus change raising a
    // change event.
    if (field == edit_startoffset) edit_startoffset_Change(field);
    else edit_endoffset_Change(field);
    field->SetFocus();
    // The key is used up, so that Return is not handled any further.
    key = 0;
}

void TInstanceParamDlg::edit_startoffsetKeyDown(TObject*, Word& key, char16_t&, TShiftState) {
    offsetKeyDown(edit_startoffset, edit_endoffset, key);
}

void TInstanceParamDlg::edit_endoffsetKeyDown(TObject*, Word& key, char16_t&, TShiftState) {
    offsetKeyDown(edit_endoffset, edit_startoffset, key);
}

void TInstanceParamDlg::FormClose(TObject* sender, TCloseAction& action) {
    // Typing still in a field is committed first.
    chk_reverse->SetFocus();
    // Reads the controls again rather than relying on the handlers, which catches a change whose
    // handler has not run.
    if (value_) {
        value_->startLabel = selectedLabel(pop_startlabel);
        value_->endLabel = selectedLabel(pop_endlabel);
        value_->startOffset = whole(edit_startoffset->Value());
        value_->endOffset = whole(edit_endoffset->Value());
        value_->loopNum = whole(edit_numPlay->Value());
        value_->speed = static_cast<float>(edit_speed->Value());
        value_->infinity = chk_infinitLoop->IsChecked();
        value_->reverse = chk_reverse->IsChecked();
        value_->pingpong = chk_pingpong->IsChecked();
        value_->independent = chk_independent->IsChecked();
    }
    MoDialog::FormClose(sender, action);
}

void TInstanceParamDlg::FormKeyDown(TObject*, Word& key, char16_t& keyChar, TShiftState) {
    // Escape does not undo anything: the handlers have already written the edits into the value.
    MoCloseByEscapeWhileModal(this, key, keyChar);
}
