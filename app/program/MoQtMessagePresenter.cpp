/*
 * Builds a modal Qt message box from a message request and turns the button pressed into a query
 * result. Texts come from the string table while one is loaded and from built-in English
 * otherwise. Each bit of the request's button mask becomes a push button, and a map from Qt button
 * to flag leads back from the click to the flag. The box opens again until the caller's handler
 * accepts the press.
 */
#include "app/program/MoQtMessagePresenter.h"

#include "app/foundation/MoStringTable.h"
#include "platform/ui/Forms.h"

#include <QApplication>
#include <QCheckBox>
#include <QMessageBox>
#include <QPushButton>

#include <map>

namespace {

QString toQString(const UnicodeString& text) {
    // The length is passed along, so the text does not end early at an embedded null character.
    return QString::fromUtf16(text.c_str(), text.Length());
}

// A UI text, or the given English text while no table is loaded.
QString uiText(const char16_t* id, const char16_t* english) {
    if (gTextResourceManager && gTextResourceManager->existsText(UnicodeString(id)))
        return toQString(gTextResourceManager->getText(UnicodeString(id)));
    return QString::fromUtf16(english);
}

QString typeCaption(MoMsgDlgType type) {
    switch (type) {
    case MoMsgDlgType::Warning: return uiText(u"Warning", u"Warning");
    case MoMsgDlgType::Error: return uiText(u"Error", u"Error");
    case MoMsgDlgType::Confirmation: return uiText(u"Confirmation", u"Confirmation");
    default: return uiText(u"Information", u"Information");
    }
}

QMessageBox::Icon typeIcon(MoMsgDlgType type) {
    switch (type) {
    case MoMsgDlgType::Warning: return QMessageBox::Warning;
    case MoMsgDlgType::Error: return QMessageBox::Critical;
    case MoMsgDlgType::Information: return QMessageBox::Information;
    case MoMsgDlgType::Confirmation: return QMessageBox::Question;
    // Other types get no icon, although typeCaption still titles them as information.
    default: return QMessageBox::NoIcon;
    }
}

// Programs that start without a window still get their message boxes.
void ensureApplication() {
    if (QApplication::instance()) return;
    // QApplication keeps references to argc and argv for as long as it lives, so they are static
    // and not locals of this call.
    static int argc = 1;
    static char name[] = "motiloom";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
}

}  // namespace

int MoQtMessagePresenter::present(const MoMessageRequest& request, MoMsgDlgHandler* handler) {
    ensureApplication();
    QMessageBox box;
    // Above the floating panels, which stay on top.
    box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    box.setIcon(typeIcon(request.type));
    box.setWindowTitle(request.title.IsEmpty() ? typeCaption(request.type) : toQString(request.title));
    box.setText(toQString(request.text));

    // The keys are owned by the box, so the map is valid only as long as the box is.
    std::map<QAbstractButton*, MoMsgDlgBtn> pressedOf;
    QPushButton* first = nullptr;
    std::size_t custom = 0;
    // The standard buttons and the four extra ones, in the order of their bits.
    for (std::uint32_t bit = 1; bit <= static_cast<std::uint32_t>(MoMsgDlgBtn::Custom4); bit <<= 1) {
        const auto button = static_cast<MoMsgDlgBtn>(bit);
        if (!MoHasAnyButton(request.buttons, button)) continue;
        QString caption;
        if (const MoButtonCaption standard = MoButtonCaptionOf(button); standard.textId) {
            caption = uiText(standard.textId, standard.english);
        } else {
            // Custom captions are handed out by position among the buttons present, not by bit. If
            // Custom2 and Custom4 are requested without Custom1, they take captions 0 and 1. A
            // missing caption leaves the button blank.
            caption = custom < request.customCaptions.size() ? toQString(request.customCaptions[custom]) : QString();
            ++custom;
        }
        QPushButton* pushButton = box.addButton(caption, QMessageBox::ActionRole);
        pressedOf[pushButton] = button;
        if (!first) first = pushButton;
        if (request.defaultButton == button) box.setDefaultButton(pushButton);
    }
    // With no default requested, the first button added, the one with the lowest bit, becomes the
    // default.
    if (request.defaultButton == MoMsgDlgBtn::None && first) box.setDefaultButton(first);
    if (request.checkBox) {
        auto* check = new QCheckBox(toQString(request.checkBoxText), &box);
        check->setChecked(*request.checkBox);
        box.setCheckBox(check);
    }

    MoModalRun run;
    for (;;) {
        box.exec();
        // Stored before the handler runs, so the handler already sees the new state, and it is
        // kept even when the result is Cancel.
        if (request.checkBox) *request.checkBox = box.checkBox()->isChecked();
        auto it = pressedOf.find(box.clickedButton());
        // A box that ends without a mapped button counts as Cancel. This includes the OK button Qt
        // adds by itself when the request names no buttons.
        if (it == pressedOf.end()) return MoQueryResult::Cancel;
        // A handler that returns false keeps the question open: the loop shows the same box again,
        // with the check box as the user left it.
        if (!handler || (*handler)(it->second)) return MoQueryResultOf(it->second);
    }
}
