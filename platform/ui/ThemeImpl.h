#pragma once
// The program's dark theme for what Qt draws itself (the menu bar, the
// menus, the file panel and the system message box), so that none of them
// shows light inside the dark program. Private to the layer.

class QWidget;

// Gives the widget and every widget it holds or opens the theme.
void MoApplyQtTheme(QWidget* widget);
