#include "app/dialogs/MoMainViewRendering.h"

#include "app/foundation/MoGLContextLock.h"
#include "app/gl/MoGLViewManager.h"

void MoSetMainViewAlwaysRendering(bool on) {
    MoGLContextLock lock;
    if (gGLViewManager) gGLViewManager->EnableAlwaysRendering(on, 0);
}
