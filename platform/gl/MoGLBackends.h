#pragma once
// Back-end constructors of the GL platform layer (internal).

#include "platform/gl/MoGLPlatform.h"

std::unique_ptr<MoGLNativeView> MoGLNewEglView();
int MoGLEglInitialize();
bool MoGLEglIsContextCurrent();

// Sets up the driver for Qt's X connection (its Display) once per process;
// a caller that comes while another sets it up waits for it.
void MoGLXPrepareDisplay(void* display);
// Keeps every library loaded so far, the GL driver among them, to the end
// of the process; called once the driver has been loaded.
void MoGLKeepDriverLoaded();
