/*
 * Holds one constant Qt style sheet and sets it on the widget it is given. The rules pick widgets
 * by class, and a Qt class selector matches subclasses too, so the QAbstractItemView rule reaches
 * lists, tables and trees alike. Between rules of equal weight the later one wins, so the order of
 * the strings counts: a disabled button takes its grey text because that rule follows the plain
 * QPushButton one.
 */
#include "platform/ui/ThemeImpl.h"

#include <QWidget>

namespace {

// The forms' theme colours (Main/Res/styles/Theme.style): window 353535,
// fields 242424, accent 3A78C2, text E0E0E0; the menus keep the floating
// title bar's back and border colours.
const char* const kStyle =
    "QMenuBar { background: #2d2d2d; color: #e6e6e6; border-bottom: 1px solid #505050; }"
    "QMenuBar::item { background: transparent; padding: 3px 8px; }"
    "QMenuBar::item:selected, QMenuBar::item:pressed { background: #2f5f96; color: #ffffff; }"
    "QMenuBar::item:disabled { color: #808080; }"
    "QMenu { background: #2d2d2d; color: #e6e6e6; border: 1px solid #505050; }"
    "QMenu::item { padding: 3px 24px 3px 24px; }"
    "QMenu::item:selected { background: #2f5f96; color: #ffffff; }"
    "QMenu::item:disabled { color: #808080; }"
    "QMenu::separator { height: 1px; background: #505050; margin: 3px 6px; }"
    "QDialog, QMessageBox { background: #353535; color: #e0e0e0; }"
    "QLabel { color: #e0e0e0; background: transparent; }"
    "QLineEdit, QComboBox, QAbstractItemView, QAbstractSpinBox {"
    " background: #242424; color: #e0e0e0; border: 1px solid #505050;"
    " selection-background-color: #3a78c2; selection-color: #ffffff; }"
    "QAbstractItemView { alternate-background-color: #2b2b2b; }"
    "QComboBox QAbstractItemView { border: 1px solid #505050; }"
    "QHeaderView::section { background: #2b2b2b; color: #e0e0e0; border: 0; border-right: 1px solid #505050;"
    " padding: 2px 4px; }"
    "QPushButton { background: #454545; color: #e0e0e0; border: 1px solid #5a5a5a; border-radius: 3px;"
    " padding: 3px 12px; }"
    "QPushButton:hover { background: #505050; }"
    "QPushButton:pressed, QPushButton:default { border-color: #3a78c2; }"
    "QPushButton:disabled, QLabel:disabled, QLineEdit:disabled { color: #808080; }"
    "QToolButton { background: transparent; color: #e0e0e0; border: 1px solid transparent; border-radius: 3px; }"
    "QToolButton:hover { border-color: #5a5a5a; }"
    "QSplitter::handle { background: #2b2b2b; }"
    "QScrollBar { background: #2b2b2b; }";

}  // namespace

// A null widget is skipped. setStyleSheet replaces the sheet the widget had rather than adding to
// it, so a widget that needs rules of its own must get them joined to these, not set before this
// call.
void MoApplyQtTheme(QWidget* widget) {
    if (widget) widget->setStyleSheet(kStyle);
}
