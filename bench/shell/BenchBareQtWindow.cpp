// The floor of a start to a drawn window: a bare Qt 6 program that shows one
// QWidget window of the main window's size and, once the window has been
// drawn, reports on descriptor 3 (as BenchStartupChild.cpp does) and ends.
#include <QApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>
#include <QWidget>

#include <cstdlib>

#include "BenchStartupReport.h"

namespace {

class Window : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override {
        QPainter(this).fillRect(rect(), QColor(0x40, 0x40, 0x40));
        if (reported_) return;
        reported_ = true;
        // Once painted, as the program's child reports its first window.
        if (!MoBenchReportDrawn()) std::_Exit(3);
        QTimer::singleShot(0, this, [] { QApplication::quit(); });
    }

private:
    bool reported_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    Window window;
    window.resize(1280, 800);
    window.show();
    return application.exec();
}
