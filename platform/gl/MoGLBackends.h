#pragma once
// Back-end constructors of the GL platform layer (internal).

#include "platform/gl/MoGLPlatform.h"

std::unique_ptr<MoGLNativeView> MoGLNewEglView();
int MoGLEglInitialize();
bool MoGLEglIsContextCurrent();

std::unique_ptr<MoGLNativeView> MoGLNewQtView();
int MoGLQtInitialize();
bool MoGLQtIsContextCurrent();
std::shared_ptr<void> MoGLXPreloadDriver();
