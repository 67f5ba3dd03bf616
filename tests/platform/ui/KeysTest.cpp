// Qt key events become the virtual keys, characters and shift roles the
// program's key handlers compare against.
#include "platform/ui/FormImpl.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Keys.h"
#include "platform/ui/Menus.h"

#include <QCoreApplication>
#include <QKeyEvent>

#include <gtest/gtest.h>

namespace {

// The rows expect Windows virtual-key codes, which name the key and not the character: "-" and "_"
// both give 189, "!" gives 49, the key of the digit 1, and Backtab gives 9 like Tab. The keypad
// modifier tells twins apart, 53 for the main-row 5 and 101 for the keypad's. Keys whose Qt text
// is a control character, such as Return with "\r", must report the character 0.
TEST(Keys, QtKeysMapToTheVirtualKeysAndTheirCharacters) {
    struct Case {
        int qtKey;
        Qt::KeyboardModifiers modifiers;
        const char* text;
        Word key;
        char16_t keyChar;
    } cases[] = {
        {Qt::Key_Return, Qt::NoModifier, "\r", 13, 0},
        {Qt::Key_Enter, Qt::KeypadModifier, "\r", 13, 0},
        {Qt::Key_Escape, Qt::NoModifier, "\x1b", 27, 0},
        {Qt::Key_Tab, Qt::NoModifier, "\t", 9, 0},
        {Qt::Key_Backtab, Qt::ShiftModifier, "", 9, 0},
        {Qt::Key_Space, Qt::NoModifier, " ", 32, u' '},
        {Qt::Key_Backspace, Qt::NoModifier, "\b", 8, 0},
        {Qt::Key_Delete, Qt::NoModifier, "\x7f", 46, 0},
        {Qt::Key_Left, Qt::NoModifier, "", 0x25, 0},
        {Qt::Key_Up, Qt::NoModifier, "", 0x26, 0},
        {Qt::Key_Right, Qt::NoModifier, "", 0x27, 0},
        {Qt::Key_Down, Qt::NoModifier, "", 0x28, 0},
        {Qt::Key_A, Qt::NoModifier, "a", 65, u'a'},
        {Qt::Key_Z, Qt::ShiftModifier, "Z", 90, u'Z'},
        {Qt::Key_5, Qt::NoModifier, "5", 53, u'5'},
        {Qt::Key_5, Qt::KeypadModifier, "5", 101, u'5'},
        {Qt::Key_F5, Qt::NoModifier, "", 116, 0},
        // The zoom keys: keypad + and -, and the main-row ones.
        {Qt::Key_Plus, Qt::KeypadModifier, "+", 107, u'+'},
        {Qt::Key_Minus, Qt::KeypadModifier, "-", 109, u'-'},
        {Qt::Key_Minus, Qt::NoModifier, "-", 189, u'-'},
        {Qt::Key_Underscore, Qt::ShiftModifier, "_", 189, u'_'},
        {Qt::Key_Equal, Qt::NoModifier, "=", 187, u'='},
        {Qt::Key_Plus, Qt::ShiftModifier, "+", 187, u'+'},
        {Qt::Key_Semicolon, Qt::NoModifier, ";", 186, u';'},
        {Qt::Key_Colon, Qt::ShiftModifier, ":", 186, u':'},
        {Qt::Key_Comma, Qt::NoModifier, ",", 188, u','},
        {Qt::Key_Period, Qt::NoModifier, ".", 190, u'.'},
        {Qt::Key_Slash, Qt::NoModifier, "/", 191, u'/'},
        {Qt::Key_Exclam, Qt::ShiftModifier, "!", 49, u'!'},
        // A Ctrl chord types a control character, which is no character.
        {Qt::Key_C, Qt::ControlModifier, "\x03", 67, 0},
        {Qt::Key_Shift, Qt::ShiftModifier, "", 16, 0},
        {Qt::Key_unknown, Qt::NoModifier, "", 0, 0},
    };
    for (const Case& c : cases) {
        // No row expects 0xFFFF, so an output that MoKeyFromQt leaves unwritten fails the check,
        // also in rows that expect 0 such as Key_unknown.
        Word key = 0xFFFF;
        char16_t keyChar = 0xFFFF;
        MoKeyFromQt(c.qtKey, c.modifiers, QString::fromLatin1(c.text), key, keyChar);
        EXPECT_EQ(key, c.key) << "Qt key 0x" << std::hex << c.qtKey;
        EXPECT_EQ(keyChar, c.keyChar) << "Qt key 0x" << std::hex << c.qtKey;
    }
}

// Modifiers and mouse buttons end up in one set: Ctrl and Shift with the left button give
// ssCommand, ssShift and ssLeft. The keypad modifier has no role, so the last row expects its two
// buttons alone.
TEST(Keys, ModifiersAndButtonsMapToTheShiftRoles) {
    struct Case {
        Qt::KeyboardModifiers modifiers;
        Qt::MouseButtons buttons;
        TShiftState shift;
    } cases[] = {
        {Qt::NoModifier, Qt::NoButton, {}},
        {Qt::ShiftModifier, Qt::NoButton, {ssShift}},
        {Qt::AltModifier, Qt::NoButton, {ssAlt}},
        // Ctrl plays the Command role; Meta plays the Control role.
        {Qt::ControlModifier, Qt::NoButton, {ssCommand}},
        {Qt::MetaModifier, Qt::NoButton, {ssCtrl}},
        {Qt::ControlModifier | Qt::ShiftModifier, Qt::LeftButton, {ssCommand, ssShift, ssLeft}},
        {Qt::KeypadModifier, Qt::RightButton | Qt::MiddleButton, {ssRight, ssMiddle}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MoShiftFromQt(c.modifiers, c.buttons), c.shift)
            << "modifiers 0x" << std::hex << int(c.modifiers) << " buttons 0x" << int(c.buttons);
}

// Modifiers are bits joined to a key code, so "Ctrl+Z" reads as scCommand | 0x5A and "Meta+F2" as
// scCtrl | (vkF1 + 1). A part that cannot be read voids the whole text: "Hyper+Z" is 0, not a
// plain Z, and "Ctrl+" is 0 because no key follows. "Num +" shows that a plus sign can also belong
// to a key's name. The second loop goes the other way, from code to text and back, so the spelling
// of ShortCutToText() has to stay one that TextToShortCut() reads.
TEST(Keys, ShortcutTextsReadBackToTheirCodes) {
    struct Case {
        const char* what;
        const char16_t* text;
        TShortCut shortcut;
    } cases[] = {
        {"a letter", u"Z", 0x5A},
        {"letter case does not matter", u"esc", vkEscape},
        {"Command role", u"Ctrl+Z", scCommand | 0x5A},
        {"Control role", u"Meta+F2", scCtrl | (vkF1 + 1)},
        {"every modifier", u"Ctrl+Meta+Alt+Shift+S", scCommand | scCtrl | scAlt | scShift | 0x53},
        {"Escape by both names", u"Escape", vkEscape},
        {"Return", u"Return", vkReturn},
        {"Enter", u"Enter", vkReturn},
        {"Tab", u"Tab", vkTab},
        {"Home", u"Home", vkHome},
        {"End", u"End", vkEnd},
        {"page up", u"PgUp", vkPrior},
        {"page down by its long name", u"PageDown", vkNext},
        {"Insert", u"Ins", vkInsert},
        {"Delete", u"Delete", vkDelete},
        {"F12", u"F12", vkF12},
        {"keypad plus", u"Num +", vkAdd},
        {"a punctuation key", u"Shift+]", scShift | vkRightBracket},
        {"a made-up word", u"Banana", 0},
        {"an unknown modifier", u"Hyper+Z", 0},
        {"a modifier alone", u"Ctrl+", 0},
        {"nothing", u"", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(TextToShortCut(c.text), c.shortcut) << c.what;
    // What the menus show reads back to the same code.
    for (TShortCut s : {scCommand | 0x5A, scShift | vkF1, scAlt | vkLeft, scCtrl | scCommand | vkPrior})
        EXPECT_EQ(TextToShortCut(ShortCutToText(s)), s) << ShortCutToText(s).ToUtf8();
}

// Follows the held state through a press, a repeat, a release and a loss of focus. The steps build
// on one another, so their order matters.
TEST(Keys, TheSpaceKeyIsHeldFromItsPressToItsReleaseOrTheLossOfFocus) {
    TForm form(nullptr);
    form.Show();
    QWidget* window = form.impl().widget.get();
    ASSERT_NE(window, nullptr);
    // MoIsKeyDown() takes no form, so the state is shared beyond this one; the reset keeps keys
    // pressed by earlier tests out of the first check.
    MoResetKeyState();
    // sendEvent() delivers before it returns and does not take ownership, so the event can live on
    // the stack and the next check already sees its effect.
    auto send = [&](QEvent::Type type, bool autoRepeat = false) {
        QKeyEvent event(type, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), autoRepeat);
        QCoreApplication::sendEvent(window, &event);
    };
    EXPECT_FALSE(MoIsKeyDown(vkSpace));
    send(QEvent::KeyPress);
    EXPECT_TRUE(MoIsKeyDown(vkSpace));
    // While a key is held down, Qt may report repeats as pairs of release and press with the
    // auto-repeat flag set. Taking such a release at its word would make a held key flicker.
    send(QEvent::KeyRelease, true);
    EXPECT_TRUE(MoIsKeyDown(vkSpace)) << "an auto-repeat release is no release";
    send(QEvent::KeyRelease);
    EXPECT_FALSE(MoIsKeyDown(vkSpace));
    // Pressed again so that the focus loss has a held key to clear; after the release above, the
    // last check would pass without it.
    send(QEvent::KeyPress);
    QFocusEvent focusOut(QEvent::FocusOut);
    // No key release is sent after this, so the loss of focus alone has to end the hold.
    QCoreApplication::sendEvent(window, &focusOut);
    EXPECT_FALSE(MoIsKeyDown(vkSpace)) << "the release goes elsewhere once the focus has left";
}

}  // namespace
