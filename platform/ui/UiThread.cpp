#include "platform/ui/UiThread.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

namespace {

// Set by TApplication::Initialize (MoInstallUiThreadQueue), null before:
// the queue is linked only where an application is made.
void (*gQueue)(std::function<void()>) = nullptr;

void queueOnApplication(std::function<void()> call) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return;
    QMetaObject::invokeMethod(app, [call = std::move(call)] { call(); }, Qt::QueuedConnection);
}

}  // namespace

void MoInstallUiThreadQueue() { gQueue = queueOnApplication; }

void MoQueueOnUiThread(std::function<void()> call) {
    if (gQueue && call) gQueue(std::move(call));
}

bool MoIsUiThread() {
    QCoreApplication* app = QCoreApplication::instance();
    return !app || QThread::currentThread() == app->thread();
}
