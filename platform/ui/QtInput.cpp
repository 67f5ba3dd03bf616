// How the layer reads the window system's input events: the shift state
// and key of an event, and the form a window shows.
#include "platform/ui/QtInput.h"

#include "platform/ui/FormImpl.h"
#include "platform/ui/Keys.h"

#include <QKeyEvent>

// Each modifier and button is tested on its own, so flags add up: Ctrl held during a left press
// gives ssCommand and ssLeft together. Buttons other than these three leave no flag.
TShiftState MoShiftFromQt(Qt::KeyboardModifiers m, Qt::MouseButtons b) {
    TShiftState s;
    if (m & Qt::ShiftModifier) s << ssShift;
    if (m & Qt::AltModifier) s << ssAlt;
    // The Command role is the Ctrl key here; the Control role is Meta.
    if (m & Qt::ControlModifier) s << ssCommand;
    if (m & Qt::MetaModifier) s << ssCtrl;
    if (b & Qt::LeftButton) s << ssLeft;
    if (b & Qt::RightButton) s << ssRight;
    if (b & Qt::MiddleButton) s << ssMiddle;
    return s;
}

bool MoIsTabKey(const QKeyEvent* event) {
    return event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab;
}

// The key and the character are worked out separately, and either may end as 0. Shift+1 on a US
// layout arrives as Key_Exclam with the text "!", and gives key vk0 + 1 with keyChar '!'.
void MoKeyFromQt(int k, Qt::KeyboardModifiers m, const QString& text, Word& key, char16_t& keyChar) {
    // Qt uses the same code for a digit or operator on the keypad and on the main block; only this
    // modifier tells them apart.
    bool keypad = m & Qt::KeypadModifier;
    key = 0;
    // Letters, digits and function keys run consecutively in Qt's codes, so an offset is enough:
    // Key_C is Key_A + 2 and becomes vkA + 2.
    if (k >= Qt::Key_A && k <= Qt::Key_Z)
        key = Word(vkA + (k - Qt::Key_A));
    else if (k >= Qt::Key_0 && k <= Qt::Key_9)
        key = Word(keypad ? vkNumpad0 + (k - Qt::Key_0) : vk0 + (k - Qt::Key_0));
    else if (k >= Qt::Key_F1 && k <= Qt::Key_F12)
        key = Word(vkF1 + (k - Qt::Key_F1));
    else {
        // Qt names the symbol typed, not the key cap, so both symbols of a US key must lead to one
        // virtual key, as '/' and '?' do to vkSlash.
        switch (k) {
        case Qt::Key_Return:
        case Qt::Key_Enter: key = vkReturn; break;
        case Qt::Key_Escape: key = vkEscape; break;
        case Qt::Key_Tab:
        case Qt::Key_Backtab: key = vkTab; break;
        case Qt::Key_Backspace: key = vkBack; break;
        case Qt::Key_Delete: key = vkDelete; break;
        case Qt::Key_Insert: key = vkInsert; break;
        case Qt::Key_Home: key = vkHome; break;
        case Qt::Key_End: key = vkEnd; break;
        case Qt::Key_PageUp: key = vkPrior; break;
        case Qt::Key_PageDown: key = vkNext; break;
        case Qt::Key_Left: key = vkLeft; break;
        case Qt::Key_Up: key = vkUp; break;
        case Qt::Key_Right: key = vkRight; break;
        case Qt::Key_Down: key = vkDown; break;
        case Qt::Key_Space: key = vkSpace; break;
        case Qt::Key_Shift: key = vkShift; break;
        // This is the key itself: pressing Ctrl gives vkControl, although MoShiftFromQt reports
        // the held modifier as ssCommand.
        case Qt::Key_Control: key = vkControl; break;
        case Qt::Key_Alt: key = vkMenu; break;
        case Qt::Key_Meta: key = vkLWin; break;
        case Qt::Key_Pause: key = vkPause; break;
        case Qt::Key_CapsLock: key = vkCapital; break;
        case Qt::Key_Plus: key = keypad ? vkAdd : vkEqual; break;
        case Qt::Key_Minus: key = keypad ? vkSubtract : vkMinus; break;
        case Qt::Key_Underscore: key = vkMinus; break;
        // Off the keypad this is Shift+8, which is why 8 is absent from the shifted digits below.
        case Qt::Key_Asterisk: key = keypad ? vkMultiply : Word(vk0 + 8); break;
        case Qt::Key_Slash: key = keypad ? vkDivide : vkSlash; break;
        case Qt::Key_Question: key = vkSlash; break;
        case Qt::Key_Period: key = keypad ? vkDecimal : vkPeriod; break;
        case Qt::Key_Greater: key = vkPeriod; break;
        case Qt::Key_Comma:
        case Qt::Key_Less: key = vkComma; break;
        case Qt::Key_Semicolon:
        case Qt::Key_Colon: key = vkSemicolon; break;
        case Qt::Key_Equal: key = vkEqual; break;
        case Qt::Key_QuoteLeft:
        case Qt::Key_AsciiTilde: key = vkTilde; break;
        case Qt::Key_BracketLeft:
        case Qt::Key_BraceLeft: key = vkLeftBracket; break;
        case Qt::Key_Backslash:
        case Qt::Key_Bar: key = vkBackslash; break;
        case Qt::Key_BracketRight:
        case Qt::Key_BraceRight: key = vkRightBracket; break;
        case Qt::Key_Apostrophe:
        case Qt::Key_QuoteDbl: key = vkQuote; break;
        // Shifted digits of the common layout keep their digit key.
        case Qt::Key_Exclam: key = vk0 + 1; break;
        case Qt::Key_At: key = vk0 + 2; break;
        case Qt::Key_NumberSign: key = vk0 + 3; break;
        case Qt::Key_Dollar: key = vk0 + 4; break;
        case Qt::Key_Percent: key = vk0 + 5; break;
        case Qt::Key_AsciiCircum: key = vk0 + 6; break;
        case Qt::Key_Ampersand: key = vk0 + 7; break;
        case Qt::Key_ParenLeft: key = vk0 + 9; break;
        case Qt::Key_ParenRight: key = vk0; break;
        // The key stays 0, yet the text can still supply a character, as for an accented letter.
        default: break;
        }
    }
    keyChar = 0;
    if (!text.isEmpty()) {
        char16_t c = char16_t(text.at(0).unicode());
        // Control characters are not passed on as typed text: Ctrl+A may carry code 1, and Delete
        // 127. Such events are left with the key alone.
        if (c >= 32 && c != 127)
            keyChar = c;
    }
}

// The search begins with the widget itself and climbs its parents, so a widget nested inside a
// form's window finds that form too.
TCommonCustomForm* MoFormOfWidget(QWidget* w) {
    for (; w; w = w->parentWidget())
        if (auto* fw = dynamic_cast<MoFormWidget*>(w))
            return fw->form();
    return nullptr;
}

QWidget* MoWidgetOfForm(TCommonCustomForm* form) { return form ? form->impl().widget.get() : nullptr; }

// Only the form may be null here; its widget is dereferenced untested and must exist by then.
int MoMenuHeightOfForm(TCommonCustomForm* form) { return form ? form->impl().widget->menuHeight() : 0; }
