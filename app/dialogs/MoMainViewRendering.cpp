/*
 * Forwards the switch to the view manager with 0 as second argument.
 */
#include "app/dialogs/MoMainViewRendering.h"

#include "app/gl/MoGLViewManager.h"

void MoSetMainViewAlwaysRendering(bool on) {
    if (gGLViewManager) gGLViewManager->EnableAlwaysRendering(on, 0);
}
