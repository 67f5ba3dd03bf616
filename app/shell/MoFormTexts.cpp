/*
 * Replaces "res:" references in a form's caption and in its descendants' texts with UI texts from
 * the shell host, turns escaped line breaks into real ones, and ties hint labels to the mouse
 * events of controls.
 */
#include "app/shell/MoFormTexts.h"

#include "app/foundation/MoShellHost.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Shapes.h"
#include "platform/ui/StdCtrls.h"

namespace {

// SubString counts from 1. With section "Dlg/" the text "res:Ok" gives the id "Dlg/Ok", while
// "res:/Ok" drops the slash and gives "Ok". The section is joined as it stands, so it must bring
// its own separator. Without a shell host the id itself is returned.
UnicodeString resolve(const UnicodeString& text, const UnicodeString& section) {
    static const UnicodeString kPrefix = u"res:";
    if (!text.StartsWith(kPrefix) || text.Length() == kPrefix.Length()) return text;
    const UnicodeString rest = text.SubString(kPrefix.Length() + 1, text.Length() - kPrefix.Length());
    const UnicodeString id = rest.StartsWith(u"/") ? rest.SubString(2, rest.Length() - 1) : section + rest;
    MoShellHost* shell = MoGetShellHost();
    return shell ? shell->StringTable(id) : id;
}

// Owned by its control: the label and the text to show there.
class MoHintRecord : public TComponent {
public:
    MoHintRecord(TControl* control, TText* label, const UnicodeString& hint)
        : TComponent(control), label_(label), hint_(hint) {
        control->OnMouseEnter = TNotifyEvent(this, &MoHintRecord::Show);
        control->OnMouseLeave = TNotifyEvent(this, &MoHintRecord::Hide);
    }

private:
    void Show(TObject*) { label_->SetText(hint_); }
    void Hide(TObject*) { label_->SetText(UnicodeString()); }

    // Only pointed to: the label must live as long as the control can raise mouse events.
    TText* label_;
    UnicodeString hint_;
};

}  // namespace

void MoLocalizeTexts(TFmxObject* object, const UnicodeString& section) {
    if (auto* form = dynamic_cast<TCommonCustomForm*>(object)) form->SetCaption(resolve(form->Caption(), section));
    // Only children have their text replaced here, so a text control passed as the top object
    // keeps its own.
    for (TFmxObject* child : object->ChildList()) {
        if (auto* control = dynamic_cast<TTextControl*>(child))
            control->SetText(resolve(control->Text(), section));
        else if (auto* text = dynamic_cast<TText*>(child))
            text->SetText(resolve(text->Text(), section));
        if (child->ChildrenCount() > 0) MoLocalizeTexts(child, section);
    }
}

UnicodeString MoConvertYenNToNewLine(const UnicodeString& text) {
    std::u16string out;
    const std::u16string& in = text.str();
    for (std::size_t i = 0; i < in.size(); ++i) {
        // The length test keeps a lone backslash at the end of the text as it is.
        if (in[i] == u'\\' && i + 1 < in.size() && in[i + 1] == u'n') {
            out += u'\n';
            ++i;
        } else {
            out += in[i];
        }
    }
    return UnicodeString(out);
}

void MoSetShowHintOnMouseEnter_(const UnicodeString& hint, TText* label, std::initializer_list<TControl*> controls) {
    for (TControl* control : controls) new MoHintRecord(control, label, hint);
}

void MoArrangeDialogButtons(TButton*, TButton*, TButton*) {}
