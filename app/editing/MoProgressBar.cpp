/*
 * Creates the single progress display on first use, frees it on request, and runs waiting Qt
 * events once an application object exists.
 */
#include "app/editing/MoProgressBar.h"

#include <QCoreApplication>

MoProgressBar* gProgressBar = nullptr;

MoProgressBar* MoProgressBar::instance() {
    if (!gProgressBar) gProgressBar = new MoProgressBar;
    return gProgressBar;
}

void MoProgressBar::destroy() {
    delete gProgressBar;
    gProgressBar = nullptr;
}

void MoProgressBar::pump() {
    if (QCoreApplication::instance()) QCoreApplication::processEvents();
}
